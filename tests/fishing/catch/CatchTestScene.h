#pragma once
// A small scene for the keep net and the catch panel: the game manager with the shipped catalogue and
// the game texts, a pixel-scale interface canvas named "Canvas", and the angler with the fish
// controller, the equipment component, the fishing controller's audio source and the sound player.
// The per-frame work of the fishing controller and the equipment component is switched off: these
// tests drive the keep-net operations directly, as the buttons would.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "fishing/CatchReports.h"
#include "tests/support/TestWorld.h"

namespace tl {
class AudioClip;
class AudioSource;
class Button;
class Canvas;
class GameObject;
class Image;
struct Sprite;
class Text;
}  // namespace tl

class ActiveEqupment;
class BindCircleForImage;
class FishInfoPanel;
class FishManager;
class FishingScript;
class GameManager;
class NetFishItem;
class SoundPlayer;

namespace catch_test {

// Stands in for the scene's quest or tournament controller: records what it is told.
class RecordingListener : public tl::Component, public ICatchListener {
public:
    std::string label;
    std::vector<std::string>* log = nullptr;

    void Awake() override { CatchReports::Current().Register(*this); }
    void CheckQuestFishTarget(int fish_id, float fish_weight) override { Note("quest", fish_id, fish_weight); }
    void AddFishTournamentTarget(int fish_id, float fish_weight) override {
        Note("tournament", fish_id, fish_weight);
    }

private:
    void Note(const char* what, int fish_id, float fish_weight);  // "<label> quest 3 1.25 landed"
};

class CatchTestScene {
public:
    explicit CatchTestScene(tl::testing::TestWorld& world);

    // A landed fish as the fish controller holds it after the landing, with the catch panel shown.
    void Land(int fishId, float weight);
    // Puts fish straight into the stored keep net (as earlier catches would have).
    void FillNet(const std::vector<std::pair<int, float>>& fishes);
    // The list rows now under the container, in order (step a frame after a change: old rows go at
    // the end of the frame).
    std::vector<NetFishItem*> Rows() const;
    // The player data as a new run reads it back from the stores.
    void ReloadPlayer();
    // A quest or tournament stand-in on its own scene object, logging into `reports`.
    RecordingListener* AddListener(const std::string& label);

    tl::testing::TestWorld& world;
    std::vector<std::string> reports;
    int adverts = 0;  // in-game advert placements seen

    GameManager* gm = nullptr;
    tl::Canvas* canvas = nullptr;
    tl::GameObject* angler = nullptr;
    FishManager* fish = nullptr;
    FishingScript* fishing = nullptr;
    ActiveEqupment* equipment = nullptr;
    SoundPlayer* sounds = nullptr;
    tl::AudioSource* fishingSource = nullptr;
    std::shared_ptr<tl::AudioClip> splash;  // clip 1 of the sound player

    tl::GameObject* netPanel = nullptr;
    tl::GameObject* rowContainer = nullptr;
    tl::GameObject* netButton = nullptr;
    BindCircleForImage* ring = nullptr;
    tl::Image* ringImage = nullptr;

    tl::GameObject* catchPanelObject = nullptr;
    FishInfoPanel* catchPanel = nullptr;
    tl::Text* catchName = nullptr;
    tl::Text* catchWeight = nullptr;
    tl::Text* catchInfo = nullptr;
    tl::Button* keepButton = nullptr;
    tl::Button* releaseButton = nullptr;
};

// The icon every species shows in these tests (registered under each species' Icon path).
std::shared_ptr<tl::Sprite> FishIcon(int fishId);

// Templates as a scene would author them: a list row with picture, name, weight and release button
// (rows 40 px high), and the record pop-up with its texts and coin prize.
tl::Prefab RowTemplate();
tl::Prefab RecordTemplate();

}  // namespace catch_test
