#pragma once
// Small builders for interface tests: a canvas at screen scale, coloured rectangles, buttons and sliders.

#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "tests/support/TestWorld.h"

namespace tl::testing {

// A root canvas with no scaler: canvas units are screen pixels.
inline Canvas* PixelCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

// A rectangle anchored at its parent's bottom-left corner, pivot at its own bottom-left.
inline RectTransform* PlaceRect(RectTransform* rt, Rect r) {
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetAnchoredPosition({r.x, r.y});
    return rt;
}

inline Image* MakeImage(const std::string& name, Transform* parent, Rect r, Color c = Color::white()) {
    RectTransform* rt = ui::CreateRect(name, parent);
    PlaceRect(rt, r);
    Image* img = rt->gameObject()->AddComponent<Image>();
    img->color = c;
    return img;
}

inline Button* MakeButton(const std::string& name, Transform* parent, Rect r, int* clicks = nullptr) {
    Image* img = MakeImage(name, parent, r);
    Button* b = img->gameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
}

// A horizontal slider: background rectangle `r`, a fill area and a handle area inside it.
inline Slider* MakeSlider(const std::string& name, Transform* parent, Rect r) {
    Image* bg = MakeImage(name, parent, r, Color::gray());
    GameObject* go = bg->gameObject();
    RectTransform* fillArea = ui::CreateRect("Fill Area", go->transform());
    fillArea->StretchToParent();
    RectTransform* fill = ui::CreateRect("Fill", fillArea);
    fill->gameObject()->AddComponent<Image>()->color = Color::green();
    fill->SetSizeDelta({0, 0});
    RectTransform* handleArea = ui::CreateRect("Handle Slide Area", go->transform());
    handleArea->StretchToParent();
    RectTransform* handle = ui::CreateRect("Handle", handleArea);
    handle->gameObject()->AddComponent<Image>();
    handle->SetSizeDelta({20, 0});
    Slider* s = go->AddComponent<Slider>();
    s->SetFillRect(fill);
    s->SetHandleRect(handle);
    s->targetGraphic = handle->gameObject()->GetComponent<Image>();
    return s;
}

// Records the pointer events one object receives, in order, into a shared log.
class EventRecorder : public UIBehaviour,
                      public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
                      public IPointerUpHandler, public IPointerClickHandler, public IBeginDragHandler,
                      public IDragHandler, public IEndDragHandler, public IDropHandler {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<Vec2> dragPositions;
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("beginDrag"); }
    void OnDrag(PointerEventData& e) override {
        Add("drag");
        dragPositions.push_back(e.position);
    }
    void OnEndDrag(PointerEventData&) override { Add("endDrag"); }
    void OnDrop(PointerEventData& e) override {
        Add("drop<-" + (e.pointerDrag ? e.pointerDrag->name : std::string("?")));
    }

private:
    void Add(const std::string& what) {
        if (log) log->push_back(name() + ":" + what);
    }
};

}  // namespace tl::testing
