/*
 * Builds fifteen game sounds from sines and filtered noise, with no recorded samples, and
 * publishes them as a table of named recipes. Shared pieces such as splashes, bubbles and metal
 * dings each return their own Track; a recipe lays them onto a longer one with Mix and finishes by
 * scaling the result with Normalize. One-shots are tapered by FadeEdges before that scaling. Loops
 * instead render extra time that MakeLoop fades into the start, or place events with Mix's wrap
 * option. Random values come from the caller's Rng, so adding or removing a draw changes what
 * later draws produce.
 */
#include "tools/sfx/Sounds.h"

#include <array>

namespace tl::sfx {

namespace {

// ---- pieces shared by several sounds ----

// A falling sine "plop": the body of something small entering water.
Track Plop(double fromHz, double toHz, double seconds, double tau) {
    Track t = Silence(seconds);
    // The phase is summed sample by sample because the pitch moves; multiplying a changing
    // frequency by the time would give a different glide from the one computed below.
    double phase = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        double u = TimeOf(i);
        // The glide's time constant is a quarter of the length, so exp(-4), about 0.018, of the
        // drop is left at the end: 950 to 260 Hz finishes near 273 Hz.
        double hz = toHz + (fromHz - toHz) * std::exp(-u / (seconds * 0.25));
        phase += kTwoPi * hz / kRate;
        t[i] = std::sin(phase) * AttackDecay(u, 0.002, tau);
    }
    return t;
}

// A rising chirp: an air bubble or a water droplet.
Track Bubble(double hz, double seconds) {
    Track t = Silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        double u = TimeOf(i);
        // The pitch climbs in a straight line from hz to 2.2 times hz, so a 1000 Hz bubble ends at
        // 2200 Hz.
        phase += kTwoPi * hz * (1.0 + 1.2 * u / seconds) / kRate;
        t[i] = std::sin(phase) * AttackDecay(u, 0.001, seconds * 0.35);
    }
    return t;
}

// Band-passed noise with a shaped envelope: the spray of a splash.
Track Spray(Rng& rng, double seconds, double fromHz, double toHz, double tau, double q) {
    Track t = Silence(seconds);
    Biquad bp;
    for (size_t i = 0; i < t.size(); ++i) {
        double u = TimeOf(i);
        // Recomputing the coefficients leaves the filter's stored samples alone, so the centre can
        // slide on every sample without restarting the filter.
        bp.BandPass(toHz + (fromHz - toHz) * std::exp(-u / (seconds * 0.3)), q);
        t[i] = bp(rng.Noise()) * AttackDecay(u, 0.004, tau);
    }
    return t;
}

// Noise through a band-pass whose centre rises to `peakHz` and falls again: air moving past a rod.
Track Whoosh(Rng& rng, double seconds, double lowHz, double peakHz, double peakAt, double q) {
    Track t = Silence(seconds);
    // Two filters in series cut more steeply on both sides of the centre than one. They need
    // separate objects because each keeps its own past samples.
    Biquad bp, bp2;
    for (size_t i = 0; i < t.size(); ++i) {
        double u = TimeOf(i);
        // One envelope drives both loudness and centre frequency, so the sound is loudest exactly
        // when it is highest, at peakAt times the length.
        double env = Bump(u, seconds, peakAt);
        double hz = lowHz + (peakHz - lowHz) * env;
        bp.BandPass(hz, q);
        bp2.BandPass(hz, q);
        t[i] = bp2(bp(rng.Noise())) * env * 3.0;
    }
    return t;
}

// A struck metal disc: inharmonic partials decaying at different rates.
Track Ding(double hz, double seconds, double brightness) {
    const std::array<double, 5> ratio{1.0, 2.76, 5.40, 8.93, 13.3};
    const std::array<double, 5> tau{0.35, 0.18, 0.09, 0.05, 0.03};
    Track t = Silence(seconds);
    for (size_t i = 0; i < t.size(); ++i) {
        double u = TimeOf(i);
        double v = 0.0, g = 1.0;
        // Partial k has strength brightness to the power k. Partials at or above 0.45 of the
        // sample rate, 9922.5 Hz, are skipped because those past half the rate would fold back as
        // false lower tones. At 1760 Hz the third partial (9504 Hz) stays and the fourth (about
        // 15717 Hz) goes.
        for (size_t k = 0; k < ratio.size(); ++k, g *= brightness)
            if (hz * ratio[k] < kRate * 0.45) v += g * std::sin(kTwoPi * hz * ratio[k] * u) * std::exp(-u / tau[k]);
        // The time constant of 10 s makes this little more than a 1 ms attack; the fading comes
        // from the partials' own decays above.
        t[i] = v * AttackDecay(u, 0.001, 10.0);
    }
    return t;
}

