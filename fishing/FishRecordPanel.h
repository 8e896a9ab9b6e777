#pragma once
// The pop-up announcing a fish record: the species' picture, the kind of record, the fish and its
// prize. It removes itself 4 s (game time) after it was made.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
class Image;
class Text;
}  // namespace tl

class FishRecordPanel : public tl::Component {
public:
    tl::Ref<tl::Image> fishImage;
    tl::Ref<tl::Text> mainText;
    tl::Ref<tl::Text> fishText;
    tl::Ref<tl::GameObject> coinsPrize;
    tl::Ref<tl::Text> prizeText;

    void Awake() override;

    static constexpr float kShowSeconds = 3.0f;  // until the removal is scheduled
    static constexpr float kRemoveSeconds = 1.0f;  // from then until the pop-up is destroyed
};
