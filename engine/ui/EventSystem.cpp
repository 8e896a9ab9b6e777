/*
 * Turns the frame's touch or mouse input into pointer events on UI objects. Process collects the
 * raycast targets once, then for a pointer finds the object under it, handles press and release,
 * and updates hover and drag from the same PointerEventData. That data lives in pointers_ between
 * frames, because clicks, drags and hover depend on what happened earlier. ExecuteEvents delivers
 * an event to one object's components, or climbs the parents until an object handles it. Handlers
 * run in the middle of these steps and may change the hierarchy, so the code works on snapshots
 * and Ref handles.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace tl {

namespace {

template <class I>
bool Call(Component* c, PointerEventData& e, EventId id, void (I::*method)(PointerEventData&)) {
    // The cast finds out whether the component implements the interface. HandlesEvent then lets an
    // implementer decline, which counts as unhandled and lets the event climb to the parent.
    auto* h = dynamic_cast<I*>(c);
    if (!h || !h->HandlesEvent(id)) return false;
    (h->*method)(e);
    return true;
}

// Returns whether a handler ran. A new EventId needs a case here and in Handles, or it is reported
// as unhandled.
bool Dispatch(Component* c, PointerEventData& e, EventId id) {
    switch (id) {
        case EventId::PointerEnter: return Call<IPointerEnterHandler>(c, e, id, &IPointerEnterHandler::OnPointerEnter);
        case EventId::PointerExit: return Call<IPointerExitHandler>(c, e, id, &IPointerExitHandler::OnPointerExit);
        case EventId::PointerDown: return Call<IPointerDownHandler>(c, e, id, &IPointerDownHandler::OnPointerDown);
        case EventId::PointerUp: return Call<IPointerUpHandler>(c, e, id, &IPointerUpHandler::OnPointerUp);
        case EventId::PointerClick: return Call<IPointerClickHandler>(c, e, id, &IPointerClickHandler::OnPointerClick);
        case EventId::InitializePotentialDrag:
            return Call<IInitializePotentialDragHandler>(c, e, id, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
        case EventId::BeginDrag: return Call<IBeginDragHandler>(c, e, id, &IBeginDragHandler::OnBeginDrag);
        case EventId::Drag: return Call<IDragHandler>(c, e, id, &IDragHandler::OnDrag);
        case EventId::EndDrag: return Call<IEndDragHandler>(c, e, id, &IEndDragHandler::OnEndDrag);
        case EventId::Drop: return Call<IDropHandler>(c, e, id, &IDropHandler::OnDrop);
        case EventId::Scroll: return Call<IScrollHandler>(c, e, id, &IScrollHandler::OnScroll);
    }
    return false;
}

template <class I>
bool Has(const Component* c, EventId id) {
    auto* h = dynamic_cast<const I*>(c);
    return h && h->HandlesEvent(id);
}

// Answers the same question as Dispatch without running a handler, so it can be used for filtering
// and searching.
bool Handles(const Component* c, EventId id) {
    switch (id) {
        case EventId::PointerEnter: return Has<IPointerEnterHandler>(c, id);
        case EventId::PointerExit: return Has<IPointerExitHandler>(c, id);
        case EventId::PointerDown: return Has<IPointerDownHandler>(c, id);
        case EventId::PointerUp: return Has<IPointerUpHandler>(c, id);
        case EventId::PointerClick: return Has<IPointerClickHandler>(c, id);
        case EventId::InitializePotentialDrag: return Has<IInitializePotentialDragHandler>(c, id);
        case EventId::BeginDrag: return Has<IBeginDragHandler>(c, id);
        case EventId::Drag: return Has<IDragHandler>(c, id);
        case EventId::EndDrag: return Has<IEndDragHandler>(c, id);
        case EventId::Drop: return Has<IDropHandler>(c, id);
        case EventId::Scroll: return Has<IScrollHandler>(c, id);
    }
    return false;
}

// Finds the nearest shared ancestor, counting an object as its own ancestor: for a parent and its
// child the result is the parent. Null when either is null or they sit in separate hierarchies.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t1 = a->transform(); t1; t1 = t1->parent())
        for (Transform* t2 = b->transform(); t2; t2 = t2->parent())
            if (t1 == t2) return t1->gameObject();
    return nullptr;
}

void SetPointerPress(PointerEventData& d, GameObject* go) {
    // Leaving early keeps lastPress intact when a release clears a press that is already null, as
    // after a drag that cancelled the press.
    if (d.pointerPress.get() == go) return;
    d.lastPress = d.pointerPress;
    d.pointerPress = go;
}

}  // namespace

// ---- ExecuteEvents ----

bool ExecuteEvents::Execute(GameObject* target, PointerEventData& data, EventId id) {
    if (!target) return false;
    // Handlers may add or remove components: walk a snapshot.
    thread_local std::vector<std::vector<Ref<Component>>> pool;
    // Handlers may call Execute again, so nested calls use separate slots of the pool: the outer
    // call fills slot 0, and one made from its handler fills slot 1. Reusing the slots saves
    // allocating a list per event.
    thread_local size_t depth = 0;
    if (pool.size() <= depth) pool.resize(depth + 1);
    std::vector<Ref<Component>>& comps = pool[depth];
    comps.clear();
    for (const auto& c : target->components())
        if (Handles(c.get(), id)) comps.emplace_back(c.get());
    ++depth;
    bool any = false;
    // Looks the slot up again on each pass, because a nested call may resize the pool and leave
    // the comps reference dangling.
    for (size_t i = 0; i < pool[depth - 1].size(); ++i) {
        Component* c = pool[depth - 1][i].get();
        // Checked at call time, since an earlier handler may have removed or disabled this
        // component after the snapshot was taken.
        if (!c || !c->isActiveAndEnabled()) continue;
        any = Dispatch(c, data, id) || any;
    }
    --depth;
    // Drops the references now but keeps the vector's capacity for the next call at this depth.
    pool[depth].clear();
    return any;
}

bool ExecuteEvents::CanHandleEvent(const GameObject* target, EventId id) {
    if (!target) return false;
    for (const auto& c : target->components())
        if (c->isActiveAndEnabled() && Handles(c.get(), id)) return true;
    return false;
}

// Finds the nearest object, from root upwards, with an active handler for the event, without
// sending it.
GameObject* ExecuteEvents::GetEventHandler(GameObject* root, EventId id) {
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
        if (CanHandleEvent(t->gameObject(), id)) return t->gameObject();
    return nullptr;
}

// Sends the event while climbing and stops at the first object where a handler ran, returning that
// object. Parents above it do not receive the event.
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, PointerEventData& data, EventId id) {
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (Execute(go, data, id)) return go;
    }
    return nullptr;
}

// ---- EventSystem ----

EventSystem::EventSystem() = default;

EventSystem& EventSystem::current() { return Engine::Current().Global<EventSystem>(); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerEnter.get() != nullptr;
}

// Null for an id with no entry. A touch entry is erased when its finger lifts, so don't keep the
// pointer across frames.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

PointerEventData& EventSystem::PointerData(int id, bool& created) {
    auto it = pointers_.find(id);
    created = it == pointers_.end();
    if (created) {
        it = pointers_.emplace(id, PointerEventData{}).first;
        it->second.pointerId = id;
    }
    return it->second;
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    const auto& targets = UISystem::Get().CollectTargets();
    // Goes through the targets from last to first, so the later ones come first in the results.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (it->clipped && !it->clip.Contains(screen)) continue;
        if (!it->graphic->isActiveAndEnabled()) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(it->graphic->rectTransform(), screen)) continue;
        out.push_back({it->object, it->graphic, screen, it->depth});
    }
}

void EventSystem::Raycast(PointerEventData& data) {
    data.pointerCurrentRaycast = {};
    // Reuses the list gathered in Process rather than rebuilding it for each pointer.
    const auto& targets = UISystem::Get().Targets();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (it->clipped && !it->clip.Contains(data.position)) continue;
        // Tested again here because handlers run for an earlier pointer in the same frame may have
        // switched the graphic off.
        if (!it->graphic->isActiveAndEnabled() || !it->graphic->raycastTarget) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(it->graphic->rectTransform(), data.position)) continue;
        data.pointerCurrentRaycast = {it->object, it->graphic, data.position, it->depth};
        return;
    }
}

void EventSystem::Process() {
    if (!sendPointerEvents) return;
    UISystem::Get().CollectTargets();
    const InputState& in = Engine::Current().input;
    // Touches take precedence over the mouse. Remembered fingers keep the touch path running after
    // the last touch is gone, so that a finger that vanished still gets its release.
    if (in.touchCount() > 0 || !seenTouches_.empty()) ProcessTouches();
    else ProcessMouse();
}

void EventSystem::ProcessTouches() {
    const InputState& in = Engine::Current().input;
    // Fingers that vanished without an end phase are released where they were last seen.
    scratchIds_.clear();
    for (int id : seenTouches_) {
        bool present = false;
        for (const Touch& t : in.touches()) present = present || t.fingerId == id;
        if (!present) scratchIds_.push_back(id);
    }
    // The ids were gathered first because this loop erases from seenTouches_, which would upset a
    // loop over that same list.
    for (int id : scratchIds_) {
        auto it = pointers_.find(id);
        if (it != pointers_.end()) {
            Raycast(it->second);
            ProcessPress(it->second, false, true, true);
            pointers_.erase(id);
        }
        std::erase(seenTouches_, id);
    }
    for (const Touch& t : in.touches()) {  // handlers cannot change the input, so no copy
        bool created;
        PointerEventData& data = PointerData(t.fingerId, created);
        data.Reset();
        // A finger first noticed in a later phase still counts as pressed, so it gets its press
        // before moves or a release.
        bool pressed = t.phase == TouchPhase::Began || created;
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // Must be computed before position is overwritten, as it needs last frame's value. A new
        // press starts with no movement.
        data.delta = created || pressed ? Vec2{} : t.position - data.position;
        data.position = t.position;
        data.button = PointerEventData::InputButton::Left;
        data.scrollDelta = {};
        if (created) seenTouches_.push_back(t.fingerId);
        Raycast(data);
        ProcessPress(data, pressed, released, true);
        if (!released) {
            ProcessMove(data);
            ProcessDrag(data);
        } else {
            // Forgets the finger entirely, so a later touch with the same id starts fresh. The
            // data reference is invalid after this.
            pointers_.erase(t.fingerId);
            std::erase(seenTouches_, t.fingerId);
        }
    }
}

void EventSystem::ProcessMouse() {
    const InputState& in = Engine::Current().input;
    Vec2 pos{in.mousePosition().x, in.mousePosition().y};
    // Once the mouse has been seen, this test is skipped, so a later return to position (0, 0) is
    // still processed.
    if (!mouseSeen_) {
        // No mouse on a touch-only device: nothing to do until the mouse shows itself.
        bool any = !(pos == Vec2{}) || in.GetMouseButton(0) || in.GetMouseButtonDown(0) || in.GetMouseButtonUp(0) ||
                   in.GetMouseButtonDown(1) || in.GetMouseButtonDown(2) || !(in.mouseScrollDelta() == Vec2{});
        if (!any) return;
        mouseSeen_ = true;
        lastMouse_ = pos;
    }
    bool created;
    // The left button uses id -1, and buttons 1 and 2 use -2 and -3 below. This reference stays in
    // use while those entries are added, so pointers_ must be a container that keeps references
    // valid on insertion.
    PointerEventData& left = PointerData(-1, created);
    left.Reset();
    left.delta = created ? Vec2{} : pos - left.position;
    left.position = pos;
    left.scrollDelta = in.mouseScrollDelta();
    left.button = PointerEventData::InputButton::Left;
    Raycast(left);
    lastMouse_ = pos;

    ProcessPress(left, in.GetMouseButtonDown(0), in.GetMouseButtonUp(0), false);
    ProcessMove(left);
    ProcessDrag(left);
    for (int b = 1; b <= 2; ++b) {
        PointerEventData& d = PointerData(-1 - b, created);
        d.Reset();
        d.position = left.position;
        d.delta = left.delta;
        d.scrollDelta = {};
        d.button = static_cast<PointerEventData::InputButton>(b);
        d.pointerCurrentRaycast = left.pointerCurrentRaycast;
        // Sharing the left button's hover target keeps a right or middle release from sending a
        // second round of exit and enter events.
        d.pointerEnter = left.pointerEnter;
        ProcessPress(d, in.GetMouseButtonDown(b), in.GetMouseButtonUp(b), false);
        ProcessDrag(d);
    }
    if (left.IsScrolling()) {
        GameObject* handler = ExecuteEvents::GetEventHandler(left.pointerCurrentRaycast.gameObject.get(), EventId::Scroll);
        ExecuteEvents::ExecuteHierarchy(handler, left, EventId::Scroll);
    }
}

// Looks for the nearest active Selectable at or above the pressed object and clears the selection
// if it is a different one. Pressing empty space clears it too. Selecting the new object is not
// done here.
void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo) {
    GameObject* selectable = nullptr;
    for (Transform* t = currentOverGo ? currentOverGo->transform() : nullptr; t && !selectable; t = t->parent())
        if (auto* s = t->gameObject()->GetComponent<Selectable>(); s && s->isActiveAndEnabled()) selectable = t->gameObject();
    if (selectable != selected_.get()) selected_ = nullptr;
}

void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch) {
    GameObject* currentOverGo = data.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = {};
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        DeselectIfSelectionChanged(currentOverGo);
        // A finger has no hover before it lands, so the enter events are sent here to arrive ahead
        // of PointerDown.
        if (touch && data.pointerEnter.get() != currentOverGo) HandlePointerExitAndEnter(data, currentOverGo);
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(currentOverGo, data, EventId::PointerDown);
        // Without a PointerDown handler, the nearest click handler becomes the pressed object, so
        // something that handles clicks alone can still be clicked.
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler(currentOverGo, EventId::PointerClick);
        float now = static_cast<float>(Engine::Current().time.unscaledTime);
        // Compared before SetPointerPress overwrites lastPress. Presses on one object at 1.0 s,
        // 1.2 s and 1.6 s count 1, 2 and 1, as the last gap is 0.4 s. Unscaled time keeps this
        // working while the game is paused.
        if (newPressed && newPressed == data.lastPress.get()) data.clickCount = now - data.clickTime < 0.3f ? data.clickCount + 1 : 1;
        else data.clickCount = 1;
        SetPointerPress(data, newPressed);
        data.rawPointerPress = currentOverGo;
        data.clickTime = now;
        data.pointerDrag = ExecuteEvents::GetEventHandler(currentOverGo, EventId::Drag);
        if (data.pointerDrag) ExecuteEvents::Execute(data.pointerDrag.get(), data, EventId::InitializePotentialDrag);
    }
    if (released) {
        ExecuteEvents::Execute(data.pointerPress.get(), data, EventId::PointerUp);
        GameObject* upHandler = ExecuteEvents::GetEventHandler(currentOverGo, EventId::PointerClick);
        // A click needs the release to resolve to the object that took the press. If a child took
        // PointerDown but its parent holds the click handler, the two differ and no click is sent.
        if (data.pointerPress && data.pointerPress.get() == upHandler && data.eligibleForClick)
            ExecuteEvents::Execute(data.pointerPress.get(), data, EventId::PointerClick);
        else if (data.pointerDrag && data.dragging)
            ExecuteEvents::ExecuteHierarchy(currentOverGo, data, EventId::Drop);
        data.eligibleForClick = false;
        SetPointerPress(data, nullptr);
        data.rawPointerPress = nullptr;
        // Runs after Drop, so the object under the pointer hears of the drop before the dragged
        // one hears that the drag ended.
        if (data.pointerDrag && data.dragging) ExecuteEvents::Execute(data.pointerDrag.get(), data, EventId::EndDrag);
        data.dragging = false;
        data.pointerDrag = nullptr;
        if (touch) {
            // A lifted finger hovers over nothing, so whatever it had entered gets its exit.
            HandlePointerExitAndEnter(data, nullptr);
        } else if (currentOverGo != data.pointerEnter.get()) {
            HandlePointerExitAndEnter(data, nullptr);
            HandlePointerExitAndEnter(data, currentOverGo);
        }
    }
}

void EventSystem::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    if (!data.dragging) {
        // Measures the whole distance from the press point rather than this frame's step, so slow
        // drags add up. Squares avoid a root: with a threshold of 10, an offset of (6, 8) gives 36
        // + 64 = 100 and starts the drag.
        bool start = !data.useDragThreshold ||
                     (data.pressPosition - data.position).sqrMagnitude() >= pixelDragThreshold * pixelDragThreshold;
        if (start) {
            ExecuteEvents::Execute(data.pointerDrag.get(), data, EventId::BeginDrag);
            data.dragging = true;
        }
    }
    if (data.dragging) {
        // When the drag belongs to another object, such as a parent of the pressed one, the
        // pressed object gets its PointerUp now and loses its click. If both are the same object,
        // the click stays possible.
        if (data.pointerPress.get() != data.pointerDrag.get()) {
            ExecuteEvents::Execute(data.pointerPress.get(), data, EventId::PointerUp);
            data.eligibleForClick = false;
            SetPointerPress(data, nullptr);
            data.rawPointerPress = nullptr;
        }
        ExecuteEvents::Execute(data.pointerDrag.get(), data, EventId::Drag);
    }
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    if (!newEnter || !data.pointerEnter) {
        // Copied because exit handlers may change the hovered list during the loop. This path also
        // runs when the entered object has been destroyed, so its surviving ancestors still get
        // their exit.
        const auto hovered = data.hovered;
        for (const auto& h : hovered) ExecuteEvents::Execute(h.get(), data, EventId::PointerExit);
        data.hovered.clear();
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.get() == newEnter) return;
    // Objects at or above the common root stay hovered and get no events. Moving from one button
    // to its sibling sends exit to the first and enter to the second, and leaves their shared
    // panel alone.
    GameObject* commonRoot = FindCommonRoot(data.pointerEnter.get(), newEnter);
    if (GameObject* old = data.pointerEnter.get()) {
        for (Transform* t = old->transform(); t; t = t->parent()) {
            if (commonRoot && commonRoot->transform() == t) break;
            GameObject* go = t->gameObject();
            ExecuteEvents::Execute(go, data, EventId::PointerExit);
            // Also drops entries whose object has been destroyed in the meantime.
            std::erase_if(data.hovered, [go](const Ref<GameObject>& h) { return h.get() == go || !h; });
        }
    }
    data.pointerEnter = newEnter;
    Ref<GameObject> target(newEnter);
    for (Transform* t = newEnter->transform(); t && t->gameObject() != commonRoot; t = t->parent()) {
        GameObject* go = t->gameObject();
        ExecuteEvents::Execute(go, data, EventId::PointerEnter);
        data.hovered.emplace_back(go);
        // Stops climbing if an enter handler destroyed the object being entered, since the parent
        // chain can no longer be relied on.
        if (!target) break;
    }
}

// ---- EventTrigger ----

bool EventTrigger::HandlesEvent(EventId id) const {
    switch (id) {
        case EventId::PointerEnter: return static_cast<bool>(onPointerEnter);
        case EventId::PointerExit: return static_cast<bool>(onPointerExit);
        case EventId::PointerDown: return static_cast<bool>(onPointerDown);
        case EventId::PointerUp: return static_cast<bool>(onPointerUp);
        case EventId::PointerClick: return static_cast<bool>(onPointerClick);
        case EventId::InitializePotentialDrag: return static_cast<bool>(onInitializePotentialDrag);
        case EventId::BeginDrag: return static_cast<bool>(onBeginDrag);
        case EventId::Drag: return static_cast<bool>(onDrag);
        case EventId::EndDrag: return static_cast<bool>(onEndDrag);
        case EventId::Drop: return static_cast<bool>(onDrop);
        case EventId::Scroll: return static_cast<bool>(onScroll);
    }
    return false;
}

}  // namespace tl
