// Fuzz entry for the advertising service's messages: the first byte picks a handler, the rest is its
// argument, delivered the way the service's answers arrive. The parsers also see the whole input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ads/ADCanvasIconInfo.h"
#include "ads/ADCanvasInfo.h"
#include "ads/ChannelObj.h"
#include "ads/ClientIde.h"
#include "ads/ClientIdeMessage.h"
#include "ads/ClientIdeSystem.h"
#include "ads/JOperateFunction.h"
#include "ads/NativeAdData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/publisher/PublisherBridge.h"
#include "engine/ui/UISystem.h"

namespace {

// The order is part of the input format: the first byte modulo the table's length picks the entry,
// so bytes 1 and 13 both reach callNaviteData. Inserting a name in the middle changes what saved
// inputs mean.
constexpr const char* kHandlers[] = {"callChannel", "callNaviteData", "callIconNaviteData", "callAbPath",
                                     "callMsg",     "callFail",       "callYSVal",          "IconSetActive",
                                     "callAcceptOperate", "hideNavite", "hideIconNavite",   "abMask"};

struct FuzzWorld {
    tl::Engine engine{1u};
    FuzzWorld() {
        tl::Log::SetEcho(false);
        tl::PublisherBridge::Of(engine).SetChannel(std::make_unique<tl::NullPublisher>());
        ClientIdeMessage::GetOrCreate();
        // Takes the request and never calls the completion callback, so no picture is fetched and
        // no input depends on a network.
        auto noDownloads = [](const std::string&, NativeAdView::PictureDone) {};
        ADCanvasInfo::Create()->pictureLoader = noDownloads;
        ADCanvasIconInfo::Create()->pictureLoader = noDownloads;
        auto* op = tl::GameObject::Create("operations")->AddComponent<JOperateFunction>();
        op->luckyBagRain = std::make_shared<tl::Prefab>(tl::Prefab{"rain", [](tl::GameObject&) {}});
        engine.Step(0.02f);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first call and kept for the life of the process, so whatever one input leaves
    // behind is seen by the next.
    static FuzzWorld world;
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        ChannelObj channel;
        NativeAdData ad;
        std::string error;
        // Results and errors are ignored here, because the parsers only have to return on whatever
        // bytes they get.
        ParseChannelObj(text, channel, error);
        ParseNativeAdData(text, ad, error);
    }
    // The selector below reads data[0]. An input of one byte is still valid, as substr(1) then
    // gives an empty argument.
    if (size == 0) return 0;
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [](const ChannelObj&) {});
    ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [](bool) {});
    const char* handler = kHandlers[data[0] % (sizeof kHandlers / sizeof kHandlers[0])];
    tl::PublisherBridge::Of(world.engine).inbox()->Post(handler, text.substr(1));
    world.engine.Step(0.02f);
    // Operations made copies; keep the world small.
    if (auto* op = JOperateFunction::Instance())
        for (auto* child : std::vector<tl::Transform*>(op->transform()->children()))
            tl::Object::Destroy(child->gameObject());
    // The world outlives this input, so anything left in here would carry over into the next one.
    ClientIdeMessage::Instance()->ActionCh.clear();
    world.engine.Step(0.02f);
    tl::UISystem::Get().PrepareDraw();  // lays out and builds the views' meshes from what arrived
    return 0;
}
