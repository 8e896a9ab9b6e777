/*
 * Makes sure the shared objects a scene relies on exist. Each creation is guarded by its own
 * existence check, so repeated calls add no duplicates, while the language callback is reassigned
 * and reads the language only when called.
 */
#include "scenes/game/GameServices.h"

#include "ads/AdServices.h"
#include "ads/ClientIdeMessage.h"
#include "core/GameManager.h"
#include "ui/BKMusic.h"
#include "ui/LanguageManager.h"
#include "ui/OriginLanguageManager.h"

void EnsureGameServices() {
    if (!GameManager::Instance()) CreateGameManagerObject();
    if (!BKMusic::Instance()) CreateMusicPlayer();
    if (!OriginLanguageManager::Instance()) CreateOriginLanguageManagerObject();
    if (!LanguageManager::isLoad()) CreateLanguageManagerObject();
    ClientIdeMessage::GetOrCreate();
    // The advertising bridge picks its paired texts by the publisher language.
    AdServices::Current().isChinese = [] { return LanguageManager::mLanguage() == Language::Chinese; };
}
