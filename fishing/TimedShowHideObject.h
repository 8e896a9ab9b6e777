#pragma once
// Shows its object only inside a time window (seconds since 1 January 1970, UTC, both ends excluded),
// optionally just once: after it has been shown, "TimedObject_" + the instance id stores 1.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class TimedShowHideObject : public tl::Component {
public:
    int64_t TimeShow = 0;
    int64_t TimeHide = 0;
    bool showOnce = false;

    void Awake() override;

    std::string PrefsKey() const;
    static bool InsideWindow(int64_t timeShow, int64_t timeHide, int64_t now) { return timeShow < now && now < timeHide; }
};