// A tiny metallic tick: coins touching.
Track Clink(Rng& rng, double hz) {
    Track t = Silence(0.06);
    Biquad bp;
    bp.BandPass(hz, 8.0);
    for (size_t i = 0; i < t.size(); ++i) {
        double u = TimeOf(i);
        // The level falls to exp(-5), under 1%, by the end of the 60 ms, so the piece can stop
        // there without a closing fade.
        t[i] = (bp(rng.Noise()) * 3.0 + 0.5 * std::sin(kTwoPi * hz * 1.7 * u)) * std::exp(-u / 0.012);
    }
    return t;
}

// Continuous rain: hiss plus many small drop ticks, `seconds` long plus `extra` for the loop fade.
Track Rain(Rng& rng, double seconds, double extra, double dropsPerSecond, double brightHz, double level) {
    Track t = Silence(seconds + extra);
    Biquad hp, lp;
    // The high-pass at 500 Hz removes rumble and the low-pass sets how bright the hiss is, so
    // brightHz has to stay well above 500 for much to get through.
    hp.HighPass(500.0, 0.7);
    lp.LowPass(brightHz, 0.7);
    OnePole swell(0.3);
    for (double& v : t) {
        double s = 0.8 + 0.4 * swell(rng.Noise() * 4.0);
        v = lp(hp(rng.Noise())) * s * level;
    }
    // The count follows the loop length, but start times are spread over the extra tail as well,
    // since MakeLoop blends that tail into the beginning. AmbientRain asks for 260 a second over 8
    // s and gets 2080 ticks across 9 s.
    auto drops = static_cast<int>(dropsPerSecond * seconds);
    for (int d = 0; d < drops; ++d) {
        double hz = rng.Range(1800.0, 6000.0);
        double len = rng.Range(0.004, 0.012);
        Track drop = Silence(len);
        for (size_t i = 0; i < drop.size(); ++i)
            drop[i] = std::sin(kTwoPi * hz * TimeOf(i)) * std::exp(-TimeOf(i) / (len * 0.3));
        // There is no wrapping here: Mix drops whatever runs past the end. When the track goes
        // through MakeLoop, the cross-fade has brought the tail close to zero by then, so the cut
        // is not heard.
        Mix(t, drop, rng.Range(0.0, seconds + extra), rng.Range(0.05, 0.3) * level);
    }
    // Heavier drops on leaves and puddles.
    for (int d = 0; d < static_cast<int>(seconds * dropsPerSecond / 20.0); ++d)
        Mix(t, Bubble(rng.Range(900.0, 2200.0), rng.Range(0.02, 0.05)), rng.Range(0.0, seconds + extra),
            rng.Range(0.1, 0.35) * level);
    return t;
}

// ---- the sounds ----

Track Button(Rng& rng) {
    Track t = Silence(0.07);
    Biquad hp;
    hp.HighPass(2500.0, 0.7);
    for (size_t i = 0; i < t.size(); ++i) {
        double u = TimeOf(i);
        // Three layers with different decays: a 1450 Hz tone for the click, a 330 Hz tone that
        // lasts longer and gives it body, and a noise burst of a few milliseconds for the edge.
        t[i] = 0.55 * std::sin(kTwoPi * 1450.0 * u) * AttackDecay(u, 0.0008, 0.009) +
               0.40 * std::sin(kTwoPi * 330.0 * u) * AttackDecay(u, 0.0015, 0.016) +
               0.25 * hp(rng.Noise()) * AttackDecay(u, 0.0003, 0.0025);
    }
    // No fade-in is needed, as the envelopes already start from zero. Normalize comes afterwards
    // so that the peak is measured on the samples that are kept.
    FadeEdges(t, 0.0, 0.01);
    Normalize(t, 0.5);
    return t;
}

