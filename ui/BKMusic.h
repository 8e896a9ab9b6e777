#pragma once
// The game's music and interface-sound player: one music track on its own source, short interface
// sounds on throw-away objects, and the music and sound volumes (0 to 1) every sound of the game uses.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace tl {
class AudioSource;
struct AudioClip;
class GameObject;
}  // namespace tl

class BKMusic : public tl::Component {
public:
    static BKMusic* Instance();

    tl::Ref<tl::AudioSource> bkSource;
    std::vector<std::string> talkVoiceRes;  // voice clip names under "Sounds/"
    bool isStopVoice = false;
    float musicValue = 1.0f;
    float soundValue = 1.0f;

    // Read from and written to the plain store ("GameMusicValue", "GameSoundValue"; absent: 1).
    float MusicValue();
    void SetMusicValue(float value);
    float SoundValue();
    void SetSoundValue(float value);

    void ChangeMusicValue(float value);
    void ChangeSoundValue(float value);
    void PlayMusic(const std::string& res);
    void StopMusic();
    void PlaySound(const std::string& res);
    void SetIsOpen(bool isOpen);
    void PlayVoice();
    void PlayVoice(std::vector<std::shared_ptr<tl::AudioClip>> clips);
    void ClaerVoice();

    void Awake() override;

    static constexpr const char* kTempTag = "TempSounds";

private:
    // Plays a clip once on a new temporary sound object; it is destroyed `lifetime` seconds later.
    tl::GameObject* PlayTemp(std::shared_ptr<tl::AudioClip> clip, float lifetime);
    tl::Task VoiceChain(std::vector<std::shared_ptr<tl::AudioClip>> clips);
    tl::Coroutine voiceChain_;
};

// Makes the music player's object for the run (a scene reached again must not carry a second one).
BKMusic* CreateMusicPlayer();
