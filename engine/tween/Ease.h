#pragma once
// Easing curves: progress t in [0, 1] to eased progress (0 at t = 0, 1 at t = 1; back and elastic overshoot
// in between). The Penner family, with the familiar tween library's parameters: back overshoot 1.70158,
// elastic amplitude 1.70158 and period 0.3.

namespace tl {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr float kDefaultOvershoot = 1.70158f;  // back overshoot, elastic amplitude

// `overshootOrAmplitude` is the back overshoot or the elastic amplitude; `period` is the elastic period
// (0: 0.3).
float EaseValue(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

}  // namespace tl
