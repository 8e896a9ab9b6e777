#pragma once
// The start scene's loading bar: fills in ten real-time steps of 0.1 s, then opens the hub.

#include <string_view>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "ui/BasePanel.h"

namespace tl {
class Slider;
}

class StartPanel : public BasePanel {
public:
    static constexpr std::string_view kPanelName = "StartPanel";

    tl::Ref<tl::Slider> slider;  // the loading bar, 0 to 1
    float speed = 0.1f;

    void Init() override;
    void ShowPanel() override;  // only activates it: no pop animation

private:
    tl::Task Loading();
};

// The start scene's driver: at its first frame game time runs and the start panel is shown.
class StartScene : public tl::Component {
public:
    void Start() override;
};
