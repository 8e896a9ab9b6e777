#pragma once
// The privacy-policy details view: at its first frame it asks the service for the policy text and,
// unless the answer is "-1" (no text), shows it scrolled to the top.

#include "engine/core/Component.h"

namespace tl {
class GameObject;
class ScrollRect;
class Text;
}  // namespace tl

class JPPDetails : public tl::Component {
public:
    tl::Ref<tl::GameObject> view;
    tl::Ref<tl::Text> text;
    tl::Ref<tl::ScrollRect> scroll;

    void Start() override;
    void OnPolicyText(const std::string& policy);
};
