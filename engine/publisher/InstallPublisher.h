#pragma once
// Choosing the publisher service of a run: "none" (commands go nowhere, no answer comes) or "desktop"
// (the stand-in service, the default on desktop). The Android build installs its activity's channel.

#include <string>
#include <string_view>

namespace tl {

class Engine;
class DesktopPublisher;

struct PublisherOptions {
    std::string desktopConfigPath;  // empty: <data files>/publisher_desktop.json
    bool placeholderView = true;    // draw the rewarded-video placeholder (off for headless runs)
};

// Installs the channel on the engine's bridge. An unknown mode is logged, installs "none" and gives false.
bool InstallPublisher(Engine& engine, std::string_view mode, const PublisherOptions& options = {});

// The installed desktop stand-in, or null.
DesktopPublisher* FindDesktopPublisher(Engine& engine);

// Debug keys for the desktop stand-in: F5 pushes "Lucky bag rain", F6 "Random props", F7 a sample
// native ad, F8 a sample icon native ad. Does nothing while another service is installed.
void BindDesktopPublisherKeys(Engine& engine);

}  // namespace tl
