#pragma once
// The privacy gate, first scene of the app: it opens the start scene (build index 1) at once; its
// consent view stores the player's agreement, hands an exit to the service or asks it to show the policy.

#include "engine/core/Component.h"

namespace tl {
class Button;
class CanvasScaler;
class GameObject;
class Transform;
}  // namespace tl

class JPrivacyPolicy : public tl::Component {
public:
    static constexpr const char* kConsentKey = "Agree to the privacy policy";  // plain store, text
    static constexpr const char* kAgreed = "Agreed";
    static constexpr int kStartScene = 1;

    tl::Ref<tl::GameObject> consentView;
    tl::Ref<tl::CanvasScaler> scaler;
    tl::Ref<tl::Button> agreeBtn, exitBtn, policyBtn;

    // The gate with its default consent view on its own canvas (what the first scene holds).
    static JPrivacyPolicy* Create(tl::Transform* parent = nullptr);

    void Start() override;
    void OnAgree();
    void OnExit();
    void OnPolicy();
};
