/*
 * Creates panels from templates, registers them by name and removes them after their hide
 * animation. Lookups go through Live, which drops entries whose panel was destroyed elsewhere, so
 * callers get a live panel or null.
 */
#include "ui/UIManager.h"

#include "engine/core/Resources.h"

struct UIManagerHolder {
    UIManager manager;
    bool made = false;
};

UIManager& UIManager::Instance() {
    auto& holder = tl::Engine::Current().Global<UIManagerHolder>();
    if (!holder.made) {
        // Set before Make, so a call to Instance from inside it does not start a second one; a
        // missing canvas template is not tried again either.
        holder.made = true;
        holder.manager.Make();
    }
    return holder.manager;
}

void UIManager::Make() {
    panelDic.clear();
    auto prefab = tl::Resources::LoadPrefab("UI/Canvas");
    if (!prefab) return;
    tl::GameObject* canvas = tl::Instantiate(*prefab);
    canvasTrans = canvas->transform();
    tl::Object::DontDestroyOnLoad(canvas);
}

BasePanel* UIManager::Live(const std::string& key) {
    auto it = panelDic.find(key);
    if (it == panelDic.end()) return nullptr;
    if (!it->second) {
        panelDic.erase(it);  // destroyed behind the manager's back
        return nullptr;
    }
    return it->second.get();
}

tl::GameObject* UIManager::MakeFromTemplate(const std::string& key) {
    auto prefab = tl::Resources::LoadPrefab("UI/" + key);
    if (!prefab) return nullptr;
    if (!canvasTrans) {
        tl::Debug::LogError("no interface canvas for panel " + key);
        return nullptr;
    }
    return tl::Instantiate(*prefab, canvasTrans.get());
}

void UIManager::HideByName(const std::string& key) {
    BasePanel* panel = Live(key);
    if (!panel) return;
    tl::Ref<BasePanel> ref(panel);
    panel->HidePanel([this, key, ref] {
        tl::Debug::Log("删除面板");
        if (ref) tl::Object::Destroy(ref->gameObject());
        auto it = panelDic.find(key);
        // A new panel may have taken the key by now; its entry must stay.
        if (it != panelDic.end() && (it->second == ref || !it->second)) panelDic.erase(it);
    });
}
