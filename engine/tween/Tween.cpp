/*
 * Animates values over time, alone or arranged on the timeline of a sequence. The makers build a
 * shared TweenCore holding closures that read and write the value, and register it with
 * TweenManager. Once per frame Update passes the core to UpdateCore, which spends the delay, runs
 * Startup once and calls Render with the new elapsed time. Render sets a plain tween's value or
 * moves a sequence's children, which go through Render in turn. Tween and Sequence are handles on
 * the core, so settings and controls act on the same state the manager advances. Timeline edits
 * must come before the first startup.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tl {

namespace detail {

// The state behind a handle. A plain tween uses startup and apply, a sequence uses items and the
// seq fields; settings, progress and callbacks serve both.
struct TweenCore {
    bool isSequence = false;
    // Settings.
    float duration = 0;  // one loop, seconds
    // Counted down by UpdateCore for a top-level tween. For a nested one Place adds it to the
    // item's start instead.
    float delay = 0;
    int loops = 1;       // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    float period = 0;
    std::function<float(float)> customEase;
    bool realTime = false;
    float timeScale = 1;
    bool autoKill = true;
    bool relative = false;
    bool isFrom = false;
    std::string id;
    std::weak_ptr<ObjectLife> target;
    // Only compared by address, never followed; whether the object still exists is asked through
    // the weak pointer above.
    const Object* targetPtr = nullptr;
    bool hasTarget = false;
    // State.
    bool killed = false;
    // True from the outset, so a new tween runs on the manager's next pass without a call to Play.
    bool playing = true;
    bool captured = false;  // start values read
    bool started = false;   // OnStart fired
    bool complete = false;
    bool backwards = false;
    bool nested = false;    // played by a sequence
    bool playNotified = false;
    double delayElapsed = 0;
    double elapsed = 0;     // after the delay, all loops
    int completedLoops = 0;
    std::function<void()> onStart, onPlay, onPause, onUpdate, onStepComplete, onComplete, onKill;
    // A tweener's value: read the start, then set the value for an eased progress in a loop.
    std::function<void()> startup;
    // The loop is 0 unless the loop type is Incremental, so other types start over from the same
    // value.
    std::function<void(float eased, int loop)> apply;
    // A sequence's timeline.
    struct Item {
        // Null marks the item as a callback; SeqMove tells the two kinds apart by this.
        std::shared_ptr<TweenCore> tween;
        double start = 0;
        std::function<void()> callback;
    };
    std::vector<Item> items;
    // Where the next Join or JoinCallback is placed, in seconds on the timeline.
    double lastAppendStart = 0;
    double seqTime = 0;  // local time of the loop last rendered
    int seqLoop = 0;
    bool seqFireAtStart = true;  // callbacks at the very start of a loop are still due
};

}  // namespace detail

using detail::TweenCore;

namespace {

constexpr double kTimeEpsilon = 1e-5;  // seconds: what is left of a tween below this counts as done

// Length of all loops without the delay: 2 seconds with 3 loops gives 6. An endless top-level
// tween gives infinity, so callers test isfinite before they seek to the end. A nested one counts
// as a single loop because a timeline needs a finite length.
double FullDuration(const TweenCore& c) {
    int loops = c.loops < 0 && c.nested ? 1 : c.loops;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(c.duration) * std::max(loops, 1);
}

// INT_MAX stands for endless, which lets callers compare and clamp loop numbers without a special
// case.
int LoopCount(const TweenCore& c) { return c.loops < 0 ? (c.nested ? 1 : INT_MAX) : std::max(c.loops, 1); }

float Eased(const TweenCore& c, float t) {
    // A custom curve takes precedence over the enum, and overshoot and period are then ignored.
    if (c.customEase) return c.customEase(t);
    return EaseValue(c.ease, t, c.overshoot, c.period);
}

// A core without a target counts as alive. A sequence is checked through all its children, at any
// depth, so one lost target ends the whole sequence.
bool TargetsAlive(const TweenCore& c) {
    if (c.hasTarget) {
        auto life = c.target.lock();
        if (!life || !life->object) return false;
    }
    for (const auto& item : c.items)
        if (item.tween && !TargetsAlive(*item.tween)) return false;
    return true;
}

void Call(const std::function<void()>& fn) {
    if (fn) {
        auto copy = fn;  // the callback may replace itself
        copy();
    }
}

// Reading the start value and firing OnStart have separate flags because From reads the value
// early, while OnStart has to wait for the first real update. Both flags are set before the calls,
// so a callback that gets back here does not run them twice.
void Startup(TweenCore& c) {
    if (!c.captured) {
        c.captured = true;
        if (c.startup) c.startup();
    }
    if (!c.started) {
        c.started = true;
        Call(c.onStart);
    }
}

// Declared ahead because ChildGoto and Render call each other: a child may itself be a sequence.
void Render(TweenCore& c, double e);

// Moves a child of a sequence to its own local time.
void ChildGoto(TweenCore& child, double local, bool forward) {
    if (!child.captured && !forward) return;  // never reached: nothing to undo
    Startup(child);
    Render(child, local);
}

// Moves a sequence's children from local time `from` to `to` within one loop.
void SeqMove(TweenCore& c, double from, double to, bool callbacks) {
    // Forward moves visit the items in start order, so where two children write the same value the
    // later one has the last word.
    if (to >= from) {
        for (size_t i = 0; i < c.items.size(); ++i) {
            auto& item = c.items[i];
            if (!item.tween) {
                // The span is open at its beginning: a callback at 0.5 fires on the move from 0.4
                // to 0.5 and not on the next one from 0.5. One at exactly 0 would then never fire,
                // which is why seqFireAtStart lets the first move include its own start.
                bool due = item.start > from || (item.start >= from && c.seqFireAtStart);
                if (callbacks && due && item.start <= to + kTimeEpsilon) Call(item.callback);
                continue;
            }
            // A child is moved if the step touches its span at all, even if the step jumps past
            // it. With a child at 1 lasting 2 seconds, a step from 2.9 to 3.2 clamps 2.2 to 2, so
            // it still reaches its exact end value.
            double full = FullDuration(*item.tween);
            if (to + kTimeEpsilon >= item.start && from <= item.start + full)
                ChildGoto(*item.tween, std::clamp(to - item.start, 0.0, full), true);
        }
        c.seqFireAtStart = false;
    } else {
        // Backward moves run in reverse order, so children are undone last to first and the
        // earliest one leaves its start value in place. Callbacks are not fired on the way back.
        for (size_t i = c.items.size(); i-- > 0;) {
            auto& item = c.items[i];
            if (!item.tween) continue;
            double full = FullDuration(*item.tween);
            if (from + kTimeEpsilon >= item.start && to <= item.start + full)
                ChildGoto(*item.tween, std::clamp(to - item.start, 0.0, full), false);
        }
    }
}

// The sequence's local time for a loop and a position in it (mirrored on the way back, then eased).
double SeqLocal(const TweenCore& c, int loop, double pos) {
    double d = c.duration;
    if (d <= 0) return 0;
    // With d = 2, position 0.5 in the second loop of a Yoyo becomes 1.5.
    double p = (c.loopType == LoopType::Yoyo && loop % 2 == 1) ? d - pos : pos;
    // The ease bends time for the whole timeline. A curve that overshoots can give a time outside
    // 0 to d; SeqMove clamps it for each child.
    return d * Eased(c, static_cast<float>(std::clamp(p / d, 0.0, 1.0)));
}

// Unlike a plain tween, a sequence cannot simply jump to a time: it moves from seqLoop and seqTime
// to the target loop by loop, so children and callbacks passed on the way get their turn.
void RenderSequence(TweenCore& c, double e) {
    const double d = c.duration;
    // With no length there is no position to divide by. One move from 0 to 0 fires the callbacks
    // at the start and puts children at their end, and the loops are counted as done together.
    if (d <= 0) {
        SeqMove(c, 0, 0, true);
        c.completedLoops = c.loops < 0 ? 1 : LoopCount(c);
        return;
    }
    const int loops = LoopCount(c);
    // For d = 2 and e = 5 this gives loop 2 and position 1.
    int targetLoop = static_cast<int>(std::floor(e / d));
    double targetPos = e - static_cast<double>(targetLoop) * d;
    // At the exact end, such as e = 6 with 3 loops of 2 seconds, the division gives loop 3, which
    // does not exist. Staying at the end of loop 2 keeps the final values on show.
    if (targetLoop >= loops) {
        targetLoop = loops - 1;
        targetPos = d;
    }
    auto moveTo = [&c](double local) {
        SeqMove(c, c.seqTime, local, true);
        c.seqTime = local;
    };
    // Each loop passed is played to its end first, so a frame longer than a loop still fires its
    // callbacks and OnStepComplete.
    while (c.seqLoop < targetLoop) {
        moveTo(SeqLocal(c, c.seqLoop, d));
        ++c.seqLoop;
        ++c.completedLoops;
        Call(c.onStepComplete);
        // A Yoyo loop begins where the one before ended, so only the other types have to be taken
        // back.
        if (c.loopType != LoopType::Yoyo) {
            SeqMove(c, c.seqTime, 0, false);  // back to the start for the next loop
            c.seqTime = 0;
            c.seqFireAtStart = true;
        }
    }
    if (c.seqLoop > targetLoop) {
        // Going back across loops (rewinding): undo to the start and replay up to the target.
        SeqMove(c, c.seqTime, 0, false);
        c.seqTime = 0;
        c.seqLoop = 0;
        c.completedLoops = 0;
        c.seqFireAtStart = true;
        // The reset above leaves seqLoop at 0, so this second call can only go forward and does
        // not recurse again. Callbacks passed in the replay fire again.
        if (targetLoop > 0) {
            RenderSequence(c, e);
            return;
        }
    }
    moveTo(SeqLocal(c, targetLoop, targetPos));
    // The last loop is never left through the while loop above, so its step is counted here; the
    // completedLoops test stops it firing again when the end is rendered twice.
    if (targetLoop == loops - 1 && targetPos >= d && c.completedLoops < loops) {
        c.completedLoops = loops;
        Call(c.onStepComplete);
    }
}

// Works out loop and position from the elapsed time alone, so any seek, forward or back, is a
// single step.
void RenderTweener(TweenCore& c, double e) {
    const double d = c.duration;
    int loop;
    double t;
    // A tween without length shows the end of its last loop. With two Yoyo loops that is the start
    // value again, since loop 1 turns t = 1 into 0.
    if (d <= 0) {
        loop = std::max(0, LoopCount(c) == INT_MAX ? 0 : LoopCount(c) - 1);
        t = 1;
    } else {
        // For d = 0.5 and e = 1.2 this gives loop 2, position 0.2 and t = 0.4.
        loop = static_cast<int>(std::floor(e / d));
        double pos = e - static_cast<double>(loop) * d;
        if (loop >= LoopCount(c)) {
            loop = LoopCount(c) - 1;
            pos = d;
        }
        t = std::clamp(pos / d, 0.0, 1.0);
    }
    // Mirrored before easing, so the way back retraces the same curve.
    if (c.loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    if (c.apply) c.apply(Eased(c, static_cast<float>(t)), c.loopType == LoopType::Incremental ? loop : 0);
    // The tolerance counts a loop as done when rounding leaves the time a hair short of its
    // boundary.
    int done = d <= 0 ? LoopCount(c) : static_cast<int>(std::floor((e + kTimeEpsilon) / d));
    done = std::min(done, LoopCount(c));
    // Going back lowers the count, so the same loops can fire OnStepComplete again when they are
    // replayed.
    if (done < c.completedLoops) c.completedLoops = done;
    while (c.completedLoops < done) {
        ++c.completedLoops;
        Call(c.onStepComplete);
    }
}

// The one way to put a core at a time; updates, seeks, rewinds and sequences all come through
// here. The time leaves out the delay and covers all loops, and anything out of range is clamped.
void Render(TweenCore& c, double e) {
    const double full = FullDuration(c);
    e = std::clamp(e, 0.0, full);
    // Snaps a rounding remainder to the end: with a length of 1, a time of 0.999995 becomes 1.
    // Otherwise completion could slip by a frame.
    if (std::isfinite(full) && full - e < kTimeEpsilon) e = full;
    c.elapsed = e;
    if (c.isSequence) RenderSequence(c, e);
    else RenderTweener(c, e);
    // Runs after the value is set, so the callback sees the new state.
    Call(c.onUpdate);
    if (std::isfinite(full) && e >= full) {
        // OnComplete fires once on arrival. Moving back from the end clears the flag, so reaching
        // it again fires it again.
        if (!c.complete) {
            c.complete = true;
            Call(c.onComplete);
        }
    } else {
        c.complete = false;
    }
}

void KillCore(TweenCore& c, bool complete) {
    if (c.killed) return;
    // Jumping to the end needs an end to jump to and targets that can still be written, so endless
    // tweens and those with a lost target are killed where they stand.
    if (complete && !c.complete && std::isfinite(FullDuration(c)) && TargetsAlive(c)) {
        Startup(c);
        Render(c, FullDuration(c));
    }
    // Set before OnKill, so a Kill from inside that callback returns at once.
    c.killed = true;
    c.playing = false;
    Call(c.onKill);
}

// A tween whose target is gone dies without a word; true if it is still usable.
bool EnsureAlive(TweenCore& c) {
    if (c.killed) return false;
    if (TargetsAlive(c)) return true;
    // OnKill is not called on this path, so cleanup placed there does not run when the target goes
    // away.
    c.killed = true;
    c.playing = false;
    return false;
}

// One frame of a top-level tween: delay, startup, render, then stopping at either end. Callbacks
// may kill the tween at several points, hence the repeated checks.
void UpdateCore(TweenCore& c, float dt) {
    if (!EnsureAlive(c) || !c.playing) return;
    // The time scale applies to the delay as well as to the tween itself.
    double step = static_cast<double>(dt) * c.timeScale;
    if (!c.backwards && c.delayElapsed < c.delay) {
        c.delayElapsed += step;
        if (c.delayElapsed < c.delay - kTimeEpsilon) return;
        // What is left after the delay goes to the tween: with a delay of 0.5, 0.49 spent and a
        // step of 0.03, it starts 0.02 in. The tolerance can leave a tiny negative step, which
        // Render clamps to 0.
        step = c.delayElapsed - c.delay;
        c.delayElapsed = c.delay;
    }
    Startup(c);
    // Covers only the first play; Play fires OnPlay itself when a paused tween resumes.
    if (!c.playNotified) {
        c.playNotified = true;
        Call(c.onPlay);
    }
    if (c.killed) return;
    Render(c, c.elapsed + (c.backwards ? -step : step));
    if (c.killed) return;
    // Read after the callbacks on purpose: a Restart from OnComplete has cleared the flag by now,
    // and the tween runs on.
    if (c.complete && !c.backwards) {
        c.playing = false;
        if (c.autoKill) KillCore(c, false);
    } else if (c.backwards && c.elapsed <= 0) {
        c.playing = false;
    }
}

// ---- value arithmetic ----
float Add(float a, float b) { return a + b; }
// One overload per value type lets MakeValueTween treat numbers, vectors and colours alike.
Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
Color Add(Color a, Color b) { return a + b; }
float Sub(float a, float b) { return a - b; }
Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
float Mul(float a, float k) { return a * k; }
Vec2 Mul(Vec2 a, float k) { return a * k; }
Vec3 Mul(Vec3 a, float k) { return a * k; }
Color Mul(Color a, float k) { return a * k; }

TweenManager& Manager() { return TweenManager::Get(); }

}  // namespace

// ---- making tweens ----

namespace {

// A negative duration becomes 0. Without a target the tween is not tied to any object and lasts
// until it finishes or is killed.
std::shared_ptr<TweenCore> NewCore(float duration, const Object* target) {
    auto c = std::make_shared<TweenCore>();
    c->duration = std::max(0.0f, duration);
    if (target) {
        c->target = target->life();
        c->targetPtr = target;
        c->hasTarget = true;
    }
    return c;
}

// Builds a tween from a getter and a setter. The getter is not called here but in Startup, so a
// delayed or queued tween starts from the value found when its turn comes.
template <class T>
std::shared_ptr<TweenCore> MakeValueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration,
                                          const Object* target) {
    auto c = NewCore(duration, target);
    struct State {
        T start{}, end{}, change{};
        T given{};
    };
    auto st = std::make_shared<State>();
    st->given = end;
    // The closures are stored in the core itself, so a shared pointer in them would be a cycle and
    // the core would never be freed.
    TweenCore* raw = c.get();
    c->startup = [raw, st, get] {
        T current = get();
        // For a relative tween the given value is an offset: from 3 with 5 given, the other end is
        // 8. With isFrom the two ends then trade places and the tween finishes at the current
        // value.
        T other = raw->relative ? Add(current, st->given) : st->given;
        if (raw->isFrom) {
            st->start = other;
            st->end = current;
        } else {
            st->start = current;
            st->end = other;
        }
        st->change = Sub(st->end, st->start);
    };
    // Each loop number adds one whole change: start 0, change 10, loop 2 and e = 0.4 give 24. An e
    // outside 0 to 1 goes past the ends, which is how back and elastic curves overshoot.
    c->apply = [st, set](float e, int loop) {
        set(Add(st->start, Mul(st->change, static_cast<float>(loop) + e)));
    };
    return c;
}

// Keeps the two ends both as quaternions and as Euler angles, because the modes blend differently.
// As with values, they are read at startup.
std::shared_ptr<TweenCore> MakeRotation(Transform* t, Vec3 euler, float duration, RotateMode mode, bool local) {
    auto c = NewCore(duration, t);
    struct State {
        Quat from, to;
        Vec3 fromEuler, toEuler;
    };
    auto st = std::make_shared<State>();
    TweenCore* raw = c.get();
    c->startup = [raw, st, t, euler, mode, local] {
        Quat current = local ? t->localRotation() : t->rotation();
        Vec3 currentEuler = current.eulerAngles();
        Vec3 other = raw->relative ? currentEuler + euler : euler;
        st->fromEuler = raw->isFrom ? other : currentEuler;
        st->toEuler = raw->isFrom ? currentEuler : other;
        st->from = raw->isFrom ? Quat::Euler(other) : current;
        st->to = raw->isFrom ? current : Quat::Euler(other);
        // A quaternion and its negative are the same rotation, so switching the sign leaves the
        // end pose alone and changes only the arc taken to it.
        if (mode == RotateMode::Fast && !raw->isFrom && Quat::Dot(st->from, st->to) < 0)
            st->to = {-st->to.x, -st->to.y, -st->to.z, -st->to.w};  // the short way round
    };
    c->apply = [st, t, mode, local](float e, int loop) {
        Quat q;
        // Blending angles keeps full turns that a quaternion cannot hold: from 0 to 720 degrees
        // spins twice. Incremental loops add further turns in this mode only.
        if (mode == RotateMode::FastBeyond360) {
            Vec3 change = st->toEuler - st->fromEuler;
            q = Quat::Euler(st->fromEuler + change * (static_cast<float>(loop) + e));
        } else {
            q = Quat::SlerpUnclamped(st->from, st->to, e);
        }
        if (local) t->SetLocalRotation(q);
        else t->SetRotation(q);
    };
    return c;
}

// A damped back-and-forth around the start value: `vibrato` swings, fading as (1 - t)^elasticity.
std::shared_ptr<TweenCore> MakePunch(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity, bool scale) {
    auto c = NewCore(duration, t);
    auto start = std::make_shared<Vec3>();
    c->startup = [start, t, scale] { *start = scale ? t->localScale() : t->localPosition(); };
    // A whole number of half waves makes the sine 0 at both ends, so the value returns to its
    // start; fewer than one is raised to one.
    float swings = static_cast<float>(std::max(1, vibrato));
    float fade = std::max(0.0f, elasticity);
    c->apply = [start, t, punch, swings, fade, scale](float e, int) {
        // With 2 swings and a fade of 1, e = 0.25 gives 1 * 0.75. The max keeps the base of pow
        // from going negative when a curve overshoots 1. A fade of 0 keeps the swings at full
        // size.
        float k = std::sin(e * swings * kPi) * std::pow(std::max(0.0f, 1 - e), fade);
        Vec3 v = *start + punch * k;
        if (scale) t->SetLocalScale(v);
        else t->SetLocalPosition(v);
    };
    // Keeps the swings evenly spaced; the default OutQuad would crowd them at the beginning.
    c->ease = Ease::Linear;
    return c;
}

}  // namespace

// These general forms have no target, so whatever the getter and setter refer to must outlive the
// tween, unless SetTarget ties it to an object.
Tween Tween::To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    auto c = MakeValueTween<float>(std::move(g), std::move(s), end, d, nullptr);
    Manager().Add(c);
    return Tween(c);
}
Tween Tween::To(std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 end, float d) {
    auto c = MakeValueTween<Vec2>(std::move(g), std::move(s), end, d, nullptr);
    Manager().Add(c);
    return Tween(c);
}
Tween Tween::To(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end, float d) {
    auto c = MakeValueTween<Vec3>(std::move(g), std::move(s), end, d, nullptr);
    Manager().Add(c);
    return Tween(c);
}
Tween Tween::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
    auto c = MakeValueTween<Color>(std::move(g), std::move(s), end, d, nullptr);
    Manager().Add(c);
    return Tween(c);
}

namespace {
// Friend-free access to the protected constructor.
struct Handle : Tween {
    explicit Handle(std::shared_ptr<TweenCore> c) : Tween(std::move(c)) {}
};
// The manager holds the core from here on, so the returned handle may be dropped. Handle adds no
// members, so nothing is lost when it is cut down to a Tween.
Tween Wrap(std::shared_ptr<TweenCore> c) {
    Manager().Add(c);
    return Handle(std::move(c));
}
}  // namespace

// The closures hold a plain pointer. Passing t as the target as well is what protects it:
// UpdateCore checks the target before they run.
Tween Tween::DOMove(Transform* t, Vec3 to, float d) {
    return Wrap(MakeValueTween<Vec3>([t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, to, d, t));
}
// Reads the whole position back before writing one axis, so tweens on the other axes can run at
// the same time.
Tween Tween::DOMoveX(Transform* t, float to, float d) {
    return Wrap(MakeValueTween<float>([t] { return t->position().x; },
                                      [t](float v) { Vec3 p = t->position(); p.x = v; t->SetPosition(p); }, to, d, t));
}
Tween Tween::DOMoveY(Transform* t, float to, float d) {
    return Wrap(MakeValueTween<float>([t] { return t->position().y; },
                                      [t](float v) { Vec3 p = t->position(); p.y = v; t->SetPosition(p); }, to, d, t));
}
Tween Tween::DOMoveZ(Transform* t, float to, float d) {
    return Wrap(MakeValueTween<float>([t] { return t->position().z; },
                                      [t](float v) { Vec3 p = t->position(); p.z = v; t->SetPosition(p); }, to, d, t));
}
Tween Tween::DOLocalMove(Transform* t, Vec3 to, float d) {
    return Wrap(MakeValueTween<Vec3>([t] { return t->localPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, to, d, t));
}
Tween Tween::DOLocalMoveX(Transform* t, float to, float d) {
    return Wrap(MakeValueTween<float>([t] { return t->localPosition().x; },
                                      [t](float v) { Vec3 p = t->localPosition(); p.x = v; t->SetLocalPosition(p); }, to, d, t));
}
Tween Tween::DOLocalMoveY(Transform* t, float to, float d) {
    return Wrap(MakeValueTween<float>([t] { return t->localPosition().y; },
                                      [t](float v) { Vec3 p = t->localPosition(); p.y = v; t->SetLocalPosition(p); }, to, d, t));
}
// Scale is local, as there is no world counterpart among these makers.
Tween Tween::DOScale(Transform* t, Vec3 to, float d) {
    return Wrap(MakeValueTween<Vec3>([t] { return t->localScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, to, d, t));
}
Tween Tween::DOScale(Transform* t, float to, float d) { return DOScale(t, Vec3{to, to, to}, d); }
Tween Tween::DOScaleX(Transform* t, float to, float d) {
    return Wrap(MakeValueTween<float>([t] { return t->localScale().x; },
                                      [t](float v) { Vec3 s = t->localScale(); s.x = v; t->SetLocalScale(s); }, to, d, t));
}
Tween Tween::DOScaleY(Transform* t, float to, float d) {
    return Wrap(MakeValueTween<float>([t] { return t->localScale().y; },
                                      [t](float v) { Vec3 s = t->localScale(); s.y = v; t->SetLocalScale(s); }, to, d, t));
}
// Works on the world rotation; DOLocalRotate shares the code and differs only in the flag.
Tween Tween::DORotate(Transform* t, Vec3 euler, float d, RotateMode mode) { return Wrap(MakeRotation(t, euler, d, mode, false)); }
Tween Tween::DOLocalRotate(Transform* t, Vec3 euler, float d, RotateMode mode) { return Wrap(MakeRotation(t, euler, d, mode, true)); }
Tween Tween::DOPunchScale(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
    return Wrap(MakePunch(t, punch, d, vibrato, elasticity, true));
}
Tween Tween::DOPunchPosition(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
    return Wrap(MakePunch(t, punch, d, vibrato, elasticity, false));
}
// The anchor and size tweens follow the same pattern as the transform ones, with the RectTransform
// as target.
Tween Tween::DOAnchorPos(RectTransform* r, Vec2 to, float d) {
    return Wrap(MakeValueTween<Vec2>([r] { return r->anchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); }, to, d, r));
}
Tween Tween::DOAnchorPosX(RectTransform* r, float to, float d) {
    return Wrap(MakeValueTween<float>([r] { return r->anchoredPosition().x; },
                                      [r](float v) { Vec2 p = r->anchoredPosition(); p.x = v; r->SetAnchoredPosition(p); }, to, d, r));
}
Tween Tween::DOAnchorPosY(RectTransform* r, float to, float d) {
    return Wrap(MakeValueTween<float>([r] { return r->anchoredPosition().y; },
                                      [r](float v) { Vec2 p = r->anchoredPosition(); p.y = v; r->SetAnchoredPosition(p); }, to, d, r));
}
Tween Tween::DOSizeDelta(RectTransform* r, Vec2 to, float d) {
    return Wrap(MakeValueTween<Vec2>([r] { return r->sizeDelta(); }, [r](Vec2 v) { r->SetSizeDelta(v); }, to, d, r));
}
Tween Tween::DOFade(Graphic* g, float alpha, float d) {
    return Wrap(MakeValueTween<float>([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, d, g));
}
// Writes alpha too, so beside a DOFade on the same graphic the one updated later in the frame
// decides it.
Tween Tween::DOColor(Graphic* g, Color to, float d) {
    return Wrap(MakeValueTween<Color>([g] { return g->color; }, [g](Color c) { g->color = c; }, to, d, g));
}
Tween Tween::DOFade(CanvasGroup* g, float alpha, float d) {
    return Wrap(MakeValueTween<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, d, g));
}
// Clamped on writing because back and elastic curves leave the 0 to 1 range.
Tween Tween::DOFillAmount(Image* img, float to, float d) {
    return Wrap(MakeValueTween<float>([img] { return img->fillAmount; }, [img](float v) { img->fillAmount = Mathf::Clamp01(v); },
                                      to, d, img));
}

// An empty sequence of the given length whose completion runs fn. A delay of 0 or less does not
// call it at once but on the manager's next pass.
Tween Tween::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    return Sequence::Create().AppendInterval(delay).OnComplete(std::move(fn)).SetUpdate(ignoreTimeScale);
}

// ---- settings ----

Tween& Tween::SetEase(Ease e) {
    if (core_) {
        core_->ease = e;
        // Eased prefers a custom curve, so it has to go for the enum to take effect.
        core_->customEase = nullptr;
    }
    return *this;
}
Tween& Tween::SetEase(Ease e, float k, float period) {
    if (core_) {
        core_->ease = e;
        core_->overshoot = k;
        core_->period = period;
        core_->customEase = nullptr;
    }
    return *this;
}
// An empty function brings the enum curve back.
Tween& Tween::SetEase(std::function<float(float)> curve) {
    if (core_) core_->customEase = std::move(curve);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Locked once started, because the total length and the count of finished loops depend on it.
    // A count of 0 becomes 1, and any negative count is endless.
    if (core_ && !core_->started) {
        core_->loops = loops == 0 ? 1 : loops;
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Also refused for a nested tween: its delay is already part of its place on the timeline.
    if (core_ && !core_->started && !core_->nested) core_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetUpdate(bool independent) {
    if (core_) core_->realTime = independent;
    return *this;
}
Tween& Tween::SetTimeScale(float s) {
    // Zero freezes the tween; negative values become zero, and running in reverse is left to
    // PlayBackwards.
    if (core_) core_->timeScale = std::max(0.0f, s);
    return *this;
}
Tween& Tween::SetAutoKill(bool on) {
    // Turning this off keeps a finished tween registered, so Restart and PlayBackwards still work
    // on it.
    if (core_) core_->autoKill = on;
    return *this;
}
Tween& Tween::SetRelative(bool on) {
    // Startup reads this once, so a later change would have no effect.
    if (core_ && !core_->captured) core_->relative = on;
    return *this;
}
// Changes which object the tween's life follows and which one Kill and IsTweening match. What the
// closures write to stays the same.
Tween& Tween::SetTarget(const Object* target) {
    if (!core_) return *this;
    core_->hasTarget = target != nullptr;
    core_->targetPtr = target;
    core_->target = target ? target->life() : nullptr;
    return *this;
}
// Replaces the former target rather than adding a second one.
Tween& Tween::SetLink(const GameObject* object) { return SetTarget(object); }
Tween& Tween::SetId(std::string id) {
    if (core_) core_->id = std::move(id);
    return *this;
}
Tween& Tween::From() {
    // Sequences have no single value to send back. SetRelative has to come before this call, which
    // reads the ends at once.
    if (!core_ || core_->captured || core_->isSequence || !EnsureAlive(*core_)) return *this;
    // Must precede startup, which uses it to choose the direction. Only captured is set, so
    // OnStart still fires on the first update, after the delay.
    core_->isFrom = true;
    core_->captured = true;
    if (core_->startup) core_->startup();
    if (core_->apply) core_->apply(Eased(*core_, 0), 0);  // sent to the start at once
    return *this;
}
// Each event holds one callback, so setting it again replaces the former one.
Tween& Tween::OnStart(std::function<void()> fn) {
    if (core_) core_->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnPlay(std::function<void()> fn) {
    if (core_) core_->onPlay = std::move(fn);
    return *this;
}
Tween& Tween::OnPause(std::function<void()> fn) {
    if (core_) core_->onPause = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (core_) core_->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}
// Also fires when a finished tween is killed automatically, after OnComplete.
Tween& Tween::OnKill(std::function<void()> fn) {
    if (core_) core_->onKill = std::move(fn);
    return *this;
}

// ---- control ----

void Tween::Kill(bool complete) {
    // A nested tween is moved by its sequence alone, so the controls below ignore its handle.
    if (core_ && !core_->nested) KillCore(*core_, complete);
}

void Tween::Pause() {
    if (!core_ || core_->killed || core_->nested || !core_->playing) return;
    core_->playing = false;
    Call(core_->onPause);
}

void Tween::Play() {
    if (!core_ || core_->nested || !EnsureAlive(*core_) || core_->playing) return;
    // A tween that has run to its end needs Restart or PlayBackwards to move again.
    if (core_->complete && !core_->backwards) return;
    core_->playing = true;
    // Before startup this is left to UpdateCore, which fires OnPlay on the first update.
    if (core_->captured) Call(core_->onPlay);
}

void Tween::TogglePause() {
    if (core_ && core_->playing) Pause();
    else Play();
}

void Tween::Restart(bool includeDelay) {
    if (!core_ || core_->nested || !EnsureAlive(*core_)) return;
    TweenCore& c = *core_;
    // Has to come before the resets: a tween without length counts as complete even at 0, so
    // Render would set the flag again. OnStart does not fire a second time, as started stays set.
    if (c.captured) Render(c, 0);
    c.complete = false;
    c.completedLoops = 0;
    c.backwards = false;
    c.delayElapsed = includeDelay ? 0 : c.delay;
    c.playing = true;
}

// Goes back to the start value and waits there; the delay is due again on the next Play.
void Tween::Rewind() {
    if (!core_ || core_->nested || !EnsureAlive(*core_)) return;
    if (core_->captured) Render(*core_, 0);
    core_->complete = false;
    core_->delayElapsed = 0;
    core_->playing = false;
}

void Tween::Complete() {
    if (!core_ || core_->nested || !EnsureAlive(*core_)) return;
    TweenCore& c = *core_;
    // An endless tween has no end to go to, so the call does nothing.
    if (!std::isfinite(FullDuration(c))) return;
    Startup(c);
    Render(c, FullDuration(c));
    c.playing = false;
    if (c.autoKill) KillCore(c, false);
}

// The time counts across loops and leaves out the delay, which is marked as spent. With loops of 2
// seconds, 3 lands halfway through the second.
void Tween::Goto(float seconds, bool andPlay) {
    if (!core_ || core_->nested || !EnsureAlive(*core_)) return;
    Startup(*core_);
    core_->delayElapsed = core_->delay;
    Render(*core_, std::max(0.0f, seconds));
    core_->playing = andPlay && !core_->complete;
}

void Tween::PlayForward() {
    if (!core_ || core_->nested || !EnsureAlive(*core_)) return;
    core_->backwards = false;
    if (!core_->complete) core_->playing = true;
}

void Tween::PlayBackwards() {
    if (!core_ || core_->nested || !EnsureAlive(*core_)) return;
    core_->backwards = true;
    // At 0 there is nothing to undo. A finished tween can only be reversed if automatic killing
    // was off, as a killed one is refused above.
    if (core_->elapsed > 0) core_->playing = true;
}

bool Tween::IsActive() const { return core_ && !core_->killed && TargetsAlive(*core_); }
bool Tween::IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
// Still answers after the tween was killed, because the handle keeps the core.
bool Tween::IsComplete() const { return core_ && core_->complete; }
bool Tween::IsBackwards() const { return core_ && core_->backwards; }

float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    if (!includeLoops) return core_->duration;
    double full = FullDuration(*core_);
    // Endless is reported as -1, which ElapsedPercentage relies on.
    return std::isfinite(full) ? static_cast<float>(full) : -1.0f;
}

float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    if (includeLoops || core_->duration <= 0) return static_cast<float>(core_->elapsed);
    double inLoop = std::fmod(core_->elapsed, static_cast<double>(core_->duration));
    // At the end fmod gives 0, for example for 6 seconds in loops of 2, so a complete tween
    // reports its full loop instead.
    if (core_->complete) inLoop = core_->duration;
    return static_cast<float>(inLoop);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    float d = includeLoops ? Duration(true) : Duration(false);
    // Avoids dividing by zero: an endless tween reports 0 and one without length reports 1.
    if (d <= 0) return d < 0 ? 0.0f : 1.0f;
    return Mathf::Clamp01(Elapsed(includeLoops) / d);
}

int Tween::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

const std::string& Tween::id() const {
    // Gives handles without a core something lasting to return a reference to.
    static const std::string kNone;
    return core_ ? core_->id : kNone;
}

// ---- all tweens ----

int Tween::Kill(const Object* target, bool complete) { return Manager().KillTarget(target, complete); }

int Tween::KillById(const std::string& id, bool complete) {
    int n = 0;
    // Walks a copy, because OnKill may start tweens and so grow the manager's list. The killed
    // ones are dropped at the end of the next Update.
    for (const auto& c : std::vector<std::shared_ptr<TweenCore>>(Manager().tweens()))
        if (!c->killed && !c->nested && c->id == id) {
            KillCore(*c, complete);
            ++n;
        }
    return n;
}

int Tween::KillAll(bool complete) {
    int n = 0;
    for (const auto& c : std::vector<std::shared_ptr<TweenCore>>(Manager().tweens()))
        if (!c->killed && !c->nested) {
            // Children of a sequence are passed over; they stop because nothing moves them any
            // more.
            KillCore(*c, complete);
            ++n;
        }
    return n;
}

int Tween::PauseAll() {
    int n = 0;
    for (const auto& c : Manager().tweens())
        if (!c->killed && !c->nested && c->playing) {
            Tween(c).Pause();
            ++n;
        }
    return n;
}

int Tween::PlayAll() {
    int n = 0;
    // Finished tweens are left alone, so this resumes paused ones without replaying others.
    for (const auto& c : Manager().tweens())
        if (!c->killed && !c->nested && !c->playing && !c->complete) {
            Tween(c).Play();
            ++n;
        }
    return n;
}

bool Tween::IsTweening(const Object* target) {
    // Only playing top-level tweens count: a paused one, or one inside a sequence, is not found.
    for (const auto& c : Manager().tweens())
        if (!c->killed && !c->nested && c->hasTarget && c->targetPtr == target && c->playing && TargetsAlive(*c)) return true;
    return false;
}

int Tween::TotalPlayingTweens() {
    int n = 0;
    for (const auto& c : Manager().tweens()) n += !c->killed && !c->nested && c->playing ? 1 : 0;
    return n;
}

// ---- sequences ----

Sequence Sequence::Create() {
    auto c = std::make_shared<TweenCore>();
    c->isSequence = true;
    // Linear keeps the timeline at its real speed; the general default would speed up its
    // beginning.
    c->ease = Ease::Linear;
    Manager().Add(c);
    return Sequence(c);
}

namespace {

// Takes `t` out of the manager's hands for a sequence; false if it cannot join one.
bool Adopt(TweenCore& seq, const std::shared_ptr<TweenCore>& child) {
    // A tween that has started already has its own progress, which would not match a timeline
    // starting at 0.
    if (!child || child.get() == &seq || child->killed || child->nested || child->started) return false;
    // Hands the tween over: the manager now skips it and drops it on its next pass, while the
    // sequence's item keeps it alive.
    child->nested = true;
    child->playing = true;
    if (child->loops < 0) child->loops = 1;  // endless loops cannot sit on a timeline
    return true;
}

// Room taken on the timeline: a delay of 0.5 and two loops of 1 second make 2.5.
double ChildSpan(const TweenCore& child) { return child.delay + FullDuration(child); }

void Place(TweenCore& seq, const std::shared_ptr<TweenCore>& child, double at) {
    TweenCore::Item item;
    item.tween = child;
    item.start = at + child->delay;  // a nested tween's delay moves it along the timeline
    seq.items.push_back(item);
    // SeqMove relies on start order. The stable sort keeps items with equal starts in the order
    // they were added.
    std::stable_sort(seq.items.begin(), seq.items.end(),
                     [](const TweenCore::Item& a, const TweenCore::Item& b) { return a.start < b.start; });
    // Only ever grows the length: in a sequence of 3 seconds, a child of 2.5 placed at 2 makes it
    // 4.5.
    seq.duration = std::max(seq.duration, static_cast<float>(at + ChildSpan(*child)));
}

}  // namespace

Sequence& Sequence::Append(Tween t) {
    // The order of the tests matters: Adopt marks the tween as nested, so a sequence that is
    // already running must refuse before it. The other placing methods do the same.
    if (!core_ || core_->captured || !Adopt(*core_, t.core_)) return *this;
    double at = core_->duration;
    core_->lastAppendStart = at;
    Place(*core_, t.core_, at);
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    if (!core_ || core_->captured || !Adopt(*core_, t.core_)) return *this;
    // Leaves lastAppendStart alone, so several joins in a row all start together.
    Place(*core_, t.core_, core_->lastAppendStart);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween t) {
    if (!core_ || core_->captured || !Adopt(*core_, t.core_)) return *this;
    // Makes the inserted tween the one that a following Join lines up with.
    core_->lastAppendStart = std::max(0.0f, at);
    Place(*core_, t.core_, std::max(0.0f, at));
    return *this;
}

Sequence& Sequence::Prepend(Tween t) {
    if (!core_ || core_->captured || !Adopt(*core_, t.core_)) return *this;
    double shift = ChildSpan(*t.core_);
    // Shifted before Place adds the new child, which must stay at 0. With a span of 1, items at 0
    // and 2 move to 1 and 3.
    for (auto& item : core_->items) item.start += shift;
    core_->duration += static_cast<float>(shift);
    core_->lastAppendStart = 0;
    Place(*core_, t.core_, 0);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (core_ && !core_->captured) {
        // A gap is only added length, with no item of its own. A Join after it starts where the
        // gap begins.
        core_->lastAppendStart = core_->duration;
        core_->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (core_ && !core_->captured) {
        float s = std::max(0.0f, seconds);
        // The gap comes from moving the items later; negative intervals count as 0.
        for (auto& item : core_->items) item.start += s;
        core_->duration += s;
    }
    return *this;
}

// A callback takes no time, so the next Append starts at the same moment.
Sequence& Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(core_ ? core_->duration : 0, std::move(fn)); }

Sequence& Sequence::JoinCallback(std::function<void()> fn) {
    return InsertCallback(core_ ? static_cast<float>(core_->lastAppendStart) : 0, std::move(fn));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (!core_ || core_->captured) return *this;
    TweenCore::Item item;
    item.start = std::max(0.0f, at);
    item.callback = std::move(fn);
    core_->lastAppendStart = item.start;
    core_->items.push_back(std::move(item));
    std::stable_sort(core_->items.begin(), core_->items.end(),
                     [](const TweenCore::Item& a, const TweenCore::Item& b) { return a.start < b.start; });
    // Stretches the timeline as far as the callback, which would otherwise lie beyond the end and
    // not be reached.
    core_->duration = std::max(core_->duration, at);
    return *this;
}

// ---- manager ----

TweenManager::TweenManager() {
    Engine& e = Engine::Current();
    Engine* engine = &e;
    // The closure reads the frame times when it runs, not when it is made. Both clocks are passed
    // on because each tween picks its own.
    systemId_ = e.AddSystem(FramePhase::PostLateUpdate, [this, engine] {
        Update(engine->time.deltaTime, engine->time.unscaledDeltaTime);
    });
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Get() { return Engine::Current().Global<TweenManager>(); }

// During a pass new tweens wait in added_, so a callback that makes one does not change the list
// being walked; it first moves on the next pass.
void TweenManager::Add(std::shared_ptr<TweenCore> core) {
    (updating_ ? added_ : tweens_).push_back(std::move(core));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    updating_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        std::shared_ptr<TweenCore> c = tweens_[i];  // kept alive while its callbacks run
        if (c->killed || c->nested) continue;
        UpdateCore(*c, c->realTime ? unscaledDeltaTime : deltaTime);
    }
    updating_ = false;
    // Removal waits until the walk is over, so indices stay valid however many tweens the
    // callbacks kill.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& c) { return c->killed || c->nested; });
    for (auto& c : added_) tweens_.push_back(std::move(c));
    added_.clear();
}

size_t TweenManager::activeCount() const {
    size_t n = 0;
    for (const auto& c : tweens_) n += !c->killed && !c->nested && TargetsAlive(*c) ? 1 : 0;
    // Tweens made by callbacks in the current pass are counted too.
    for (const auto& c : added_) n += !c->killed && !c->nested ? 1 : 0;
    return n;
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // A copy of both lists, so OnKill can add tweens freely and ones made earlier in the same pass
    // are found as well.
    std::vector<std::shared_ptr<TweenCore>> all(tweens_);
    all.insert(all.end(), added_.begin(), added_.end());
    // The address alone is not enough: a new object may sit where a dead target was, so
    // TargetsAlive has to agree.
    for (const auto& c : all)
        if (!c->killed && !c->nested && c->hasTarget && c->targetPtr == target && TargetsAlive(*c)) {
            KillCore(*c, complete);
            ++n;
        }
    return n;
}

}  // namespace tl
