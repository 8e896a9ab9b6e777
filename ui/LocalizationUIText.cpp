/*
 * Both engine callbacks end in Fill, which writes the table's value for key into the text on the
 * same object; the font size is set separately by SetFontValues.
 */
#include "ui/LocalizationUIText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/OriginLanguageManager.h"

void LocalizationUIText::OnEnable() { Fill(); }

void LocalizationUIText::Start() { Fill(); }

void LocalizationUIText::Fill() {
    OriginLanguageManager* manager = OriginLanguageManager::Instance();
    tl::Text* text = GetComponent<tl::Text>();
    // Without a manager or a text nothing is written; an unknown key shows "Undefined".
    if (manager && text) text->text = manager->GetText(key);
}

void LocalizationUIText::SetFontValues() {
    OriginLanguageManager* manager = OriginLanguageManager::Instance();
    tl::Text* text = GetComponent<tl::Text>();
    if (!manager || !text) return;
    switch (manager->currentLanguageID) {
        case OriginLanguageManager::kEnglish: text->fontSize = 16; break;
        case OriginLanguageManager::kPolish:
        case OriginLanguageManager::kRussian: text->fontSize = 12; break;
        default: break;
    }
}