// Calm hub music: eight bars in F major (Fmaj7 Dm7 Bbadd9 C | Fmaj7 Am7 Bbadd9 C7sus) at 64 beats a minute,
// pad, bass, a plucked arpeggio and a soft bell melody, looping without a seam.
Track MenuBGM(Rng& rng) {
    // A beat is 0.9375 s and a bar 3.75 s, so eight bars make a loop of exactly 30 s.
    constexpr double kBeat = 60.0 / 64.0;
    constexpr double kBar = 4.0 * kBeat;
    constexpr int kBars = 8;
    const double loopSeconds = kBars * kBar;

    // Notes are MIDI numbers. The pad notes are listed from low to high because the arpeggio below
    // picks them by position, so reordering them changes its tune.
    struct Chord {
        std::array<int, 4> pad;
        int bass;
    };
    const std::array<Chord, kBars> chords{{
        {{53, 57, 60, 64}, 41},  // Fmaj7
        {{53, 57, 60, 62}, 38},  // Dm7
        {{53, 58, 60, 62}, 46},  // Bbadd9
        {{52, 55, 60, 64}, 36},  // C
        {{53, 57, 60, 64}, 41},  // Fmaj7
        {{52, 55, 57, 60}, 45},  // Am7
        {{53, 58, 60, 62}, 46},  // Bbadd9
        {{53, 55, 58, 60}, 36},  // C7sus4
    }};
    // Positions count from zero with four beats to a bar, so beat 16 opens bar 5. The tone rings
    // 1.2 s beyond its written length.
    struct Note {
        double beat;  // from the start of the loop
        double beats;
        int midi;
    };
    const std::vector<Note> melody{
        {0.0, 1.5, 69},  {1.5, 0.5, 72},  {2.0, 1.0, 74},  {3.0, 1.0, 72},                   // bar 1
        {4.0, 2.0, 69},  {6.0, 1.0, 65},  {7.0, 1.0, 67},                                    // bar 2
        {8.0, 1.0, 65},  {9.0, 1.0, 69},  {10.0, 1.5, 74}, {11.5, 0.5, 72},                  // bar 3
        {12.0, 3.0, 67},                                                                     // bar 4
        {16.0, 1.5, 69}, {17.5, 0.5, 72}, {18.0, 1.0, 77}, {19.0, 1.0, 76},                  // bar 5
        {20.0, 2.0, 72}, {22.0, 1.0, 69}, {23.0, 1.0, 67},                                   // bar 6
        {24.0, 1.0, 65}, {25.0, 1.0, 67}, {26.0, 1.0, 69}, {27.0, 1.0, 74},                  // bar 7
        {28.0, 2.5, 72},                                                                     // bar 8
    };

    // Every layer is mixed into this one track with wrapping on, so notes still ringing at 30 s
    // continue at the start. The last bar's pad, for example, starts at 26.25 s, lasts 4.65 s and
    // spills 0.9 s into bar 1.
    Track dry = Silence(loopSeconds);
    // Pad: a few soft, slightly detuned partials per chord tone, swelling in and out across the bar.
    for (int b = 0; b < kBars; ++b) {
        double start = b * kBar;
        // The additional 0.9 s lets a chord overlap the next one. Its 1.1 s fade-out begins 0.2 s
        // before the bar line, while the next chord takes 0.7 s to rise, so the pad does not drop
        // to silence between bars.
        double len = kBar + 0.9;
        for (int midi : chords[static_cast<size_t>(b)].pad) {
            double hz = MidiToHz(midi);
            Track tone = Silence(len);
            // Up to 0.15% off pitch, which makes the detuned sines beat slowly against the plain
            // ones. For MIDI 53 (174.6 Hz) the largest offset is about 0.26 Hz, one beat in nearly
            // four seconds.
            double detune = rng.Range(0.9985, 1.0015);
            for (size_t i = 0; i < tone.size(); ++i) {
                double u = TimeOf(i);
                double env = std::min(1.0, u / 0.7) * std::min(1.0, (len - u) / 1.1);
                double v = std::sin(kTwoPi * hz * u) + 0.3 * std::sin(kTwoPi * 2.0 * hz * detune * u) +
                           0.12 * std::sin(kTwoPi * 3.0 * hz * u) + 0.5 * std::sin(kTwoPi * hz * detune * u + 1.0);
                tone[i] = v * env;
            }
            Mix(dry, tone, start, 0.05, true);
        }
        // Bass on beats one and three.
        for (int half = 0; half < 2; ++half) {
            double hz = MidiToHz(chords[static_cast<size_t>(b)].bass);
            Track bass = Silence(2.0 * kBeat);
            for (size_t i = 0; i < bass.size(); ++i) {
                double u = TimeOf(i);
                // After two beats (1.875 s) the decay alone would still leave about 13% of the
                // level, so the last 0.15 s ramps to zero to avoid a click as the note ends.
                double env = AttackDecay(u, 0.02, 0.9) * std::min(1.0, (2.0 * kBeat - u) / 0.15);
                bass[i] = (std::sin(kTwoPi * hz * u) + 0.25 * std::sin(kTwoPi * 2.0 * hz * u)) * env;
            }
            Mix(dry, bass, start + 2.0 * half * kBeat, 0.22, true);
        }
        // Plucked arpeggio in eighths (Karplus-Strong string).
        const std::array<int, 8> order{0, 1, 2, 3, 2, 1, 2, 3};
        for (int e = 0; e < 8; ++e) {
            int midi = chords[static_cast<size_t>(b)].pad[static_cast<size_t>(order[static_cast<size_t>(e)])] + 12;
            // The length of the delay line in samples sets the pitch. MIDI 65 (349.2 Hz) needs
            // 63.1 samples, rounded to 63.
            auto period = static_cast<size_t>(std::lround(kRate / MidiToHz(midi)));
            std::vector<double> line(period);
            OnePole soft(1200.0);  // a dark excitation: a felt-soft pluck rather than a bright pick
            for (double& v : line) v = soft(soft(rng.Noise()));
            Track pluck = Silence(1.4);
            size_t p = 0;
            for (size_t i = 0; i < pluck.size(); ++i) {
                size_t q = (p + 1) % period;
                double v = line[p];
                // Averaging neighbouring samples dulls the string on each trip round the line, and
                // 0.4985 instead of 0.5 also takes 0.3% off the level. The old value is read into
                // v first because this overwrites it.
                line[p] = 0.4985 * (line[p] + line[q]);
                p = q;
                // The line starts as noise and is still ringing at 1.4 s, so a 4 ms ramp in and a
                // 0.2 s ramp out keep both ends free of clicks.
                pluck[i] = v * std::min(1.0, TimeOf(i) / 0.004) * std::min(1.0, (1.4 - TimeOf(i)) / 0.2);
            }
            // Eighths are about 0.47 s apart, so roughly three plucks sound at once. The first of
            // each bar is louder to mark the beat.
            Mix(dry, pluck, start + e * 0.5 * kBeat, e == 0 ? 0.16 : 0.11, true);
        }
    }
    // Melody: a soft electric-bell tone (two-operator FM whose brightness fades).
    for (const Note& n : melody) {
        double hz = MidiToHz(n.midi);
        double len = n.beats * kBeat + 1.2;
        Track tone = Silence(len);
        for (size_t i = 0; i < tone.size(); ++i) {
            double u = TimeOf(i);
            // Carrier and modulator share one frequency, so the overtones stay harmonic. The index
            // falls from 1.85 towards 0.25, which takes the tone from bright to nearly a plain
            // sine.
            double index = 1.6 * std::exp(-u / 0.25) + 0.25;
            double env = AttackDecay(u, 0.008, 0.9) * std::min(1.0, (len - u) / 0.4);
            double vibrato = 1.0 + 0.002 * std::sin(kTwoPi * 5.0 * u) * std::min(1.0, u / 0.5);
            tone[i] = std::sin(kTwoPi * hz * vibrato * u + index * std::sin(kTwoPi * hz * u)) * env;
        }
        Mix(dry, tone, n.beat * kBeat, 0.2, true);
    }
    // Reverb over two passes of the loop; the second pass already carries the first pass's tail.
    Reverb reverb(1.4);
    // The output needs its own buffer because the second pass reads the dry signal again. That
    // pass overwrites the first one's output, while the reverb object keeps its echoes between the
    // two.
    Track wet(dry.size());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < dry.size(); ++i) wet[i] = dry[i] + 0.35 * reverb(dry[i]);
    Biquad warm;
    warm.LowPass(6000.0, 0.7);
    for (double v : wet) warm(v);  // one pass to settle the filter, so it wraps round the loop too
    for (double& v : wet) v = warm(v);
    Normalize(wet, 0.7);
    return wet;
}

