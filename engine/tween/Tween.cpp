#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace tl {

// ---- core ----

double TweenCore::FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + static_cast<double>(duration) * std::max(1, loops);
}

bool TweenCore::TargetAlive() const {
    if (!hasTarget) return true;
    auto life = target.lock();
    return life && life->object;
}

void TweenCore::GoTo(double time) {
    elapsed = time;
    if (time < delay) return;
    if (!started) {
        started = true;
        Begin();
        if (onStart) onStart();
        if (killed) return;
    }
    double local = time - delay;
    double frac = 1.0;
    long long loopIndex = 0;
    if (duration > 0.0f) {
        double d = duration;
        loopIndex = static_cast<long long>(std::floor(local / d));
        if (loops >= 0 && loopIndex >= std::max(1, loops)) {
            loopIndex = std::max(1, loops) - 1;
            frac = 1.0;
        } else {
            frac = (local - static_cast<double>(loopIndex) * d) / d;
        }
    }
    if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) frac = 1.0 - frac;
    const float linear = static_cast<float>(std::clamp(frac, 0.0, 1.0));
    Apply(Evaluate(ease, linear), linear);
    lastLocal_ = local;
    if (onUpdate) onUpdate();
}

// ---- value tweens ----

namespace {

template <class T>
T Mix(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
template <>
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

template <class T>
struct ValueTween : TweenCore {
    std::function<T()> getter;
    std::function<void(T)> setter;
    T from{};
    T to{};
    void Begin() override { from = getter(); }
    void Apply(float eased, float) override { setter(Mix(from, to, eased)); }
};

struct RotationTween : TweenCore {
    Transform* transform = nullptr;
    bool local = false;
    Quat from, to;
    void Begin() override { from = local ? transform->localRotation() : transform->rotation(); }
    void Apply(float eased, float) override {
        Quat q = Quat::SlerpUnclamped(from, to, eased);
        if (local) transform->SetLocalRotation(q);
        else transform->SetRotation(q);
    }
};

struct SequenceCore : TweenCore {
    struct Child {
        double start;
        std::shared_ptr<TweenCore> tween;
        bool done = false;
    };
    struct Callback {
        double at;
        std::function<void()> fn;
    };
    std::vector<Child> children;
    std::vector<Callback> callbacks;
    double lastJoinStart = 0.0;
    double prevSeqTime = -1.0;

    SequenceCore() { ease = Ease::Linear; }

    void Grow(double end) { duration = std::max(duration, static_cast<float>(end)); }

    void Add(double start, const std::shared_ptr<TweenCore>& t) {
        if (!t) return;
        t->nested = true;
        t->elapsed = 0.0;
        t->started = false;
        children.push_back({start, t});
        Grow(start + t->FullDuration());
    }

    void FireCallbacks(double from, double to) {
        for (size_t i = 0; i < callbacks.size(); ++i) {
            const double at = callbacks[i].at;
            if (at > from && at <= to) {
                auto fn = callbacks[i].fn;
                if (fn) fn();
                if (killed) return;
            }
        }
    }

    void Drive(double seqTime) {
        for (auto& c : children) {
            if (c.done || seqTime < c.start) continue;
            if (c.tween->killed || !c.tween->TargetAlive()) {
                c.done = true;
                continue;
            }
            const double full = c.tween->FullDuration();
            c.tween->GoTo(std::min(seqTime - c.start, full));
            if (seqTime - c.start >= full - 1e-6) {
                c.done = true;
                c.tween->completed = true;
                if (c.tween->onComplete) c.tween->onComplete();
            }
            if (killed) return;
        }
    }

    void Apply(float eased, float) override {
        const double seqTime = static_cast<double>(eased) * duration;
        if (seqTime + 1e-9 < prevSeqTime) {
            // A new loop: play the rest of the last one out, then start again from the top.
            Drive(duration);
            FireCallbacks(prevSeqTime, duration);
            for (auto& c : children) c.done = false;
            prevSeqTime = -1.0;
        }
        Drive(seqTime);
        if (!killed) FireCallbacks(prevSeqTime, seqTime);
        prevSeqTime = seqTime;
    }
};

void Register(const std::shared_ptr<TweenCore>& core) { TweenManager::Of(Engine::Current()).Add(core); }

template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                const Object* target) {
    auto core = std::make_shared<ValueTween<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->to = end;
    core->duration = std::max(0.0f, duration);
    if (target) {
        core->target = target->life();
        core->hasTarget = true;
    }
    Register(core);
    return Tween(core);
}

}  // namespace

