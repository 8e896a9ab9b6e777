#pragma once
// Runs the operations the service pushes: a copy of the lucky-bag rain or of the lucky-bag object is
// made under this component's object and switched on.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"

class JOperateFunction : public tl::Component {
public:
    static JOperateFunction* Instance();  // the scene's operation object, or null

    std::shared_ptr<tl::Prefab> luckyBagRain;  // the bag-rain object (authored)
    std::shared_ptr<tl::Prefab> randomProps;   // the lucky-bag object (authored)

    void Awake() override;
    void OnDestroy() override;
    void AcceptOperate(const std::string& type);

private:
    void MakeCopy(const std::shared_ptr<tl::Prefab>& prefab, const char* what);
};
