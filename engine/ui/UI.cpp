/*
 * Builds the starting objects of an interface: a bare object with a RectTransform, or a canvas
 * object given its RectTransform first, then Canvas and CanvasScaler.
 */
#include "engine/ui/UI.h"

namespace tl::ui {

RectTransform* CreateRect(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<RectTransform>();
}

Canvas* CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    go->AddComponent<CanvasScaler>();
    return c;
}

}  // namespace tl::ui
