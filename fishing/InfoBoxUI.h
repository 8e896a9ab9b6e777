#pragma once
// Short pop-ups on the fishing screen: the fish escaped, the line broke. One on screen at a time;
// a request while one shows waits (only the latest). The pop-ups remove themselves.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
struct Prefab;
}  // namespace tl

class InfoBoxUI : public tl::Component {
public:
    std::shared_ptr<tl::Prefab> fishEscapedInfo;  // type 0
    std::shared_ptr<tl::Prefab> lineBrokenInfo;   // type 1
    tl::Ref<tl::GameObject> current_info;         // the pop-up on screen
    std::shared_ptr<tl::Prefab> next_info;        // one queued template

    void ShowInfoBox(int type_id);  // 0 = fish escaped, 1 = line broken, others ignored
    void FixedUpdate() override;

private:
    void Show(const std::shared_ptr<tl::Prefab>& info);
};
