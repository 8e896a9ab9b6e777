/*
 * Chooses the publisher channel from a mode name and hands it to the engine's PublisherBridge,
 * which owns it from then on. No second pointer is stored here: the desktop channel is looked up
 * through the bridge each time it is wanted, so the channel can be replaced without leaving
 * anything stale in this code.
 */
#include "engine/publisher/InstallPublisher.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/publisher/DesktopPublisher.h"
#include "engine/publisher/DesktopVideoOverlay.h"
#include "engine/publisher/PublisherBridge.h"

namespace tl {

bool InstallPublisher(Engine& engine, std::string_view mode, const PublisherOptions& options) {
    auto& bridge = PublisherBridge::Of(engine);
    if (mode == "none") {
        bridge.SetChannel(std::make_unique<NullPublisher>());
        return true;
    }
    if (mode == "desktop") {
        const std::string path = options.desktopConfigPath.empty()
                                     ? engine.settings.dataFilesPath + "/publisher_desktop.json"
                                     : options.desktopConfigPath;
        DesktopPublisherConfig config;
        std::string error;
        // A failed load does not stop the installation: the error is logged and the publisher is
        // still built from config.
        if (!DesktopPublisherConfig::Load(path, config, error))
            Debug::LogError("desktop publisher: " + error + "; running with built-in answers");
        auto desktop = std::make_unique<DesktopPublisher>(engine, std::move(config));
        if (options.placeholderView) {
            // Moving the unique_ptr into the bridge leaves the object at the same address, so the
            // pointer held by the view's callback stays valid after the move.
            DesktopPublisher* raw = desktop.get();
            desktop->SetView(std::make_unique<DesktopVideoOverlay>([raw] { raw->SkipVideo(); }));
        }
        bridge.SetChannel(std::move(desktop));
        return true;
    }
    Debug::LogError("unknown publisher \"" + std::string(mode) + "\" (expected none or desktop); using none");
    bridge.SetChannel(std::make_unique<NullPublisher>());
    return false;
}

DesktopPublisher* FindDesktopPublisher(Engine& engine) {
    // The cast gives null both when no channel is set and when the channel is of another type.
    return dynamic_cast<DesktopPublisher*>(PublisherBridge::Of(engine).channel());
}

// Call this once per engine, since each call adds another system and a key press would then push
// twice.
void BindDesktopPublisherKeys(Engine& engine) {
    engine.AddSystem(FramePhase::PreUpdate, [&engine] {
        DesktopPublisher* desktop = FindDesktopPublisher(engine);
        if (!desktop) return;
        const auto& input = engine.input;
        if (input.GetKeyDown(KeyCode::F5)) desktop->PushOperation("Lucky bag rain");
        if (input.GetKeyDown(KeyCode::F6)) desktop->PushOperation("Random props");
        if (input.GetKeyDown(KeyCode::F7)) desktop->PushNativeAd();
        if (input.GetKeyDown(KeyCode::F8)) desktop->PushIconNativeAd();
    });
}

}  // namespace tl
