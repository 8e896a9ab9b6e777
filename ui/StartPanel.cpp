/*
 * Drives the loading bar: StartScene shows the panel through UIManager, and the Loading coroutine
 * fills the slider, loads MainScene and hides the panel.
 */
#include "ui/StartPanel.h"

#include "ads/AdShow.h"
#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "ui/UIManager.h"

void StartPanel::ShowPanel() { gameObject()->SetActive(true); }

void StartPanel::Init() {
    AdShow::AdLoad();
    StartCoroutine(Loading());
}

tl::Task StartPanel::Loading() {
    if (!slider) co_return;
    while (slider->value() < 1.0f) {
        co_await tl::WaitForSecondsRealtime(0.1f);
        // The panel can be destroyed during the wait, so the slider is checked again.
        if (!slider) co_return;
        slider->SetValue(slider->value() + speed);
    }
    if (slider->value() == 1.0f) {
        tl::SceneManager::LoadScene("MainScene");
        UIManager::Instance().HidePanel<StartPanel>();
        AdShow::AdLoadEnd();
    }
}

void StartScene::Start() {
    tl::Time::SetTimeScale(1.0f);
    UIManager::Instance().ShowPanel<StartPanel>();
}
