/*
 * Looks up the engine's one set of publisher hooks and falls back to built-in behaviour where a
 * hook is empty.
 */
#include "ads/AdServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

AdServices& AdServices::Current() { return tl::Engine::Current().Global<AdServices>(); }

bool AdServices::Chinese() const {
    if (isChinese) return isChinese();
    // A prefix match, so "ChineseSimplified" counts as well as "Chinese".
    return tl::Application::systemLanguage().rfind("Chinese", 0) == 0;
}

void AdServices::OpenUrl(const std::string& url) const {
    if (openUrl) openUrl(url);
    else tl::Debug::Log("open " + url);
}
