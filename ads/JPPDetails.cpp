/*
 * Requests the policy text once at start and fills the view when the answer comes back through the
 * receiver.
 */
#include "ads/JPPDetails.h"

#include "ads/ClientIde.h"
#include "ads/ClientIdeSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

void JPPDetails::Start() {
    // The answer may come after this view is destroyed; the Ref then yields null, where a captured
    // this would dangle.
    tl::Ref<JPPDetails> self(this);
    ClientIdeSystem::Control(ClientIde::YsclVal, [self](const std::string& policy) {
        if (JPPDetails* details = self.get()) details->OnPolicyText(policy);
    });
}

void JPPDetails::OnPolicyText(const std::string& policy) {
    if (policy == "-1") return;
    if (text) text->text = policy;
    if (view) view->SetActive(true);
    if (scroll) {
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
}