// The plop and spray start together, and seven bubbles follow from 40 ms on. The latest possible
// bubble ends at 0.585 s, inside the 0.75 s track, so none is cut short.
Track TackleSplash(Rng& rng) {
    Track t = Silence(0.75);
    Mix(t, Plop(950.0, 260.0, 0.12, 0.045), 0.0, 0.45);
    Mix(t, Spray(rng, 0.5, 4200.0, 1600.0, 0.09, 0.9), 0.0, 0.7);
    for (int i = 0; i < 7; ++i) Mix(t, Bubble(rng.Range(1100.0, 2600.0), rng.Range(0.015, 0.035)), rng.Range(0.04, 0.55), rng.Range(0.08, 0.25));
    FadeEdges(t, 0.001, 0.05);
    Normalize(t, 0.8);
    return t;
}

// A heavier splash than TackleSplash: a low thump and a longer plop carry the weight, a wash of
// noise follows, and sixteen bubbles trail off by 1.15 s at the latest.
Track FallingSplash(Rng& rng) {
    Track t = Silence(1.3);
    Track thump = Silence(0.3);
    for (size_t i = 0; i < thump.size(); ++i) {
        double u = TimeOf(i);
        thump[i] = std::sin(kTwoPi * (55.0 + 90.0 * std::exp(-u / 0.05)) * u) * AttackDecay(u, 0.003, 0.08);
    }
    Mix(t, thump, 0.0, 0.7);
    Mix(t, Plop(700.0, 160.0, 0.25, 0.09), 0.01, 0.5);
    Track wash = Silence(1.1);
    Biquad lp;
    for (size_t i = 0; i < wash.size(); ++i) {
        double u = TimeOf(i);
        // The wash opens bright and closes down: the cutoff is 6900 Hz at the start, about 3100 Hz
        // after 0.15 s, and settles towards 900 Hz.
        lp.LowPass(900.0 + 6000.0 * std::exp(-u / 0.15), 0.7);
        wash[i] = lp(rng.Noise()) * AttackDecay(u, 0.006, 0.22);
    }
    Mix(t, wash, 0.0, 0.8);
    for (int i = 0; i < 16; ++i) Mix(t, Bubble(rng.Range(700.0, 2400.0), rng.Range(0.02, 0.05)), rng.Range(0.08, 1.1), rng.Range(0.06, 0.22));
    FadeEdges(t, 0.001, 0.1);
    Normalize(t, 0.85);
    return t;
}

