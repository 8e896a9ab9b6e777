#pragma once
// The registry of the game's panels: one live panel per type, made from the template "UI/" + type name
// under the interface canvas (the template "UI/Canvas"), which survives every scene load.

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "ui/BasePanel.h"

class UIManager {
public:
    // The manager of the running game, made on first use.
    static UIManager& Instance();

    tl::Ref<tl::Transform> canvasTrans;
    std::map<std::string, tl::Ref<BasePanel>> panelDic;

    // The panel of type T, made and shown if it is not live; a live one is returned as it is.
    template <class T>
    T* ShowPanel() {
        const std::string key(T::kPanelName);
        if (BasePanel* live = Live(key)) return static_cast<T*>(live);
        tl::GameObject* copy = MakeFromTemplate(key);
        if (!copy) return nullptr;
        T* panel = copy->GetComponent<T>();
        if (!panel) {
            tl::Debug::LogError("template \"UI/" + key + "\" carries no " + key + " component");
            tl::Object::Destroy(copy);
            return nullptr;
        }
        panelDic[key] = panel;
        panel->ShowPanel();
        return panel;
    }

    // Starts hiding the panel of type T; when its animation ends it is destroyed and unregistered.
    template <class T>
    void HidePanel() {
        HideByName(std::string(T::kPanelName));
    }

    // The live panel of type T, or null.
    template <class T>
    T* GetPanel() {
        return static_cast<T*>(Live(std::string(T::kPanelName)));
    }

    void HideByName(const std::string& key);
    BasePanel* Live(const std::string& key);

private:
    friend struct UIManagerHolder;
    void Make();
    tl::GameObject* MakeFromTemplate(const std::string& key);
};
