#pragma once
// Calls from the equipment component into screens that live outside the fishing library: the
// fishing screen's equipment buttons, the equipment screen, the panel manager and the in-game advert.
// The scene builder wires them; an unwired hook reads as "nothing there". One set per engine.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tl {
struct Sprite;
}

struct EquipmentHooks {
    // An item of `itemType` was put on: the equipment buttons re-check whether Float and Hook can be
    // pressed (when `refreshInteractable`), and the button of that type shows `icon`.
    std::function<void(std::string_view itemType, bool refreshInteractable, const std::string& icon)> tackleChanged;
    std::function<bool()> downPanelView;                 // the equipment screen's bottom panel is open
    std::function<std::string()> currentItemTypeInInfoPanel;
    std::function<int()> currentItemIdInInfoPanel;
    std::function<void()> downPanelClose;
    std::function<void()> restartAnimPanel;
    std::function<void(std::string_view panel)> showPanel;  // "PausePanel", "SidebarPanel", "SettingPanel"
    std::function<void(std::string_view panel)> hidePanel;
    std::function<void()> adInGame;

    static EquipmentHooks& Current();
};
