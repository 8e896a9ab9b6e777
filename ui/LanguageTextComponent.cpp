/*
 * Shows the Chinese or English text on a label, each time it is enabled and whenever the language
 * is applied, with line-break marks turned into real breaks.
 */
#include "ui/LanguageTextComponent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace {

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement is not scanned again.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

void LanguageTextComponent::OnEnable() {
    // The arrays are read as pairs, so TextArr2 needs an entry for each one in TextArr.
    for (size_t i = 0; i < TextArr.size(); ++i)
        if (ChineseText == TextArr[i]) ChineseText = TextArr2[i];
    ChangLanguage(LanguageManager::mLanguage());
}

void LanguageTextComponent::ChangLanguage(Language language) {
    tl::Text* text = mText ? mText.get() : GetComponent<tl::Text>();
    if (!text) return;
    // Works on a copy, so the stored texts keep their marks.
    std::string shown = language == Language::Chinese ? ChineseText : EnglishText;
    // Matches a backslash followed by the letter n, two characters in the data.
    ReplaceAll(shown, "\\n", "\n");
    ReplaceAll(shown, "*", "\n");
    text->text = std::move(shown);
}
