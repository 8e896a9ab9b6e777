/*
 * Sets the sprite for the given language on the assigned image, or on this object's own, and does
 * nothing when neither exists.
 */
#include "ui/LanguageImageComponent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void LanguageImageComponent::ChangLanguage(Language language) {
    tl::Image* image = mImage ? mImage.get() : GetComponent<tl::Image>();
    if (!image) return;
    image->sprite = language == Language::Chinese ? ChineseSprite : EnglishSprite;
}
