#pragma once
// Pointer events for the interface, in the familiar engine's manner. Every frame (PreUpdate) each pointer -
// the mouse (ids -1, -2, -3 for the left, right and middle buttons) or each touch finger (its fingerId) - is
// raycast against the graphics in draw order; the topmost one is hit. Events go to the nearest object up the
// hierarchy from the hit that handles them: enter/exit, down/up/click, begin drag/drag/end drag/drop, scroll.
// Touches are processed when there are any, the mouse otherwise.

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace tl {

class Graphic;

enum class EventId {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick,
    InitializePotentialDrag, BeginDrag, Drag, EndDrag, Drop, Scroll,
};

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vec2 screenPosition;
    int depth = 0;  // draw order: higher is on top
    bool isValid() const { return gameObject.get() != nullptr; }
};

struct PointerEventData {
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vec2 position;       // screen pixels
    Vec2 delta;          // since the last frame
    Vec2 pressPosition;
    Vec2 scrollDelta;
    Ref<GameObject> pointerEnter;     // the object the pointer is over (the raycast hit)
    Ref<GameObject> pointerPress;     // the object that took the press (down handler, else click handler)
    Ref<GameObject> rawPointerPress;  // the object hit by the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;      // the object being dragged (drag handler)
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;  // every object entered (the hit and its ancestors)
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    float clickTime = 0;  // real time of the last press
    int clickCount = 0;
    bool used = false;

    void Use() { used = true; }
    void Reset() { used = false; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
    GameObject* enterObject() const { return pointerEnter.get(); }
};

// Handler interfaces: components mix them in. HandlesEvent lets a component opt out of one at run time.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
    virtual bool HandlesEvent(EventId) const { return true; }
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrop(PointerEventData& e) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& e) = 0;
};

// Sending events to objects.
struct ExecuteEvents {
    // Calls the handler on every active, enabled component of `target` that has it; true if any did.
    static bool Execute(GameObject* target, PointerEventData& data, EventId id);
    // Sends to the nearest object from `root` upwards that handles the event; returns it (or null).
    static GameObject* ExecuteHierarchy(GameObject* root, PointerEventData& data, EventId id);
    // The nearest object from `root` upwards that handles the event.
    static GameObject* GetEventHandler(GameObject* root, EventId id);
    static bool CanHandleEvent(const GameObject* target, EventId id);
};

class EventSystem {
public:
    EventSystem();
    static EventSystem& current();  // the current engine's

    float pixelDragThreshold = 10.0f;  // screen pixels a press must move before a drag begins
    bool sendPointerEvents = true;

    // Whether the pointer is over an interface object (the mouse's left pointer by default).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object) { selected_ = object; }
    // Every graphic under the screen point, topmost first.
    void RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& out);
    const PointerEventData* GetPointerData(int pointerId) const;

    void Process();  // one frame of input; the interface system calls it in PreUpdate

private:
    PointerEventData& PointerData(int id, bool& created);
    void Raycast(PointerEventData& data);
    void ProcessMouse();
    void ProcessTouches();
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* currentOverGo);

    std::unordered_map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
    Vec2 lastMouse_{};
    bool mouseSeen_ = false;
    std::vector<int> seenTouches_;
    std::vector<int> scratchIds_;
};

// Per-object callbacks for each pointer event; only events with a callback set are taken, so an
// EventTrigger with no drag callback does not steal drags from a scroll view above it.
class EventTrigger : public UIBehaviour,
                     public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
                     public IPointerUpHandler, public IPointerClickHandler, public IInitializePotentialDragHandler,
                     public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IDropHandler,
                     public IScrollHandler {
public:
    using Callback = std::function<void(PointerEventData&)>;
    Callback onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick;
    Callback onInitializePotentialDrag, onBeginDrag, onDrag, onEndDrag, onDrop, onScroll;

    bool HandlesEvent(EventId id) const override;
    void OnPointerEnter(PointerEventData& e) override { Call(onPointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Call(onPointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Call(onPointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Call(onPointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Call(onPointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Call(onInitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Call(onBeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Call(onDrag, e); }
    void OnEndDrag(PointerEventData& e) override { Call(onEndDrag, e); }
    void OnDrop(PointerEventData& e) override { Call(onDrop, e); }
    void OnScroll(PointerEventData& e) override { Call(onScroll, e); }

private:
    static void Call(const Callback& cb, PointerEventData& e) {
        if (cb) cb(e);
    }
};

}  // namespace tl
