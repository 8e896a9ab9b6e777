#pragma once
// The ad view's publisher elements, each shown only when the channel allows it: the privacy-policy
// button (`ysclBtn`), the more-games button (`moreGames`) and the support e-mail line (`showMail`).

#include "engine/core/Component.h"

namespace tl {
class Button;
class GameObject;
class Text;
}  // namespace tl

class ChannelObj;

class AdShowView : public tl::Component {
public:
    tl::Ref<tl::Button> policyBtn, moreBtn;
    tl::Ref<tl::GameObject> mailObj;
    tl::Ref<tl::Text> mailText;

    void Start() override;  // wires the buttons and asks for the channel settings
    void Apply(const ChannelObj& channel);
};
