/*
 * Instantiates pop-up templates as children of this object, and relies on current_info reading
 * null once a pop-up is gone as the signal for FixedUpdate to show the queued one.
 */
#include "fishing/InfoBoxUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

using namespace tl;

void InfoBoxUI::ShowInfoBox(int type_id) {
    std::shared_ptr<Prefab> info;
    if (type_id == 0) info = fishEscapedInfo;
    else if (type_id == 1) info = lineBrokenInfo;
    else return;
    if (!info) return;
    if (!current_info) Show(info);
    else next_info = info;
}

void InfoBoxUI::FixedUpdate() {
    if (next_info && !current_info) {
        Show(next_info);
        next_info.reset();
    }
}

void InfoBoxUI::Show(const std::shared_ptr<Prefab>& info) {
    current_info = Instantiate(*info, transform()->position(), transform()->rotation(), transform());
}
