/*
 * Turns value and max_value into a level from 0 to 10, shows that level as a picture and times how
 * long level 10 lasts. OnEnable starts from zero, and FixedUpdate recalculates only while isCatch
 * or isZaczep holds. Past kBreakSeconds the bar acts through FishingScript and announces the
 * result through InfoBoxUI.
 */
#include "fishing/LineTensonBar.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "fishing/FishManager.h"
#include "fishing/FishingScript.h"
#include "fishing/InfoBoxUI.h"

using namespace tl;

namespace {
constexpr float kBreakSeconds = 2.0f;  // at level 10 for longer than this, the line gives
}

Image* LineTensonBar::image() const { return GetComponent<Image>(); }

void LineTensonBar::Awake() {
    if (!fishingScript) fishingScript = GameObject::FindObjectOfType<FishingScript>();
}

void LineTensonBar::OnEnable() {
    time_maximum_tenson = 0.0f;
    value = 0.0f;
    max_value = 10.0f;
    level_ = 0;
    shownFrame_ = 0;
    if (Image* img = image(); img && !frames.empty()) {
        img->sprite = frames[0];
        shownFrame_ = 1;
    }
}

void LineTensonBar::FixedUpdate() {
    if (FishManager::isCatch() || FishingScript::isZaczep()) CalculateLineBar();
}

void LineTensonBar::CalculateLineBar() {
    FishingScript* fishing = fishingScript.get();
    // The cast drops the fraction, so 7.5 of 10 is level 7. A max_value of zero counts as level 0
    // and avoids the division.
    int level = max_value == 0.0f ? 0 : static_cast<int>(value / max_value * 10.0f);
    // Outside fishing mode the tension is dropped. With max_value at 0 the level stays 0 until
    // max_value is set again, as OnEnable does.
    if (level >= 1 && fishing && !fishing->isFishingMode) {
        value = 0.0f;
        max_value = 0.0f;
        level = 0;
    }
    // The drag caps the bar: below a full drag it never reaches 10.
    const float drag = fishing ? fishing->DragValue() : 0.0f;
    // A drag of 0.5 caps the level at 5, so the timer for level 10 can start only from a drag of
    // 1.0. Without a FishingScript the cap is 0.
    const int cap = static_cast<int>(drag * 10.0f);
    level = std::clamp(level, 0, std::max(cap, 0));
    level_ = level;

    Image* img = image();
    if (level >= 1 && img) {
        if (shownFrame_ != level && static_cast<size_t>(level) <= frames.size()) {
            img->sprite = frames[static_cast<size_t>(level - 1)];
            shownFrame_ = level;
            // Higher tension is more opaque: level 3 fades to 0.3 within half a second.
            img->CrossFadeAlpha(0.1f * static_cast<float>(level), 0.5f, false);
        }
    }
    if (level == 10) {
        if (img) img->color = Color(1, 0, 0, img->color.a);
        time_maximum_tenson += Time::deltaTime();
        if (GameManager* gm = GameManager::Instance()) gm->Vibrate();
    } else {
        // Any step below level 10 clears the time, so only an unbroken stretch counts.
        time_maximum_tenson = 0.0f;
        if (img) img->color = Color(1, 1, 1, img->color.a);
    }

    if (time_maximum_tenson > kBreakSeconds && fishing) {
        InfoBoxUI* info = GameObject::FindObjectOfType<InfoBoxUI>();
        if (FishManager::isCatch()) {
            if (info) info->ShowInfoBox(0);
            fishing->CutFishOut();
        }
        // The order matters: ZaczepControler is called only while isZaczep holds, and its result
        // decides whether the pop-up appears.
        if (FishingScript::isZaczep() && fishing->ZaczepControler() && !FishManager::isCatch()) {
            if (info) info->ShowInfoBox(1);
        }
    }
}