// Birdsong over gentle lapping water, 12 s loop.
Track AmbientDay(Rng& rng) {
    // The water is rendered for 13 s, and MakeLoop turns the last second into the fade, leaving 12
    // s.
    constexpr double kLoop = 12.0, kFade = 1.0;
    Track water = Silence(kLoop + kFade);
    BrownNoise brown(rng);
    Biquad bp, lp;
    bp.BandPass(420.0, 0.8);
    lp.LowPass(1300.0, 0.6);
    OnePole drift(0.5);
    for (size_t i = 0; i < water.size(); ++i) {
        double u = TimeOf(i);
        // The periods of 3 s and 2 s both divide the 12 s loop, so the tail has the same lapping
        // phase as the start it is faded into. Another loop length needs periods that fit it.
        double lap = 0.6 + 0.25 * std::sin(kTwoPi * u / 3.0) + 0.15 * std::sin(kTwoPi * u / 2.0 + 1.3);
        water[i] = lp(bp(brown() + 0.15 * rng.Noise())) * lap * (0.8 + 0.4 * drift(rng.Noise() * 3.0));
    }
    Track t = MakeLoop(water, kFade);
    // Fixing the water at a peak of 0.3 first gives the gains of the wavelets and birds a known
    // level to sit against. They are added after MakeLoop so the cross-fade does not touch them.
    Normalize(t, 0.3);
    // Lapping wavelets.
    for (int i = 0; i < 8; ++i) {
        Track wave = Silence(0.6);
        Biquad waveLp;
        waveLp.LowPass(rng.Range(700.0, 1200.0), 0.7);
        for (size_t k = 0; k < wave.size(); ++k) wave[k] = waveLp(rng.Noise()) * Bump(TimeOf(k), 0.6, 0.3);
        Mix(t, wave, i * 1.5 + rng.Range(0.0, 0.8), 0.12, true);
    }
    // Birds: three kinds of call, placed round the loop.
    auto chirp = [&](double from, double to, double seconds, double warble) {
        Track c = Silence(seconds);
        double phase = 0.0;
        for (size_t i = 0; i < c.size(); ++i) {
            double u = TimeOf(i);
            // The pitch runs in a straight line between the two ends, with a 38 Hz wobble of plus
            // or minus warble Hz on top: 15 for the whistle, 60 for the trill and 250 for the
            // warbling phrase.
            double hz = from + (to - from) * (u / seconds) + warble * std::sin(kTwoPi * 38.0 * u);
            phase += kTwoPi * hz / kRate;
            c[i] = std::sin(phase) * Bump(u, seconds, 0.3);
        }
        return c;
    };
    for (int call = 0; call < 9; ++call) {
        // Nine slots of 1.33 s, each delayed by up to 0.6 s, spread the calls without letting
        // starts change order. The remainder by three below gives every kind of call three turns.
        double at = call * (kLoop / 9.0) + rng.Range(0.0, 0.6);
        double gain = rng.Range(0.06, 0.14);
        switch (call % 3) {
            case 0: {  // a quick trill of rising chirps
                // The cast drops the fraction, so a trill has four to seven chirps.
                int n = static_cast<int>(rng.Range(4, 8));
                double base = rng.Range(3000.0, 3800.0);
                for (int k = 0; k < n; ++k) Mix(t, chirp(base, base * 1.35, 0.05, 60.0), at + k * 0.075, gain, true);
                break;
            }
            case 1: {  // a two-note whistle, high then lower
                double base = rng.Range(2500.0, 3100.0);
                Mix(t, chirp(base, base * 1.05, 0.22, 15.0), at, gain, true);
                Mix(t, chirp(base * 0.82, base * 0.78, 0.28, 15.0), at + 0.3, gain, true);
                break;
            }
            default: {  // a warbling phrase
                for (int k = 0; k < 3; ++k) {
                    double base = rng.Range(3600.0, 4600.0);
                    Mix(t, chirp(base, base * rng.Range(0.7, 1.2), 0.12, 250.0), at + k * 0.16, gain * 0.8, true);
                }
                break;
            }
        }
    }
    Normalize(t, 0.5);
    return t;
}

