#pragma once
// A label held in English and in Chinese; shows the publisher language's one when enabled and after
// each scene load. In the shown text a backslash followed by "n", and every "*", start a new line.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/LanguageManager.h"

namespace tl {
class Text;
}

class LanguageTextComponent : public tl::Component {
public:
    tl::Ref<tl::Text> mText;  // null: the text on this object
    std::string ChineseText;
    std::string EnglishText;
    // Corrections of short Chinese labels: entry i of TextArr becomes entry i of TextArr2.
    std::array<std::string, 6> TextArr{"对", "不", "加载", "戏", "附件", "范围"};
    std::array<std::string, 6> TextArr2{"确定", "取消", "加载中", "开始", "配件", "开始射击"};

    void OnEnable() override;
    void ChangLanguage(Language language);
};
