#include "ads/ADCanvasInfo.h"

#include "engine/core/Engine.h"

ADCanvasInfo* ADCanvasInfo::Instance() { return tl::Engine::Current().Singleton<ADCanvasInfo>().get(); }

void ADCanvasInfo::Awake() {
    tl::Engine::Current().Singleton<ADCanvasInfo>() = this;
    ResetView();
}

void ADCanvasInfo::OnDestroy() {
    auto& slot = tl::Engine::Current().Singleton<ADCanvasInfo>();
    if (slot.get() == this) slot.reset();
}