Track AmbientRain(Rng& rng) {
    constexpr double kLoop = 8.0, kFade = 1.0;
    // Rain and MakeLoop must be given the same fade: Rain renders 9 s, and MakeLoop takes 1 s off
    // to leave the 8 s loop.
    Track t = MakeLoop(Rain(rng, kLoop, kFade, 260.0, 6500.0, 1.0), kFade);
    Normalize(t, 0.55);
    return t;
}

// Heavy rain and gusting wind, 10 s loop.
Track AmbientStorm(Rng& rng) {
    constexpr double kLoop = 10.0, kFade = 1.0;
    Track rain = Rain(rng, kLoop, kFade, 500.0, 9000.0, 1.3);
    Biquad bp1, bp2;
    OnePole gust(0.4);
    for (size_t i = 0; i < rain.size(); ++i) {
        double u = TimeOf(i);
        // Whole cycles per loop, so the wind's shape wraps round; the cross-fade does the rest.
        double sweep = 0.5 + 0.3 * std::sin(kTwoPi * u * 2.0 / kLoop) + 0.2 * std::sin(kTwoPi * u * 3.0 / kLoop + 0.7);
        // The sweep stays between 0 and 1, so the upper band moves between 250 and 750 Hz and the
        // lower between 130 and 330 Hz. Both follow one curve, and level rises with it, so the
        // wind grows higher and louder together.
        bp1.BandPass(250.0 + 500.0 * sweep, 2.5);
        bp2.BandPass(130.0 + 200.0 * sweep, 1.2);
        double level = 0.35 + 0.65 * sweep * (0.85 + 0.3 * gust(rng.Noise() * 3.0));
        rain[i] += (bp1(rng.Noise()) * 1.6 + bp2(rng.Noise()) * 2.2) * level;
    }
    Track t = MakeLoop(rain, kFade);
    Normalize(t, 0.7);
    return t;
}

Track Thunder(Rng& rng) {
    constexpr double kLength = 6.0;
    Track t = Silence(kLength);
    // The crack.
    Biquad crackBp;
    crackBp.BandPass(1800.0, 0.5);
    // The burst is confined to the first 0.4 s; by then its 70 ms decay has brought it below 1%,
    // so stopping there leaves no audible step.
    for (size_t i = 0; i < static_cast<size_t>(0.4 * kRate); ++i) {
        double u = TimeOf(i);
        t[i] += crackBp(rng.Noise()) * AttackDecay(u, 0.004, 0.07) * 0.9;
    }
    // The rumble: low noise swelling several times and dying away.
    BrownNoise brown(rng);
    Biquad lp1, lp2;
    lp1.LowPass(180.0, 0.7);
    lp2.LowPass(320.0, 0.6);
    // Pairs of start time in seconds and gain.
    std::vector<std::pair<double, double>> swells;
    swells.emplace_back(0.08, 0.8);  // the rumble follows the crack at once
    for (int k = 0; k < 6; ++k) swells.emplace_back(rng.Range(0.2, 3.0), rng.Range(0.4, 1.0));
    for (size_t i = 0; i < t.size(); ++i) {
        double u = TimeOf(i);
        double env = 0.0;
        // AttackDecay returns 0 for negative times, so a swell adds nothing before its start.
        // Overlapping swells can push the sum above 1, which Normalize evens out at the end.
        for (auto [at, gain] : swells) env += gain * AttackDecay(u - at, 0.08, 0.6);
        // An overall decay on top of the swells makes later ones weaker: one starting at 3 s is
        // already down to about a quarter.
        env *= std::exp(-u / 2.2);
        t[i] += (lp1(brown()) * 2.5 + lp2(rng.Noise()) * 0.5) * env;
    }
    FadeEdges(t, 0.0, 0.5);
    Normalize(t, 0.9);
    return t;
}

