/*
 * Decides once, on Awake, whether its object is active, from a stored "already shown" mark and the
 * current time.
 */
#include "fishing/TimedShowHideObject.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

std::string TimedShowHideObject::PrefsKey() const { return "TimedObject_" + std::to_string(gameObject()->instanceId()); }

void TimedShowHideObject::Awake() {
    const std::string key = PrefsKey();
    if (showOnce && tl::PlayerPrefs::GetInt(key, 0) == 1) {
        gameObject()->SetActive(false);
        return;
    }
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(tl::Time::Now().time_since_epoch()).count();
    // The default bounds of 0 and 0 contain no moment, so they hide the object.
    if (InsideWindow(TimeShow, TimeHide, now)) {
        gameObject()->SetActive(true);
        if (showOnce) tl::PlayerPrefs::SetInt(key, 1);
    } else {
        gameObject()->SetActive(false);
    }
}
