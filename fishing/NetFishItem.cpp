/*
 * Lets one kept fish go from its row. The player data gives up the fish first; only if that
 * succeeds are the net's ring and list refreshed, the splash played and the row object destroyed.
 */
#include "fishing/NetFishItem.h"

#include "core/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/FishingScript.h"
#include "fishing/KeepNet.h"
#include "fishing/SoundPlayer.h"
#include "ui/BKMusic.h"

namespace {

constexpr size_t kReleaseClip = 1;  // the sound player's object splash

// The splash of a fish let go, on the fishing controller's own source at the player's sound volume.
void PlayReleaseSplash(ActiveEqupment& equipment) {
    auto* fishing = equipment.GetComponent<FishingScript>();
    auto* sounds = equipment.GetComponent<SoundPlayer>();
    auto* source = fishing ? fishing->GetComponent<tl::AudioSource>() : nullptr;
    // Any missing piece means silence, not an error; index 1 needs a list of at least two clips.
    if (!source || !sounds || sounds->Clips.size() <= kReleaseClip || !sounds->Clips[kReleaseClip]) return;
    BKMusic* music = BKMusic::Instance();
    source->volume = music ? music->SoundValue() : 1.0f;
    source->PlayOneShot(sounds->Clips[kReleaseClip]);
}

}  // namespace

void NetFishItem::RemoveFishBtn() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->PlayerData_.RemoveFishFromNet(fishIndex)) return;
    ActiveEqupment* equipment = tl::GameObject::FindObjectOfType<ActiveEqupment>(true);
    // Without equipment the fish has still left the data, so the row is destroyed below either
    // way.
    if (equipment) {
        KeepNet::UpdateNetButtonProgressBar(*equipment);
        PlayReleaseSplash(*equipment);
        KeepNet::UpdateFishNet(*equipment);
    }
    tl::Object::Destroy(gameObject());
}
