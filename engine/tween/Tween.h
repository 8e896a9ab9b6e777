#pragma once
// Tweens in the familiar tween library's style: a tween animates one value from where it is when it starts
// (after its delay) to an end value over a duration, with an ease, loops and callbacks; a Sequence arranges
// tweens, intervals and callbacks on one timeline. Tweens play at once, on game time unless SetUpdate(true)
// puts them on real time (so a panel animates while the time scale is 0), and are updated after LateUpdate.
// A tween whose target object is destroyed is killed silently, callbacks and all.
//
//   Tween::DOScale(panel->transform(), Vec3::one(), 0.3f).SetEase(Ease::OutQuint).SetUpdate(true)
//       .OnComplete([] { ... });

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace tl {

class CanvasGroup;
class Engine;
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Transform;

enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // the Euler angles move as given, so 0 to 360 is a full turn
};

namespace detail {
struct TweenCore;
}

class Sequence;

class Tween {
public:
    Tween() = default;  // an empty handle: every call on it does nothing

    // ---- settings ----
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    Tween& SetEase(std::function<float(float)> curve);  // custom: progress in [0, 1] to eased progress
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(bool independentUpdate);  // true: real time, unaffected by the time scale
    Tween& SetTimeScale(float scale);
    Tween& SetAutoKill(bool autoKill);         // false: stays alive after completing (to Restart or rewind)
    Tween& SetRelative(bool relative = true);  // the end value is an offset from the start value
    Tween& SetTarget(const Object* target);    // killed with it; found by Tween::Kill(target)
    Tween& SetLink(const GameObject* object) ;
    Tween& SetId(std::string id);
    Tween& From();                             // play from the end value back to the current one
    Tween& OnStart(std::function<void()> fn);  // first time it plays, after the delay
    Tween& OnPlay(std::function<void()> fn);
    Tween& OnPause(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);  // each loop
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // ---- control ----
    void Kill(bool complete = false);
    void Pause();
    void Play();
    void TogglePause();
    void Restart(bool includeDelay = true);
    void Rewind();  // back to the start, paused
    void Complete();
    void Goto(float seconds, bool andPlay = false);
    void PlayForward();
    void PlayBackwards();

    bool IsActive() const;   // not killed
    bool IsPlaying() const;  // active, not paused, not complete
    bool IsComplete() const;
    bool IsBackwards() const;
    float Duration(bool includeLoops = true) const;  // -1 for endless loops with includeLoops
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    const std::string& id() const;
    explicit operator bool() const { return IsActive(); }

    // ---- tweens of things ----
    static Tween DOMove(Transform* t, Vec3 to, float duration);
    static Tween DOMoveX(Transform* t, float to, float duration);
    static Tween DOMoveY(Transform* t, float to, float duration);
    static Tween DOMoveZ(Transform* t, float to, float duration);
    static Tween DOLocalMove(Transform* t, Vec3 to, float duration);
    static Tween DOLocalMoveX(Transform* t, float to, float duration);
    static Tween DOLocalMoveY(Transform* t, float to, float duration);
    static Tween DOScale(Transform* t, Vec3 to, float duration);
    static Tween DOScale(Transform* t, float to, float duration);
    static Tween DOScaleX(Transform* t, float to, float duration);
    static Tween DOScaleY(Transform* t, float to, float duration);
    static Tween DORotate(Transform* t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween DOLocalRotate(Transform* t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween DOAnchorPos(RectTransform* r, Vec2 to, float duration);
    static Tween DOAnchorPosX(RectTransform* r, float to, float duration);
    static Tween DOAnchorPosY(RectTransform* r, float to, float duration);
    static Tween DOSizeDelta(RectTransform* r, Vec2 to, float duration);
    static Tween DOFade(Graphic* g, float alpha, float duration);  // images and texts
    static Tween DOColor(Graphic* g, Color to, float duration);
    static Tween DOFade(CanvasGroup* g, float alpha, float duration);
    static Tween DOFillAmount(Image* img, float to, float duration);

    // ---- any value ----
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration);
    static Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
    // Calls `fn` after `delay` seconds (real time unless told otherwise).
    static Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);

    // ---- all tweens ----
    static int Kill(const Object* target, bool complete = false);  // every tween of the target; returns how many
    static int KillById(const std::string& id, bool complete = false);
    static int KillAll(bool complete = false);
    static int PauseAll();
    static int PlayAll();
    static bool IsTweening(const Object* target);
    static int TotalPlayingTweens();

protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    friend class Sequence;
    std::shared_ptr<detail::TweenCore> core_;
};

// A timeline of tweens, intervals and callbacks. Tweens added to it are played by it (not on their own).
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    Sequence& Append(Tween t);                  // after everything so far
    Sequence& Join(Tween t);                    // alongside the last appended or joined
    Sequence& Insert(float atSeconds, Tween t);
    Sequence& Prepend(Tween t);                 // before everything, pushing it later
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& JoinCallback(std::function<void()> fn);

    // The common settings, returning the sequence for chaining.
    Sequence& SetEase(Ease e) { Tween::SetEase(e); return *this; }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
    Sequence& SetUpdate(bool independent) { Tween::SetUpdate(independent); return *this; }
    Sequence& SetAutoKill(bool on) { Tween::SetAutoKill(on); return *this; }
    Sequence& SetTarget(const Object* t) { Tween::SetTarget(t); return *this; }
    Sequence& SetLink(const GameObject* g) { Tween::SetLink(g); return *this; }
    Sequence& SetId(std::string id) { Tween::SetId(std::move(id)); return *this; }
    Sequence& OnStart(std::function<void()> fn) { Tween::OnStart(std::move(fn)); return *this; }
    Sequence& OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }
    Sequence& OnStepComplete(std::function<void()> fn) { Tween::OnStepComplete(std::move(fn)); return *this; }
    Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
    Sequence& OnKill(std::function<void()> fn) { Tween::OnKill(std::move(fn)); return *this; }

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

// The engine's running tweens, advanced in FramePhase::PostLateUpdate.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    static TweenManager& Get();                    // the current engine's

    void Update(float deltaTime, float unscaledDeltaTime);
    void Add(std::shared_ptr<detail::TweenCore> core);
    size_t activeCount() const;                    // stand-alone tweens alive (a sequence counts once)
    int KillTarget(const Object* target, bool complete);
    const std::vector<std::shared_ptr<detail::TweenCore>>& tweens() const { return tweens_; }

private:
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    std::vector<std::shared_ptr<detail::TweenCore>> added_;  // made while updating: they start next frame
    bool updating_ = false;
    int systemId_ = 0;
};

}  // namespace tl
