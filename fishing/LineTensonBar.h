#pragma once
// The tension bar: one of ten pictures for the line's tension, capped by the reel's drag. Ten
// levels held for more than 2 s lose the fish or resolve a snag. On the bar's UI image.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
struct Sprite;
class Image;
}  // namespace tl

class FishingScript;

class LineTensonBar : public tl::Component {
public:
    std::vector<std::shared_ptr<tl::Sprite>> frames;  // pictures for levels 1 to 10 (index level - 1)
    float value = 0.0f;                               // tension input, from FishingScript::AiRodBending
    float max_value = 10.0f;                          // tension that fills the bar
    float time_maximum_tenson = 0.0f;                 // seconds at level 10
    tl::Ref<FishingScript> fishingScript;

    void Awake() override;
    void OnEnable() override;  // the bar is shown: back to level 0, picture 1
    void FixedUpdate() override;

    void CalculateLineBar();

    int level() const { return level_; }  // the level shown after the last CalculateLineBar

private:
    tl::Image* image() const;
    int shownFrame_ = 0;  // 1-based picture on screen, 0 for none
    int level_ = 0;
};