// The reel's ratchet: 24 clicks a second over a faint whirr, a 1 s loop.
Track Reel(Rng& rng) {
    constexpr int kClicks = 24;
    Track whirr = Silence(1.2);
    Biquad whirrBp;
    whirrBp.BandPass(1400.0, 3.0);
    for (size_t i = 0; i < whirr.size(); ++i)
        whirr[i] = whirrBp(rng.Noise()) * (0.6 + 0.4 * std::sin(kTwoPi * kClicks * TimeOf(i))) * 0.08;
    // The cross-fade uses up the additional 0.2 s and leaves 1 s. The whirr pulses 24 times a
    // second, a whole number per loop, so its rhythm carries on across the join.
    Track t = MakeLoop(whirr, 0.2);
    for (int c = 0; c < kClicks; ++c) {
        Track click = Silence(0.02);
        double a = rng.Range(0.85, 1.15);
        Biquad bp;
        bp.BandPass(rng.Range(4200.0, 4800.0), 4.0);
        for (size_t i = 0; i < click.size(); ++i) {
            double u = TimeOf(i);
            click[i] = a * (0.6 * std::sin(kTwoPi * 3100.0 * u) * std::exp(-u / 0.0025) +
                            0.4 * std::sin(kTwoPi * 5200.0 * u) * std::exp(-u / 0.0015) +
                            0.5 * bp(rng.Noise()) * std::exp(-u / 0.002));
        }
        // The jitter can make the first click start before zero. Wrapping then puts its opening
        // samples at the end of the loop: a start of -0.0008 s is sample -18, which becomes 22032
        // of 22050. Without wrapping those samples would be lost.
        Mix(t, click, c / static_cast<double>(kClicks) + rng.Range(-0.0008, 0.0008), 1.0, true);
    }
    Normalize(t, 0.6);
    return t;
}

// The whoosh peaks at 0.55 of 0.35 s, about 0.19 s in, and the water sounds enter at 0.22 s, just
// after it. Moving one means moving the other.
Track Strike(Rng& rng) {
    Track t = Silence(0.8);
    Mix(t, Whoosh(rng, 0.35, 500.0, 2200.0, 0.55, 1.6), 0.0, 0.8);
    Mix(t, Spray(rng, 0.5, 3500.0, 1200.0, 0.08, 0.8), 0.22, 0.7);
    Mix(t, Plop(800.0, 220.0, 0.12, 0.04), 0.22, 0.35);
    for (int i = 0; i < 5; ++i) Mix(t, Bubble(rng.Range(1200.0, 2500.0), rng.Range(0.015, 0.03)), rng.Range(0.28, 0.7), rng.Range(0.06, 0.18));
    FadeEdges(t, 0.002, 0.05);
    Normalize(t, 0.8);
    return t;
}

// One Whoosh whose peak comes at 0.2 s of 0.5 s, so it rises faster than it dies away.
Track RodSwish(Rng& rng) {
    Track t = Whoosh(rng, 0.5, 350.0, 3000.0, 0.4, 1.4);
    FadeEdges(t, 0.002, 0.02);
    Normalize(t, 0.75);
    return t;
}

// Footsteps on grass, four steps in a 2 s loop.
Track Walking(Rng& rng) {
    Track t = Silence(2.0);
    for (int s = 0; s < 4; ++s) {
        Track step = Silence(0.28);
        // New filters for each step start from silence, so no ringing carries over from the step
        // before, and the grass band can differ from step to step.
        Biquad thumpLp, grassBp;
        thumpLp.LowPass(300.0, 0.8);
        grassBp.BandPass(rng.Range(2600.0, 3600.0), 0.9);
        double weight = rng.Range(0.8, 1.0);
        for (size_t i = 0; i < step.size(); ++i) {
            double u = TimeOf(i);
            double grain = rng.Uniform() < 0.25 ? 1.0 : 0.15;  // crunchy: sparse bursts of blades
            step[i] = thumpLp(rng.Noise()) * AttackDecay(u, 0.008, 0.035) * 2.0 * weight +
                      grassBp(rng.Noise()) * grain * Bump(u, 0.22, 0.25) * 0.9;
        }
        // Steps fall every 0.5 s, give or take 20 ms. The first may start before zero, and
        // wrapping moves that part to the end of the 2 s loop.
        Mix(t, step, s * 0.5 + rng.Range(-0.02, 0.02), 1.0, true);
    }
    Normalize(t, 0.6);
    return t;
}

