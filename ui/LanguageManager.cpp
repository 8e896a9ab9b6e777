/*
 * Holds the publisher language in a record owned by the engine, not by the component, so it can be
 * read and forced with no manager alive. The first manager to wake settles the language, survives
 * scene changes and subscribes to scene loads. From then on each load pushes the language to the
 * pictures and labels through ChangLanguge, as does a forced change that differs from the current
 * choice.
 */
#include "ui/LanguageManager.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "ui/DeviceLanguage.h"
#include "ui/LanguageImageComponent.h"
#include "ui/LanguageTextComponent.h"

namespace {

struct PublisherLanguageState {
    Language language = Language::English;
    bool loaded = false;
    // Empty means the device language decides.
    std::optional<Language> forced;
};

PublisherLanguageState& State() { return tl::Engine::Current().Global<PublisherLanguageState>(); }

}  // namespace

const char* LanguageName(Language language) { return language == Language::Chinese ? "Chinese" : "English"; }

Language& LanguageManager::mLanguage() { return State().language; }
bool& LanguageManager::isLoad() { return State().loaded; }

void LanguageManager::Awake() {
    PublisherLanguageState& state = State();
    // A later manager removes its whole object and returns before subscribing, so the scene
    // handler is registered once per engine.
    if (state.loaded) {
        Destroy(gameObject());
        return;
    }
    state.loaded = true;
    DontDestroyOnLoad(gameObject());
    if (state.forced)
        state.language = *state.forced;
    else
        state.language = IsChineseSystemLanguage(tl::Application::systemLanguage()) ? Language::Chinese
                                                                                     : Language::English;
    // The handler captures nothing and works from the engine's record, so it does not depend on
    // this component staying alive.
    tl::SceneManager::AddSceneLoaded([](const tl::Scene&) { ChangLanguge(); });
}

void LanguageManager::ChangLanguge() {
    Language language = mLanguage();
    tl::Debug::Log(std::string(LanguageName(language)) + "=======================");
    for (LanguageImageComponent* image : tl::GameObject::FindObjectsOfType<LanguageImageComponent>(true))
        image->ChangLanguage(language);
    for (LanguageTextComponent* label : tl::GameObject::FindObjectsOfType<LanguageTextComponent>(true))
        label->ChangLanguage(language);
}

std::string AdFanYi(std::string_view ch, std::string_view en) {
    // Until a manager has woken, the record still says English, so `en` is returned even if
    // Chinese has been forced.
    return std::string(LanguageManager::mLanguage() == Language::Chinese ? ch : en);
}

bool SetPublisherLanguage(std::string_view code) {
    if (code == "zh") {
        SetPublisherLanguage(Language::Chinese);
        return true;
    }
    if (code == "en") {
        SetPublisherLanguage(Language::English);
        return true;
    }
    // The comparison is exact, so "ZH" is refused as well, and the choice in force stays as it
    // was.
    tl::Debug::LogError("unknown publisher language \"" + std::string(code) + "\" (use zh or en)");
    return false;
}

void SetPublisherLanguage(Language language) {
    PublisherLanguageState& state = State();
    // Recorded even before a manager exists, so Awake can pick it up. Once one has chosen, only a
    // real change refreshes the scene.
    state.forced = language;
    if (state.loaded && state.language != language) {
        state.language = language;
        LanguageManager::ChangLanguge();
    }
}

LanguageManager* CreateLanguageManagerObject() {
    return tl::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
}
