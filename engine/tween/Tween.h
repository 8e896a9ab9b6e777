#pragma once
// Tweens: values animated over time with an ease, loops, delays and callbacks, alone or in sequences,
// on game time or (SetUpdate(true)) on real time, so an interface animates while game time is stopped.
//
//   DOScale(panel->transform(), Vec3::one(), 0.3f).SetEase(Ease::OutBounce).SetUpdate(true).OnComplete(...);
//   Sequence s = DOTweenSequence();
//   s.Append(DOScale(t, 1.5f, 0.1f)).Append(DOScale(t, 0.8f, 0.12f)).Join(DOFade(group, 1, 0.3f));
//
// A tween starts playing when it is made, reads its start value when its delay has passed, and dies
// silently with its target object. Appending it to a sequence hands it over to the sequence.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace tl {

class Transform;
class Engine;

enum class LoopType { Restart, Yoyo };

// The shared state behind a Tween or Sequence handle.
struct TweenCore {
    virtual ~TweenCore() = default;

    float duration = 0.0f;  // one loop, seconds
    float delay = 0.0f;
    int loops = 1;          // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    bool playing = true;
    bool killed = false;
    bool completed = false;
    bool nested = false;    // owned by a sequence
    bool started = false;
    double elapsed = 0.0;   // including the delay
    std::weak_ptr<ObjectLife> target;
    bool hasTarget = false;
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    double FullDuration() const;  // infinite for endless loops
    bool TargetAlive() const;
    // Moves to `time` seconds from the start (delay included) and applies the value there.
    void GoTo(double time);

protected:
    virtual void Begin() {}                              // the delay has passed: capture start values
    virtual void Apply(float easedT, float linearT) = 0;  // one loop's progress
    virtual void CrossCallbacks(double /*from*/, double /*to*/) {}
    double lastLocal_ = 0.0;
};

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease e);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(bool independentOfTimeScale);  // true: real time
    Tween& SetTarget(const Object* target);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    void Kill(bool complete = false);  // complete: jump to the end (and run OnComplete) first
    void Complete();
    void Pause();
    void Play();
    bool IsActive() const;   // made and neither finished nor killed
    bool IsPlaying() const;
    float Duration(bool includeLoops = true) const;
    float Elapsed() const;

    const std::shared_ptr<TweenCore>& core() const { return core_; }

private:
    std::shared_ptr<TweenCore> core_;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}

    Sequence& Append(const Tween& t);
    Sequence& Join(const Tween& t);                  // at the start of the last appended or joined
    Sequence& Insert(float atSeconds, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
};

// ---- makers ----

// Generic tweens between a getter's value at the start and `end`.
Tween DOTween(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween DOTween(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration);
Tween DOTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
Tween DOTween(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
Sequence DOTweenSequence();

Tween DOMove(Transform* t, Vec3 end, float duration);
Tween DOLocalMove(Transform* t, Vec3 end, float duration);
Tween DOLocalMoveX(Transform* t, float end, float duration);
Tween DOLocalMoveY(Transform* t, float end, float duration);
Tween DOMoveY(Transform* t, float end, float duration);
Tween DOScale(Transform* t, Vec3 end, float duration);
Tween DOScale(Transform* t, float end, float duration);
Tween DORotate(Transform* t, Vec3 endEuler, float duration);       // world, shortest way
Tween DOLocalRotate(Transform* t, Vec3 endEuler, float duration);  // local, shortest way

// Kills every tween on `target` (optionally completing them first); returns how many.
int DOKill(const Object* target, bool complete = false);

// Engine global that runs every playing tween once a frame, after LateUpdate.
class TweenManager {
public:
    static TweenManager& Of(Engine& engine);
    void Add(std::shared_ptr<TweenCore> core);
    int KillTarget(const Object* target, bool complete);
    size_t activeCount() const;
    void Update(float deltaTime, float unscaledDeltaTime);

private:
    std::vector<std::shared_ptr<TweenCore>> tweens_;
    bool attached_ = false;
    friend struct TweenManagerAccess;
};

}  // namespace tl
