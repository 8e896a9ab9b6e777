/*
 * Sends one icon native ad request with the argument "0_100" on Start.
 */
#include "ads/AdShowNotBtnView.h"

#include "ads/ClientIde.h"
#include "ads/ClientIdeSystem.h"

void AdShowNotBtnView::Start() {
    ClientIdeSystem::Control(ClientIde::iconNative, std::to_string(0) + "_" + std::to_string(100));
}
