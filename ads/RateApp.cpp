/*
 * Builds and runs the rating dialog as a one-way sequence. Create lays out the widgets, Start
 * begins the fade-in and connects the buttons, and whichever of Rate or Close comes first sets
 * closing_. From then on delayed Invoke calls carry the dialog through to Finish, which destroys
 * the whole game object. Both paths write to the player's record through WithPlayerData, so
 * neither needs a game manager to exist.
 */
#include "ads/RateApp.h"

#include "ads/AdServices.h"
#include "ads/AdShow.h"
#include "ads/AdWidgets.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

// The player's record: the game manager's, or the stores directly before there is one.
template <class Fn>
void WithPlayerData(Fn&& fn) {
    if (GameManager* gm = GameManager::Instance()) {
        fn(gm->PlayerData_);
        return;
    }
    // This record lives only until the call returns, so fn must not keep a reference to it.
    PlayerData stored;
    fn(stored);
}

}  // namespace

void RateApp::Start() {
    if (!group) {
        group = GetComponent<tl::CanvasGroup>();
        if (!group) group = gameObject()->AddComponent<tl::CanvasGroup>();
    }
    // The dialog starts transparent, so the tween has the full range from 0 to 1 to cover.
    group->alpha = 0.0f;
    tl::Tween::DOFade(group.get(), 1.0f, kFadeSeconds).SetUpdate(true);
    if (rateBtn) rateBtn->onClick.AddListener(this, [this] { Rate(); });
    if (closeBtn) closeBtn->onClick.AddListener(this, [this] { Close(); });
}

void RateApp::Rate() {
    if (closing_) return;
    // Nothing clears this flag again, so the reward is scheduled at most once and Close is ignored
    // after Rate.
    closing_ = true;
    AdServices::Current().OpenUrl(AdServices::Current().rateUrl);
    MarkRated();
    FadeOut();
    Invoke(&RateApp::PayReward, 1.0f);
}

void RateApp::Close() {
    if (closing_) return;
    closing_ = true;
    MarkRated();
    FadeOut();
    // 0.7 s outlasts the 0.5 s fade, so the object goes only once it is invisible.
    Invoke(&RateApp::Finish, 0.7f);
}

void RateApp::MarkRated() {
    WithPlayerData([](PlayerData& data) { data.SetRate(1); });
}

void RateApp::FadeOut() {
    // Without a group there is nothing to fade, but the delayed calls still end the dialog.
    if (!group) return;
    group->interactable = false;
    tl::Tween::DOFade(group.get(), 0.0f, kFadeSeconds).SetUpdate(true);
}

void RateApp::PayReward() {
    WithPlayerData([](PlayerData& data) {
        if (!data.AddSubCoins(kReward)) tl::Debug::LogError("rate dialog: the reward could not be paid");
    });
    // This runs even when paying failed, so the dialog still closes, 1.3 s after the press (1.0 +
    // 0.3).
    Invoke(&RateApp::Finish, 0.3f);
}

void RateApp::Finish() { tl::Object::Destroy(gameObject()); }

RateApp* RateApp::Create(tl::Transform* parent) {
    tl::Engine::Current().BeginBatch();
    auto* root = tl::GameObject::Create("RateApp", parent);
    root->AddComponent<tl::Canvas>()->sortingOrder = 800;
    root->AddComponent<tl::CanvasScaler>();
    auto* group = root->AddComponent<tl::CanvasGroup>();
    auto* dialog = root->AddComponent<RateApp>();
    dialog->group = group;
    adui::Panel(adui::Stretch(root->transform(), "Dim"), tl::Color{0, 0, 0, 0.5f});
    auto* card = adui::Rect(root->transform(), "Card", {0.5f, 0.5f}, {0, 0}, {520, 260});
    adui::Panel(card, tl::Color{0.13f, 0.17f, 0.23f, 1});
    adui::Label(adui::Rect(card->transform(), "Title", {0.5f, 1.0f}, {0, -20}, {480, 40}),
                AdShow::AdFanYi("喜欢这个游戏吗?", "Enjoying Tight Lines?"), 26, tl::Color::white());
    // The 500 is written out in both texts, so a change to kReward has to be made here too.
    adui::Label(adui::Rect(card->transform(), "Body", {0.5f, 0.5f}, {0, 16}, {480, 70}),
                AdShow::AdFanYi("给我们评分, 领取500金币!", "Rate the game and get 500 coins!"), 19,
                tl::Color{0.85f, 0.88f, 0.92f, 1});
    dialog->closeBtn = adui::MakeButton(adui::Rect(card->transform(), "Close", {0.5f, 0.0f}, {-110, 24}, {180, 48}),
                                        tl::Color{0.35f, 0.38f, 0.42f, 1}, AdShow::AdFanYi("以后再说", "Not now"), 18);
    dialog->rateBtn = adui::MakeButton(adui::Rect(card->transform(), "Rate", {0.5f, 0.0f}, {110, 24}, {180, 48}),
                                       tl::Color{0.18f, 0.62f, 0.32f, 1}, AdShow::AdFanYi("去评分", "Rate"), 18);
    tl::Engine::Current().EndBatch();
    return dialog;
}
