#pragma once
// The desktop stand-in's rewarded-video placeholder on screen: a labelled full-screen cover with the
// seconds left and a Skip button, on its own canvas above everything, surviving scene loads.

#include <functional>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/publisher/DesktopPublisher.h"

namespace tl {

class GameObject;
class Text;
class Button;

class DesktopVideoOverlay final : public VideoPlaceholderView {
public:
    static constexpr const char* kTitle = "Rewarded video placeholder (desktop stand-in)";

    explicit DesktopVideoOverlay(std::function<void()> onSkip);
    ~DesktopVideoOverlay() override;

    void Show(std::string_view rewardTag, int secondsLeft) override;
    void SetSecondsLeft(int secondsLeft) override;
    void Hide() override;

    GameObject* root() const;
    Button* skipButton() const;
    std::string countdownText() const;

private:
    void Build();
    std::function<void()> onSkip_;
    Ref<GameObject> root_;
    Ref<Text> countdown_;
    Ref<Text> reward_;
    Ref<Button> skip_;
};

}  // namespace tl
