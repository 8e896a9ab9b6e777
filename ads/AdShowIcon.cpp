/*
 * Lets the channel settings decide whether its object is visible.
 */
#include "ads/AdShowIcon.h"

#include "ads/ClientIde.h"
#include "ads/ClientIdeSystem.h"
#include "engine/core/GameObject.h"

void AdShowIcon::Start() {
    // The answer may come after the object is destroyed, so the callback checks this reference
    // first.
    tl::Ref<tl::GameObject> icon(gameObject());
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [icon](const ChannelObj& channel) {
        if (tl::GameObject* go = icon.get()) go->SetActive(channel.showAdIcon());
    });
}
