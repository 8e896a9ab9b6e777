/*
 * Maps a pushed operation type to one of two authored prefabs and instantiates it under this
 * object. The component that woke last is the one Instance() returns.
 */
#include "ads/JOperateFunction.h"

#include "ads/ClientIde.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

JOperateFunction* JOperateFunction::Instance() { return tl::Engine::Current().Singleton<JOperateFunction>().get(); }

void JOperateFunction::Awake() { tl::Engine::Current().Singleton<JOperateFunction>() = this; }

void JOperateFunction::OnDestroy() {
    auto& slot = tl::Engine::Current().Singleton<JOperateFunction>();
    // Clears the slot only while it still points here, so a successor stays registered.
    if (slot.get() == this) slot.reset();
}

void JOperateFunction::AcceptOperate(const std::string& type) {
    tl::Debug::Log("接收到类型" + type + ",请求显示");
    // A type that matches neither constant is logged above and otherwise ignored.
    if (type == JOperate::LBR) {
        tl::Debug::Log("福袋雨事件处理");
        MakeCopy(luckyBagRain, "lucky-bag rain");
    } else if (type == JOperate::RP) {
        tl::Debug::Log("随机道具事件处理");
        MakeCopy(randomProps, "lucky-bag");
    }
}

void JOperateFunction::MakeCopy(const std::shared_ptr<tl::Prefab>& prefab, const char* what) {
    if (!prefab) {
        tl::Debug::LogError(std::string("operation: no ") + what + " object to copy");
        return;
    }
    tl::GameObject* copy = tl::Instantiate(*prefab, transform());
    // Switched on explicitly, in case the prefab is stored inactive.
    if (copy) copy->SetActive(true);
}
