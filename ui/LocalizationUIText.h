#pragma once
// Fills the text on its object from the game-text table by key, at its first frame and every time it
// is enabled; the table manager's RefreshLanguage re-enables the active ones after a language change.

#include <string>

#include "engine/core/Component.h"

class LocalizationUIText : public tl::Component {
public:
    std::string key;

    void OnEnable() override;
    void Start() override;

    // Font size by language: 16 for English, 12 for Polish and Russian; others keep theirs.
    void SetFontValues();

private:
    void Fill();
};
