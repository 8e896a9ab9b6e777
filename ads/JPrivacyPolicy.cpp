/*
 * Builds the consent screen in code and wires its three buttons. Create makes the widgets and
 * hands their references to the component; Start later configures the scaler, attaches the click
 * handlers and loads the start scene. Agreeing writes the consent text to the preferences and
 * loads that same scene, while exit and policy are passed on to AdShow.
 */
#include "ads/JPrivacyPolicy.h"

#include "ads/AdShow.h"
#include "ads/AdWidgets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

void JPrivacyPolicy::Start() {
    if (consentView) consentView->SetActive(false);
    if (scaler) {
        // A square screen counts as landscape. A 1080 by 1920 screen therefore gets the 576 by
        // 1024 reference. The choice is made once, here, and is not repeated if the screen turns
        // later.
        const bool landscape = tl::Screen::width() >= tl::Screen::height();
        scaler->uiScaleMode = tl::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = landscape ? tl::Vec2{1024.0f, 576.0f} : tl::Vec2{576.0f, 1024.0f};
        scaler->screenMatchMode = tl::CanvasScaler::ScreenMatchMode::MatchByOrientation;
    }
    if (agreeBtn) agreeBtn->onClick.AddListener(this, [this] { OnAgree(); });
    if (exitBtn) exitBtn->onClick.AddListener(this, [this] { OnExit(); });
    if (policyBtn) policyBtn->onClick.AddListener(this, [this] { OnPolicy(); });
    tl::SceneManager::LoadScene(kStartScene);
}

void JPrivacyPolicy::OnAgree() {
    // Stored before the scene load, so the agreement is already in the preferences when the next
    // scene starts.
    tl::PlayerPrefs::SetString(kConsentKey, kAgreed);
    tl::SceneManager::LoadScene(kStartScene);
}

void JPrivacyPolicy::OnExit() { AdShow::AdQuit(); }

void JPrivacyPolicy::OnPolicy() { AdShow::AdYscl(); }

JPrivacyPolicy* JPrivacyPolicy::Create(tl::Transform* parent) {
    // Has to be paired with the EndBatch below, so keep early returns out of the code between
    // them.
    tl::Engine::Current().BeginBatch();
    auto* root = tl::GameObject::Create("JPrivacyPolicy", parent);
    // Places the gate above canvases with a lower sorting order.
    root->AddComponent<tl::Canvas>()->sortingOrder = 100;
    auto* scaler = root->AddComponent<tl::CanvasScaler>();
    auto* gate = root->AddComponent<JPrivacyPolicy>();
    // Each reference assigned here is tested for null in Start, so a gate assembled with some
    // widgets left out still works.
    gate->scaler = scaler;
    auto* view = adui::Stretch(root->transform(), "Consent");
    adui::Panel(view, tl::Color{0.05f, 0.08f, 0.12f, 0.96f});
    gate->consentView = view->gameObject();
    auto* card = adui::Rect(view->transform(), "Card", {0.5f, 0.5f}, {0, 0}, {620, 300});
    adui::Panel(card, tl::Color{0.13f, 0.17f, 0.23f, 1});
    adui::Label(adui::Rect(card->transform(), "Title", {0.5f, 1.0f}, {0, -16}, {580, 40}),
                AdShow::AdFanYi("用户协议与隐私政策", "Terms and privacy policy"), 26, tl::Color::white());
    adui::Label(adui::Rect(card->transform(), "Body", {0.5f, 0.5f}, {0, 20}, {560, 120}),
                AdShow::AdFanYi("请阅读并同意隐私政策后开始游戏。",
                                "Please read and agree to the privacy policy to play."),
                18, tl::Color{0.85f, 0.88f, 0.92f, 1});
    const tl::Color green{0.18f, 0.62f, 0.32f, 1}, grey{0.35f, 0.38f, 0.42f, 1};
    // The three buttons are 170 wide and placed 200 apart, which leaves gaps of 30; the row spans
    // 570 of the card's 620.
    gate->policyBtn = adui::MakeButton(adui::Rect(card->transform(), "Policy", {0.5f, 0.0f}, {-200, 20}, {170, 44}),
                                       grey, AdShow::AdFanYi("隐私政策", "Privacy policy"), 17);
    gate->exitBtn = adui::MakeButton(adui::Rect(card->transform(), "Exit", {0.5f, 0.0f}, {0, 20}, {170, 44}), grey,
                                     AdShow::AdFanYi("退出", "Exit"), 17);
    gate->agreeBtn = adui::MakeButton(adui::Rect(card->transform(), "Agree", {0.5f, 0.0f}, {200, 20}, {170, 44}),
                                      green, AdShow::AdFanYi("同意", "Agree"), 17);
    tl::Engine::Current().EndBatch();
    return gate;
}
