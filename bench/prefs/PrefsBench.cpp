// Cost of one committed preference write and of one read, as the game's stock updates do them, for both
// stores and both durabilities (sync_each_write=1 is PrefsDurability::PowerLoss).
// Each write is timed on its own so the median and the 99th percentile can be reported.
//   bench_prefs --benchmark_counters_tabular=true   [TL_BENCH_DIR=<folder on the disk to measure>]

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace {

namespace fs = std::filesystem;
using tl::Preferences;
using tl::PrefsStore;

// mkdtemp replaces the six X's with a unique suffix inside the string's own buffer, so pattern
// holds the real folder name once it succeeds. An empty path means no folder was made.
fs::path BenchDir() {
    const char* base = std::getenv("TL_BENCH_DIR");
    std::string pattern = ((base ? fs::path(base) : fs::temp_directory_path()) / "tl-bench-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Owns a throwaway folder and the stores opened in it for one benchmark run. The prefs pointer can
// be null after a failed open, so both benchmarks test it before use.
struct OnDisk {
    fs::path dir = BenchDir();
    std::unique_ptr<Preferences> prefs;
    explicit OnDisk(int64_t syncEachWrite) {
        std::string error;
        prefs = Preferences::Open(dir, error,
                                  syncEachWrite ? tl::PrefsDurability::PowerLoss : tl::PrefsDurability::ProcessCrash);
    }
    ~OnDisk() {
        // The stores are closed first, so they no longer use the folder when it is deleted.
        prefs.reset();
        // With an error_code remove_all reports trouble instead of throwing, which would end the
        // program from a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

PrefsStore& StoreOf(Preferences& p, int64_t which) { return which == 0 ? p.Plain() : p.Secure(); }

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    // Without this return, size() - 1 would wrap around below and back() would read a missing
    // element.
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // The position is cut to a whole index: 3000 samples give 1500 for 0.5 and 2970 for 0.99.
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// A stock text like "RODS" after a few purchases; the count changes each write as AddSubItem does.
void BM_SetString(benchmark::State& state) {
    OnDisk disk(state.range(1));
    if (!disk.prefs) {
        state.SkipWithError("cannot open the stores");
        return;
    }
    PrefsStore& store = StoreOf(*disk.prefs, state.range(0));
    std::vector<double> micros;
    micros.reserve(20000);
    int count = 0;
    for (auto _ : state) {
        // Built before the clock starts, so only SetString lies between the two readings.
        std::string text = "0;-1*4;3*7;" + std::to_string(++count) + "*12;1";
        auto start = std::chrono::steady_clock::now();
        store.SetString("RODS", text);
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    ReportPercentiles(state, micros);
}
// The 3000 samples fit the 20000 reserved slots, so the vector does not grow during a run.
BENCHMARK(BM_SetString)
    ->ArgNames({"secure", "sync_each_write"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

void BM_GetString(benchmark::State& state) {
    OnDisk disk(0);
    if (!disk.prefs) {
        state.SkipWithError("cannot open the stores");
        return;
    }
    PrefsStore& store = StoreOf(*disk.prefs, state.range(0));
    // These keys make the read find its entry among 61 instead of alone.
    for (int i = 0; i < 60; ++i) store.SetString("KEY" + std::to_string(i), "0;-1*4;3*7;12");
    store.SetString("RODS", "0;-1*4;3*7;12*12;1");
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::string text = store.GetString("RODS", "0;-1");
        auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(text);
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    ReportPercentiles(state, micros);
}
// The unit applies to the library's own time column; the counters stay in microseconds.
BENCHMARK(BM_GetString)->ArgName("secure")->Arg(0)->Arg(1)->Iterations(200000)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    tl::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
