#pragma once
// A picture that exists in English and in Chinese; the publisher language picks one after each scene
// load.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/LanguageManager.h"

namespace tl {
class Image;
struct Sprite;
}  // namespace tl

class LanguageImageComponent : public tl::Component {
public:
    tl::Ref<tl::Image> mImage;  // null: the image on this object
    std::shared_ptr<tl::Sprite> ChineseSprite;
    std::shared_ptr<tl::Sprite> EnglishSprite;

    void ChangLanguage(Language language);
};
