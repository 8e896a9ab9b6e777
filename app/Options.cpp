/*
 * Turns the command-line words into AppOptions in one pass from left to right. The first bad
 * option ends the pass with a message in error and no options, while a repeated option simply
 * overwrites its earlier value. Options that were not given keep the defaults of AppOptions, which
 * main reads as "not set"; in particular dataDir stays empty here and main then calls
 * DefaultDataDir.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>

namespace {
// from_chars stops at the first character that does not fit, so comparing p with the end rejects
// "12x". Empty text and numbers too big for long long fail through ec. out can change even when
// the result is false: "7" with hi 6 leaves 7 in it.
bool ParseNumber(const std::string& text, long long lo, long long hi, long long& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= lo && out <= hi;
}
}  // namespace

std::string UsageText() {
    // The ranges and choices named here repeat the checks in ParseOptions by hand, so change both
    // together.
    return "usage: tightlines [options]\n"
           "  --data-dir DIR              player data folder (default: $XDG_DATA_HOME/tightlines)\n"
           "  --headless                  run without a window\n"
           "  --frames N                  stop after N frames\n"
           "  --seed N                    seed the random generator\n"
           "  --scene NAME                start in the named scene\n"
           "  --dump-save                 print every stored key and value as JSON and exit\n"
           "  --screenshot FILE           render offscreen and write FILE (PNG) after the last frame\n"
           "  --language ID               force the interface language (0-6)\n"
           "  --publisher-language zh|en  force the publisher language\n"
           "  --publisher none|desktop    advertising service (default: desktop)\n"
           "  --debug-keys                F5-F8 make the desktop service push its test messages\n"
           "  --help                      show this text\n";
}

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word whatever it looks like and moves i onto it, so the loop's own ++i
        // then steps past the value. Fails only when the option is the last word.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        // --help does not end the pass, so a bad option after it is still reported as an error.
        if (a == "--headless") o.headless = true;
        else if (a == "--dump-save") o.dumpSave = true;
        else if (a == "--debug-keys") o.debugKeys = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a == "--frames" || a == "--seed" || a == "--language") {
            if (!value(v)) return std::nullopt;
            // The upper limits are the largest uint32_t for the seed and the largest int for the
            // frames, so the casts below lose nothing. The lower limit 0 keeps -1 free to mean
            // "not given".
            long long hi = a == "--language" ? 6 : (a == "--seed" ? 4294967295LL : 2147483647LL);
            if (!ParseNumber(v, 0, hi, n)) {
                error = "option " + a + " needs a whole number from 0 to " + std::to_string(hi) + ", not '" + v + "'";
                return std::nullopt;
            }
            // seedGiven is what tells --seed 0 from no seed at all, since 0 is also the default.
            if (a == "--frames") o.frames = static_cast<int>(n);
            else if (a == "--seed") { o.seed = static_cast<uint32_t>(n); o.seedGiven = true; }
            else o.language = static_cast<int>(n);
        } else if (a == "--publisher-language") {
            if (!value(v)) return std::nullopt;
            // An empty value is refused as well, because main takes an empty publisherLanguage to
            // mean no override.
            if (v != "zh" && v != "en") {
                error = "option --publisher-language takes zh or en, not '" + v + "'";
                return std::nullopt;
            }
            o.publisherLanguage = v;
        } else if (a == "--publisher") {
            if (!value(v)) return std::nullopt;
            if (v != "none" && v != "desktop") {
                error = "option --publisher takes none or desktop, not '" + v + "'";
                return std::nullopt;
            }
            o.publisher = v;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset. With neither variable the folder is
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tightlines";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tightlines";
    return ".tightlines";
}
