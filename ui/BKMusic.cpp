/*
 * Keeps the current player in a slot owned by the engine, filled by Awake and read through
 * Instance. Volume setters save at once and the readers fetch from PlayerPrefs again, so the
 * stored values decide and the fields only mirror them. Interface sounds and voices both go
 * through PlayTemp, which puts each clip on its own tagged object. The voice chain is a coroutine
 * that plays random clips one after another until it is stopped.
 */
#include "ui/BKMusic.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
tl::Ref<BKMusic>& Slot() { return tl::Engine::Current().Singleton<BKMusic>(); }
}  // namespace

BKMusic* BKMusic::Instance() { return Slot().get(); }

BKMusic* CreateMusicPlayer() {
    auto* go = tl::GameObject::Create("BKMusic");
    // The source goes on before the player, so Awake finds this one and does not add a second.
    auto* source = go->AddComponent<tl::AudioSource>();
    source->loop = true;
    source->playOnAwake = false;
    auto* music = go->AddComponent<BKMusic>();
    music->talkVoiceRes = {"Voice1", "Voice2", "Voice3", "Voice4"};
    return music;
}

void BKMusic::Awake() {
    Slot() = this;  // a later copy replaces an earlier one
    bkSource = GetComponent<tl::AudioSource>();
    if (!bkSource) bkSource = gameObject()->AddComponent<tl::AudioSource>();
    const float music = MusicValue();
    bkSource->volume = music;
    // Writing back what was just read stores the default of 1 on a first run, when the keys do not
    // exist yet.
    SetMusicValue(music);
    SetSoundValue(SoundValue());
    DontDestroyOnLoad(gameObject());
}

float BKMusic::MusicValue() {
    musicValue = tl::PlayerPrefs::GetFloat("GameMusicValue", 1.0f);
    return musicValue;
}

void BKMusic::SetMusicValue(float value) {
    musicValue = value;
    tl::PlayerPrefs::SetFloat("GameMusicValue", value);
    tl::PlayerPrefs::Save();
}

float BKMusic::SoundValue() {
    soundValue = tl::PlayerPrefs::GetFloat("GameSoundValue", 1.0f);
    return soundValue;
}

void BKMusic::SetSoundValue(float value) {
    soundValue = value;
    tl::PlayerPrefs::SetFloat("GameSoundValue", value);
    tl::PlayerPrefs::Save();
}

void BKMusic::ChangeMusicValue(float value) {
    if (bkSource) bkSource->volume = value;
    SetMusicValue(value);
}

// Only the stored value changes. Sounds already playing keep their volume, and PlayTemp reads the
// new one for the next sound.
void BKMusic::ChangeSoundValue(float value) { SetSoundValue(value); }

void BKMusic::PlayMusic(const std::string& res) {
    if (!bkSource) return;
    bkSource->clip = tl::Resources::Load<tl::AudioClip>(res);
    bkSource->volume = MusicValue();
    bkSource->Play();
}

void BKMusic::StopMusic() {
    if (bkSource) bkSource->Stop();
}

void BKMusic::SetIsOpen(bool isOpen) {
    // Muting leaves the volume alone, so turning music back on needs no value to be restored.
    if (bkSource) bkSource->mute = !isOpen;
}

tl::GameObject* BKMusic::PlayTemp(std::shared_ptr<tl::AudioClip> clip, float lifetime) {
    auto* go = tl::GameObject::Create("SoundTempObj");
    go->tag = kTempTag;
    auto* source = go->AddComponent<tl::AudioSource>();
    source->playOnAwake = false;
    source->clip = std::move(clip);
    source->volume = SoundValue();
    source->Play();
    // A negative lifetime schedules no destruction, which leaves the object to the caller, as
    // VoiceChain needs.
    if (lifetime >= 0) Destroy(go, lifetime);
    return go;
}

// The object is destroyed one second after the start whatever the clip's length, so this suits
// short sounds only.
void BKMusic::PlaySound(const std::string& res) { PlayTemp(tl::Resources::Load<tl::AudioClip>(res), 1.0f); }

void BKMusic::PlayVoice() {
    // The loop below reads indices 0 to 3, so fewer names would run past the end; names after the
    // fourth are not used.
    if (talkVoiceRes.size() < 4) {
        tl::Debug::LogError("BKMusic: the voice chain needs at least four voice names");
        return;
    }
    std::vector<std::shared_ptr<tl::AudioClip>> clips;
    for (size_t i = 0; i < 4; ++i) clips.push_back(tl::Resources::Load<tl::AudioClip>("Sounds/" + talkVoiceRes[i]));
    PlayVoice(std::move(clips));
}

void BKMusic::PlayVoice(std::vector<std::shared_ptr<tl::AudioClip>> clips) {
    if (clips.empty()) return;
    voiceChain_ = StartCoroutine(VoiceChain(std::move(clips)));
}

// The clips are taken by value so that the coroutine owns them across its waits. The list must not
// be empty, which PlayVoice checks before starting it.
tl::Task BKMusic::VoiceChain(std::vector<std::shared_ptr<tl::AudioClip>> clips) {
    for (;;) {
        auto clip = clips[static_cast<size_t>(tl::Random::Range(0, static_cast<int>(clips.size())))];
        tl::GameObject* voice = PlayTemp(clip, -1.0f);
        if (isStopVoice) {
            Destroy(voice);
            co_return;
        }
        // The object may be destroyed during the wait, for example by ClaerVoice, so a checked
        // reference is held in place of the raw pointer.
        tl::Ref<tl::GameObject> finished(voice);
        co_await tl::WaitForSeconds(clip ? clip->length() : 0.0f);
        // The finished voice lingers for one second while the loop already starts the next one.
        if (finished) Destroy(finished.get(), 1.0f);
    }
}

void BKMusic::ClaerVoice() {
    // The chain is stopped before the sweep so it cannot add another voice. The sweep goes by tag,
    // so interface sounds still playing are removed too.
    StopCoroutine(voiceChain_);
    isStopVoice = true;
    for (tl::GameObject* go : tl::GameObject::FindGameObjectsWithTag(kTempTag)) Destroy(go);
}