// ---- handle ----

Tween& Tween::SetEase(Ease e) {
    if (core_) core_->ease = e;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        core_->loops = loops == 0 ? 1 : loops;
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetUpdate(bool independent) {
    if (core_) core_->realTime = independent;
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    if (core_ && target) {
        core_->target = target->life();
        core_->hasTarget = true;
    }
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    if (core_) core_->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (core_) core_->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!core_ || core_->killed) return;
    if (complete) Complete();
    core_->killed = true;
    if (core_->onKill) core_->onKill();
}

void Tween::Complete() {
    if (!core_ || core_->killed || core_->completed) return;
    double full = core_->FullDuration();
    if (!std::isfinite(full)) return;
    if (core_->TargetAlive()) core_->GoTo(full);
    core_->completed = true;
    if (core_->onComplete) core_->onComplete();
}

void Tween::Pause() {
    if (core_) core_->playing = false;
}
void Tween::Play() {
    if (core_) core_->playing = true;
}
bool Tween::IsActive() const { return core_ && !core_->killed && !core_->completed; }
bool Tween::IsPlaying() const { return IsActive() && core_->playing; }
float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0.0f;
    return includeLoops ? static_cast<float>(core_->FullDuration()) : core_->duration;
}
float Tween::Elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0.0f; }

// ---- sequences ----

namespace {
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& c) { return static_cast<SequenceCore*>(c.get()); }
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
    if (auto* s = AsSequence(core())) {
        s->lastJoinStart = s->duration;
        s->Add(s->duration, t.core());
    }
    return *this;
}
Sequence& Sequence::Join(const Tween& t) {
    if (auto* s = AsSequence(core())) s->Add(s->lastJoinStart, t.core());
    return *this;
}
Sequence& Sequence::Insert(float at, const Tween& t) {
    if (auto* s = AsSequence(core())) s->Add(std::max(0.0f, at), t.core());
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = AsSequence(core())) {
        s->lastJoinStart = s->duration;
        s->Grow(s->duration + std::max(0.0f, seconds));
    }
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = AsSequence(core())) {
        const double shift = std::max(0.0f, seconds);
        for (auto& c : s->children) c.start += shift;
        for (auto& c : s->callbacks) c.at += shift;
        s->lastJoinStart += shift;
        s->duration += static_cast<float>(shift);
    }
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = AsSequence(core())) s->callbacks.push_back({s->duration, std::move(fn)});
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (auto* s = AsSequence(core())) {
        s->callbacks.push_back({std::max(0.0f, at), std::move(fn)});
        s->Grow(at);
    }
    return *this;
}

// ---- makers ----

Tween DOTween(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return MakeValue<float>(std::move(g), std::move(s), end, d, nullptr);
}
Tween DOTween(std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 end, float d) {
    return MakeValue<Vec2>(std::move(g), std::move(s), end, d, nullptr);
}
Tween DOTween(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end, float d) {
    return MakeValue<Vec3>(std::move(g), std::move(s), end, d, nullptr);
}
Tween DOTween(std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
    return MakeValue<Color>(std::move(g), std::move(s), end, d, nullptr);
}

Sequence DOTweenSequence() {
    auto core = std::make_shared<SequenceCore>();
    Register(core);
    return Sequence(core);
}

