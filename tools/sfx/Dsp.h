#pragma once
// Small building blocks for synthesising sounds: a seeded generator, filters, envelopes, and helpers
// that place events on a track (wrapping round for seamless loops).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tl::sfx {

constexpr int kRate = 22050;  // every sound is mono at this rate
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Track = std::vector<double>;

inline Track Silence(double seconds) { return Track(static_cast<size_t>(std::lround(seconds * kRate)), 0.0); }
inline double TimeOf(size_t i) { return static_cast<double>(i) / kRate; }
inline double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// xorshift64*: the same numbers on every platform (std distributions are not portable).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    double Noise() { return 2.0 * Uniform() - 1.0; }  // white, [-1, 1)

private:
    uint64_t state_;
};

// RBJ biquad; coefficients may be changed every sample for sweeps.
class Biquad {
public:
    void LowPass(double hz, double q) { Set(hz, q, Kind::Low); }
    void HighPass(double hz, double q) { Set(hz, q, Kind::High); }
    void BandPass(double hz, double q) { Set(hz, q, Kind::Band); }
    double operator()(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    enum class Kind { Low, High, Band };
    void Set(double hz, double q, Kind kind) {
        hz = std::clamp(hz, 10.0, kRate * 0.45);
        double w = kTwoPi * hz / kRate;
        double alpha = std::sin(w) / (2.0 * q);
        double c = std::cos(w);
        double a0 = 1.0 + alpha;
        switch (kind) {
            case Kind::Low:
                b0_ = (1.0 - c) / 2.0, b1_ = 1.0 - c, b2_ = (1.0 - c) / 2.0;
                break;
            case Kind::High:
                b0_ = (1.0 + c) / 2.0, b1_ = -(1.0 + c), b2_ = (1.0 + c) / 2.0;
                break;
            case Kind::Band:  // 0 dB peak gain
                b0_ = alpha, b1_ = 0.0, b2_ = -alpha;
                break;
        }
        b0_ /= a0, b1_ /= a0, b2_ /= a0;
        a1_ = -2.0 * c / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low-pass: cheap smoothing.
class OnePole {
public:
    explicit OnePole(double hz = 1000.0) { SetCutoff(hz); }
    void SetCutoff(double hz) { a_ = 1.0 - std::exp(-kTwoPi * hz / kRate); }
    double operator()(double x) { return y_ += a_ * (x - y_); }

private:
    double a_ = 1.0;
    double y_ = 0.0;
};

// Red ("brown") noise: leaky integrated white noise, roughly unit level.
class BrownNoise {
public:
    explicit BrownNoise(Rng& rng) : rng_(rng) {}
    double operator()() {
        y_ = 0.995 * y_ + 0.1 * rng_.Noise();
        return y_ * 0.7;
    }

private:
    Rng& rng_;
    double y_ = 0.0;
};

// Attack then exponential decay (time constant `tau`), seconds.
inline double AttackDecay(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// Smooth bump: 0 at start and end, 1 at `peak` (fraction of the duration).
inline double Bump(double t, double duration, double peak = 0.5) {
    if (t <= 0.0 || t >= duration) return 0.0;
    double u = t / duration;
    double s = u < peak ? u / peak : (1.0 - u) / (1.0 - peak);
    return 0.5 - 0.5 * std::cos(kPi * s);
}

// Mixes `src` into `dst` from `start` seconds on; with `wrap`, what runs past the end continues at the
// start (events of a loop).
inline void Mix(Track& dst, const Track& src, double start, double gain = 1.0, bool wrap = false) {
    auto offset = static_cast<long>(std::lround(start * kRate));
    const auto n = static_cast<long>(dst.size());
    for (size_t i = 0; i < src.size(); ++i) {
        long j = offset + static_cast<long>(i);
        if (wrap) j = ((j % n) + n) % n;
        if (j >= 0 && j < n) dst[static_cast<size_t>(j)] += gain * src[i];
    }
}

// Turns `track` (the loop plus `fadeSeconds` more) into a seamless loop of the loop's length: the extra
// tail is cross-faded (equal power) into the start.
inline Track MakeLoop(const Track& track, double fadeSeconds) {
    auto fade = static_cast<size_t>(std::lround(fadeSeconds * kRate));
    size_t length = track.size() - fade;
    Track out(track.begin(), track.begin() + static_cast<long>(length));
    for (size_t i = 0; i < fade; ++i) {
        double u = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        out[i] = track[i] * std::sin(0.5 * kPi * u) + track[length + i] * std::cos(0.5 * kPi * u);
    }
    return out;
}

// Scales to the given peak level.
inline void Normalize(Track& t, double peak) {
    double m = 0.0;
    for (double v : t) m = std::max(m, std::abs(v));
    if (m > 0.0)
        for (double& v : t) v *= peak / m;
}

// Short fades at both ends so a one-shot never clicks.
inline void FadeEdges(Track& t, double inSeconds, double outSeconds) {
    auto fin = std::min(t.size(), static_cast<size_t>(inSeconds * kRate));
    auto fout = std::min(t.size(), static_cast<size_t>(outSeconds * kRate));
    for (size_t i = 0; i < fin; ++i) t[i] *= static_cast<double>(i) / static_cast<double>(fin);
    for (size_t i = 0; i < fout; ++i) t[t.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fout);
}

// A small Schroeder reverb (four combs, two all-passes), mono.
class Reverb {
public:
    explicit Reverb(double roomSeconds = 1.0) {
        const int combs[] = {1116, 1188, 1277, 1356};
        const int passes[] = {556, 441};
        for (int i = 0; i < 4; ++i) comb_[i].assign(static_cast<size_t>(combs[i] * kRate / 44100), 0.0);
        for (int i = 0; i < 2; ++i) pass_[i].assign(static_cast<size_t>(passes[i] * kRate / 44100), 0.0);
        feedback_ = std::clamp(0.7 + 0.1 * roomSeconds, 0.5, 0.9);
    }
    double operator()(double x) {
        double out = 0.0;
        for (int i = 0; i < 4; ++i) {
            auto& line = comb_[i];
            size_t& p = combPos_[i];
            double y = line[p];
            damp_[i] = y * 0.6 + damp_[i] * 0.4;
            line[p] = x + damp_[i] * feedback_;
            p = (p + 1) % line.size();
            out += y;
        }
        out *= 0.25;
        for (int i = 0; i < 2; ++i) {
            auto& line = pass_[i];
            size_t& p = passPos_[i];
            double b = line[p];
            line[p] = out + b * 0.5;
            out = b - out * 0.5;
            p = (p + 1) % line.size();
        }
        return out;
    }

private:
    std::vector<double> comb_[4];
    std::vector<double> pass_[2];
    size_t combPos_[4] = {};
    size_t passPos_[2] = {};
    double damp_[4] = {};
    double feedback_;
};

}  // namespace tl::sfx