Track CoinsIn(Rng& rng) {
    Track t = Silence(1.0);
    const std::array<double, 3> notes{1760.0, 2217.0, 2637.0};  // A6, C#7, E7: rising, bright
    // The notes start 90 ms apart. The third would end at 1.03 s, so Mix drops its last 30 ms and
    // the 0.1 s fade-out below hides the cut.
    for (size_t k = 0; k < notes.size(); ++k) Mix(t, Ding(notes[k], 0.85, 0.45), 0.09 * static_cast<double>(k), 0.5);
    for (int i = 0; i < 6; ++i) Mix(t, Clink(rng, rng.Range(4500.0, 7000.0)), rng.Range(0.0, 0.3), rng.Range(0.08, 0.2));
    FadeEdges(t, 0.0, 0.1);
    Normalize(t, 0.75);
    return t;
}

Track CoinsOut(Rng& rng) {
    Track t = Silence(0.9);
    // Clinks come 30 ms apart with at most 20 ms of delay, so they stay in order and form an even
    // spill over about a third of a second.
    for (int i = 0; i < 10; ++i) Mix(t, Clink(rng, rng.Range(3500.0, 6500.0)), 0.03 * i + rng.Range(0.0, 0.02), rng.Range(0.15, 0.35));
    Mix(t, Ding(1976.0, 0.6, 0.4), 0.05, 0.35);  // B6
    Mix(t, Ding(1480.0, 0.6, 0.4), 0.17, 0.35);  // F#6: falling
    FadeEdges(t, 0.0, 0.1);
    Normalize(t, 0.7);
    return t;
}

// A hull knocking on the shore: hollow wooden modes, a grind of sand and a slosh.
Track BoatHit(Rng& rng) {
    Track t = Silence(1.0);
    const std::array<double, 4> modes{105.0, 172.0, 258.0, 415.0};
    const std::array<double, 4> tau{0.22, 0.16, 0.1, 0.05};
    Biquad knockLp;
    knockLp.LowPass(1500.0, 0.7);
    for (size_t i = 0; i < t.size(); ++i) {
        double u = TimeOf(i);
        double v = 0.0;
        // Higher modes start weaker and die sooner: the strengths are 1, 0.77, 0.63 and 0.53, and
        // the decays run from 0.22 s down to 0.05 s, leaving the lowest mode to ring on.
        for (size_t k = 0; k < modes.size(); ++k) v += std::sin(kTwoPi * modes[k] * u) * std::exp(-u / tau[k]) / (1.0 + 0.3 * static_cast<double>(k));
        t[i] = v + knockLp(rng.Noise()) * AttackDecay(u, 0.001, 0.015) * 1.5;
    }
    Track grind = Silence(0.45);
    Biquad grindBp;
    grindBp.BandPass(750.0, 1.2);
    // Noise smoothed at 40 Hz and made positive varies the grind's loudness irregularly, on top of
    // a floor of 0.5 that keeps it from dropping out.
    OnePole rough(40.0);
    for (size_t i = 0; i < grind.size(); ++i)
        grind[i] = grindBp(rng.Noise()) * (0.5 + std::abs(rough(rng.Noise() * 6.0))) * Bump(TimeOf(i), 0.45, 0.2);
    Mix(t, grind, 0.03, 0.5);
    Mix(t, Spray(rng, 0.5, 1500.0, 600.0, 0.15, 0.7), 0.08, 0.35);
    FadeEdges(t, 0.0, 0.1);
    Normalize(t, 0.85);
    return t;
}

// The size is written out, so adding a sound means raising it as well: too many entries fail to
// compile, while too few leave empty recipes at the end.
const std::array<SoundRecipe, 15> kCatalogue{{
    {"Button", "a short soft click", Button},
    {"MenuBGM", "calm looping hub music", MenuBGM},
    {"TackleSplash", "tackle landing on the water", TackleSplash},
    {"FallingSplash", "a fish falling back into the water", FallingSplash},
    {"AmbientDay", "birds and gentle water (loop)", AmbientDay},
    {"AmbientRain", "rain (loop)", AmbientRain},
    {"AmbientStorm", "heavy rain and wind (loop)", AmbientStorm},
    {"Thunder", "a thunderclap and rumble", Thunder},
    {"Reel", "the reel's ratchet (loop)", Reel},
    {"Strike", "a whoosh and splash as the fish is hooked", Strike},
    {"RodSwish", "the rod swishing through a cast", RodSwish},
    {"Walking", "footsteps on grass (loop)", Walking},
    {"CoinsIn", "coins received", CoinsIn},
    {"CoinsOut", "coins spent", CoinsOut},
    {"BoatHit", "a boat hitting the shore", BoatHit},
}};

}  // namespace

// The span points into the static table above, so it stays valid while the program runs and the
// caller has nothing to free.
std::span<const SoundRecipe> Catalogue() { return kCatalogue; }

}  // namespace tl::sfx