Tween DOMove(Transform* t, Vec3 end, float d) {
    return MakeValue<Vec3>([t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, end, d, t);
}
Tween DOLocalMove(Transform* t, Vec3 end, float d) {
    return MakeValue<Vec3>([t] { return t->localPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, end, d, t);
}
Tween DOLocalMoveX(Transform* t, float end, float d) {
    return MakeValue<float>([t] { return t->localPosition().x; },
                            [t](float v) {
                                Vec3 p = t->localPosition();
                                t->SetLocalPosition({v, p.y, p.z});
                            },
                            end, d, t);
}
Tween DOLocalMoveY(Transform* t, float end, float d) {
    return MakeValue<float>([t] { return t->localPosition().y; },
                            [t](float v) {
                                Vec3 p = t->localPosition();
                                t->SetLocalPosition({p.x, v, p.z});
                            },
                            end, d, t);
}
Tween DOMoveY(Transform* t, float end, float d) {
    return MakeValue<float>([t] { return t->position().y; },
                            [t](float v) {
                                Vec3 p = t->position();
                                t->SetPosition({p.x, v, p.z});
                            },
                            end, d, t);
}
Tween DOScale(Transform* t, Vec3 end, float d) {
    return MakeValue<Vec3>([t] { return t->localScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, end, d, t);
}
Tween DOScale(Transform* t, float end, float d) { return DOScale(t, Vec3{end, end, end}, d); }

namespace {
Tween MakeRotation(Transform* t, Vec3 endEuler, float d, bool local) {
    auto core = std::make_shared<RotationTween>();
    core->transform = t;
    core->local = local;
    core->to = Quat::Euler(endEuler);
    core->duration = std::max(0.0f, d);
    core->target = t->life();
    core->hasTarget = true;
    Register(core);
    return Tween(core);
}
}  // namespace

Tween DORotate(Transform* t, Vec3 endEuler, float d) { return MakeRotation(t, endEuler, d, false); }
Tween DOLocalRotate(Transform* t, Vec3 endEuler, float d) { return MakeRotation(t, endEuler, d, true); }

int DOKill(const Object* target, bool complete) {
    return TweenManager::Of(Engine::Current()).KillTarget(target, complete);
}

// ---- manager ----

TweenManager& TweenManager::Of(Engine& engine) {
    auto& m = engine.Global<TweenManager>();
    if (!m.attached_) {
        m.attached_ = true;
        Engine* e = &engine;
        engine.AddSystem(FramePhase::PostLateUpdate, [e] {
            e->Global<TweenManager>().Update(e->time.deltaTime, e->time.unscaledDeltaTime);
        });
    }
    return m;
}

void TweenManager::Add(std::shared_ptr<TweenCore> core) { tweens_.push_back(std::move(core)); }

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    for (auto& c : tweens_) {
        if (c->killed || c->nested || !c->hasTarget) continue;
        auto life = c->target.lock();
        if (!life || life->object != target) continue;
        Tween(c).Kill(complete);
        ++n;
    }
    return n;
}

size_t TweenManager::activeCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& c) {
        return !c->killed && !c->completed && !c->nested;
    }));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // Callbacks may make new tweens: run over the ones that exist now.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenCore> c = tweens_[i];
        if (c->killed || c->completed || c->nested || !c->playing) continue;
        if (!c->TargetAlive()) {
            c->killed = true;  // its object is gone: dies silently
            continue;
        }
        const double full = c->FullDuration();
        c->GoTo(std::min(c->elapsed + (c->realTime ? unscaledDeltaTime : deltaTime), full));
        if (!c->killed && c->elapsed >= full) {
            c->completed = true;
            if (c->onComplete) c->onComplete();
        }
    }
    std::erase_if(tweens_, [](const auto& c) { return c->killed || c->completed || c->nested; });
}

}  // namespace tl
