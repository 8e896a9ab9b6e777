/*
 * Connects two buttons to their AdShow requests and adjusts the publisher elements once the
 * channel settings arrive. Start wires and asks; Apply does the showing and hiding, and skips a
 * widget that is not set.
 */
#include "ads/AdShowView.h"

#include "ads/AdShow.h"
#include "ads/ClientIde.h"
#include "ads/ClientIdeSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

void AdShowView::Start() {
    if (policyBtn) policyBtn->onClick.AddListener(this, [] { AdShow::AdYscl(); });
    if (moreBtn) moreBtn->onClick.AddListener(this, [] { AdShow::AdMore(); });
    // The view can be gone by the time the answer comes, so the callback checks a reference
    // instead of holding `this`.
    tl::Ref<AdShowView> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [self](const ChannelObj& channel) {
        if (AdShowView* view = self.get()) view->Apply(channel);
    });
}

void AdShowView::Apply(const ChannelObj& channel) {
    if (policyBtn) policyBtn->gameObject()->SetActive(channel.ysclBtn());
    if (moreBtn) moreBtn->gameObject()->SetActive(channel.moreGames());
    if (mailObj) mailObj->SetActive(channel.showMail());
    if (mailText) mailText->text = AdShow::AdFanYi("客服邮箱:", "Email:") + channel.mail();
}
