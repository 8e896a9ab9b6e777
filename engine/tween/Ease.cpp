/*
 * Turns a progress value and a choice of curve into eased progress. EaseValue settles both ends
 * first, so the curves only have to handle progress between 0 and 1, and passes most of them to
 * tweeny through Run. Expo, elastic and back with a custom overshoot are worked out by local
 * formulas. Nothing here keeps state, so calls can come in any order.
 */
#include "engine/tween/Ease.h"

#include <cstdint>  // tweeny's headers use fixed-width integers without including it

#include <tweeny/easing.h>

#include <cmath>

namespace tl {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;

template <class E>
float Run(const E& e, float t) {
    return e.template run<float>(t, 0.0f, 1.0f);
}

// Back with a custom overshoot (tweeny's is fixed at the default).
float BackIn(float t, float s) { return t * t * ((s + 1) * t - s); }
float BackOut(float t, float s) {
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
// The halves meet at 0.5: at t = 0.5 the doubled t is 1, and both formulas give 0.5 whatever s is.
float BackInOut(float t, float s) {
    s *= 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

// Elastic and expo are written out: tweeny's elastic snaps to the end at t = 0.999 and its expo does not
// start at exactly 0.
float ElasticShift(float& amplitude, float period) {
    // The asin of a number above 1 has no real result, so amplitudes below 1 are raised to 1, in
    // the caller's variable too. The shift makes the wave land exactly: where the decay factor is
    // 1, a * sin(asin(1 / a)) is 1.
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    return period / kTwoPi * std::asin(1 / amplitude);
}

float ElasticIn(float t, float a, float p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float s = ElasticShift(a, p);
    t -= 1;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p));
}

float ElasticOut(float t, float a, float p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float s = ElasticShift(a, p);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}

float ElasticInOut(float t, float a, float p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float s = ElasticShift(a, p);
    t = t * 2 - 1;
    if (t < 0) return -0.5f * (a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p));
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1;
}

}  // namespace

float EaseValue(Ease ease, float t, float k, float period) {
    using E = tweeny::easing;
    // Fixing the ends here also covers InExpo, whose formula gives 2^-10 rather than 0 at t = 0,
    // and OutExpo, which stops 2^-10 short of 1.
    if (t <= 0) return ease == Ease::Linear ? t : 0.0f;
    if (t >= 1) return 1.0f;
    float p = period > 0 ? period : 0.3f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return Run(E::sinusoidalIn, t);
        case Ease::OutSine: return Run(E::sinusoidalOut, t);
        case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
        case Ease::InQuad: return Run(E::quadraticIn, t);
        case Ease::OutQuad: return Run(E::quadraticOut, t);
        case Ease::InOutQuad: return Run(E::quadraticInOut, t);
        case Ease::InCubic: return Run(E::cubicIn, t);
        case Ease::OutCubic: return Run(E::cubicOut, t);
        case Ease::InOutCubic: return Run(E::cubicInOut, t);
        case Ease::InQuart: return Run(E::quarticIn, t);
        case Ease::OutQuart: return Run(E::quarticOut, t);
        case Ease::InOutQuart: return Run(E::quarticInOut, t);
        case Ease::InQuint: return Run(E::quinticIn, t);
        case Ease::OutQuint: return Run(E::quinticOut, t);
        case Ease::InOutQuint: return Run(E::quinticInOut, t);
        case Ease::InExpo: return std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::pow(2.0f, 10 * (2 * t - 1)) : 0.5f * (2 - std::pow(2.0f, -10 * (2 * t - 1)));
        case Ease::InCirc: return Run(E::circularIn, t);
        case Ease::OutCirc: return Run(E::circularOut, t);
        case Ease::InOutCirc: return Run(E::circularInOut, t);
        case Ease::InElastic: return ElasticIn(t, k, p);
        case Ease::OutElastic: return ElasticOut(t, k, p);
        // Without a given period the in-out form stretches the default from 0.3 to 0.45; a given
        // one is used unchanged.
        case Ease::InOutElastic: return ElasticInOut(t, k, p * (period > 0 ? 1.0f : 1.5f));
        // The exact float comparison works because the default argument of EaseValue is this same
        // constant.
        case Ease::InBack: return k == kDefaultOvershoot ? Run(E::backIn, t) : BackIn(t, k);
        case Ease::OutBack: return k == kDefaultOvershoot ? Run(E::backOut, t) : BackOut(t, k);
        case Ease::InOutBack: return k == kDefaultOvershoot ? Run(E::backInOut, t) : BackInOut(t, k);
        case Ease::InBounce: return Run(E::bounceIn, t);
        case Ease::OutBounce: return Run(E::bounceOut, t);
        case Ease::InOutBounce: return Run(E::bounceInOut, t);
    }
    // Reached only by a value outside the enum, which then acts as Linear.
    return t;
}

}  // namespace tl
