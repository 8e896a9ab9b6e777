/*
 * Builds the keep-net and catch-panel scene in code and gives the tests ways to drive it and read
 * it back. The constructor creates the game manager, makes one icon for each catalogue species,
 * lays out the canvas, puts the fishing components on the angler and connects the buttons to the
 * KeepNet operations, with a world step before the catalogue is read and another at the end. After
 * that, Land and FillNet set up a situation, a test calls KeepNet or presses a button, and Rows,
 * the listener reports and the advert counter show what happened. The two templates are builder
 * functions that fill in a prefab's root object.
 */
#include "tests/fishing/catch/CatchTestScene.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/BindCircleForImage.h"
#include "fishing/EquipmentHooks.h"
#include "fishing/FishInfoPanel.h"
#include "fishing/FishManager.h"
#include "fishing/FishRecordPanel.h"
#include "fishing/FishingScript.h"
#include "fishing/KeepNet.h"
#include "fishing/NetFishItem.h"
#include "fishing/SoundPlayer.h"
#include "ui/OriginLanguageManager.h"

using namespace tl;

namespace catch_test {

namespace {

// With both anchors on the same corner the size delta is the actual size, and with the pivot there
// too, x and y measure from the parent's bottom-left corner. A rectangle {360, 0, 40, 40} in a
// 400-wide row therefore covers its last 40 units.
RectTransform* Place(RectTransform* rt, Rect r) {
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetAnchoredPosition({r.x, r.y});
    return rt;
}

// The authored text stays until the code under test writes over it, so a test can tell an
// untouched text from a changed one.
Text* MakeText(const std::string& name, Transform* parent, Rect r, const std::string& authored = {}) {
    RectTransform* rt = Place(ui::CreateRect(name, parent), r);
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->text = authored;
    return t;
}

Image* MakeImage(const std::string& name, Transform* parent, Rect r) {
    return Place(ui::CreateRect(name, parent), r)->gameObject()->AddComponent<Image>();
}

Button* MakeButton(const std::string& name, Transform* parent, Rect r) {
    Image* img = MakeImage(name, parent, r);
    Button* b = img->gameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    return b;
}

// The list belongs to the current engine and is not a static here, so FishIcon reads the icons
// registered with whichever engine is running.
std::vector<std::shared_ptr<Sprite>>& Icons() {
    return Engine::Current().Global<std::vector<std::shared_ptr<Sprite>>>();
}

}  // namespace

// The landed flag is read at the moment of the call, so each line also records whether the report
// came before or after the fish controller was reset.
void RecordingListener::Note(const char* what, int fish_id, float fish_weight) {
    if (!log) return;
    char line[128];
    std::snprintf(line, sizeof line, "%s %s %d %.2f %s", label.c_str(), what, fish_id, static_cast<double>(fish_weight),
                  FishManager::isCatch() ? "landed" : "reset");
    log->emplace_back(line);
}

std::shared_ptr<Sprite> FishIcon(int fishId) {
    auto& icons = Icons();
    // An id outside the catalogue gives null and never reads past the list.
    if (fishId < 0 || static_cast<size_t>(fishId) >= icons.size()) return nullptr;
    return icons[static_cast<size_t>(fishId)];
}

Prefab RowTemplate() {
    return {"NetFishItem", [](GameObject& root) {
                root.AddComponent<RectTransform>()->SetSizeDelta({400, 40});
                auto* item = root.AddComponent<NetFishItem>();
                item->fishImage = MakeImage("Icon", root.transform(), {0, 0, 40, 40});
                item->fishName = MakeText("Name", root.transform(), {50, 0, 200, 40});
                item->fishWeight = MakeText("Weight", root.transform(), {250, 0, 100, 40});
                Button* release = MakeButton("Release", root.transform(), {360, 0, 40, 40});
                // The handler captures the item built in this same run, so each row's button acts
                // on its own row.
                release->onClick.AddListener(item, [item] { item->RemoveFishBtn(); });
            }};
}

Prefab RecordTemplate() {
    return {"FishRecordPanel", [](GameObject& root) {
                root.AddComponent<RectTransform>()->SetSizeDelta({400, 300});
                root.AddComponent<Image>();
                auto* panel = root.AddComponent<FishRecordPanel>();
                panel->fishImage = MakeImage("Fish", root.transform(), {150, 150, 100, 100});
                panel->mainText = MakeText("Main", root.transform(), {0, 260, 400, 40}, "authored title");
                panel->fishText = MakeText("FishText", root.transform(), {0, 100, 400, 40});
                // The prize text is a child of this object, so switching the object off hides the
                // text with it.
                RectTransform* prize = Place(ui::CreateRect("CoinsPrize", root.transform()), {0, 0, 400, 80});
                panel->coinsPrize = prize->gameObject();
                panel->prizeText = MakeText("Prize", prize->transform(), {0, 0, 400, 80}, "authored prize");
            }};
}

CatchTestScene::CatchTestScene(tl::testing::TestWorld& w) : world(w) {
    // The language is fixed before the text manager is created, so the expected English names hold
    // from the start.
    SetLanguageOverride(OriginLanguageManager::kEnglish);
    CreateOriginLanguageManagerObject();
    gm = CreateGameManagerObject();
    world.Step();

    // One distinct picture per species, under the catalogue's icon paths.
    auto& icons = Icons();
    // Filling the list in catalogue order makes a species id equal to its position. Each species
    // gets its own sprite object, so comparing pointers is enough to prove which fish is shown.
    for (const GameFish& f : gm->game_fish) {
        icons.push_back(std::make_shared<Sprite>());
        icons.back()->name = f.Icon;
        Resources::Add<Sprite>(f.Icon, icons.back());
    }

    // The hook captures this scene, so the scene must stay alive for as long as the hook can be
    // called.
    EquipmentHooks::Current().adInGame = [this] { ++adverts; };

    // Pixel-scale interface: canvas units are screen pixels (1280 x 720, origin bottom-left).
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = canvasObject->AddComponent<Canvas>();
    Transform* root = canvasObject->transform();

    netButton = MakeButton("FishNetButton", root, {1180, 600, 80, 80})->gameObject();
    ringImage = MakeImage("Ring", netButton->transform(), {0, 0, 80, 80});
    ring = ringImage->gameObject()->AddComponent<BindCircleForImage>();
    ring->CircleImage = ringImage;
    ring->value = 0.0f;

    RectTransform* panelRect = Place(ui::CreateRect("FishNetPanel", root), {340, 60, 600, 600});
    panelRect->gameObject()->AddComponent<Image>();
    netPanel = panelRect->gameObject();
    RectTransform* list = Place(ui::CreateRect("Content", panelRect), {100, 0, 400, 600});
    auto* layout = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    // With height expansion and height control both off, rows keep the 40 units of their template
    // and are not stretched over the 600-high list.
    layout->childForceExpandHeight = false;
    layout->childControlHeight = false;
    rowContainer = list->gameObject();
    netPanel->SetActive(false);

    RectTransform* infoRect = Place(ui::CreateRect("FishInfoPanel", root), {40, 500, 400, 200});
    catchPanelObject = infoRect->gameObject();
    // Hidden before the FishInfoPanel is added, so the panel first becomes active in Land, when
    // its text fields are already assigned.
    catchPanelObject->SetActive(false);
    catchName = MakeText("FishName", infoRect->transform(), {0, 150, 400, 50});
    catchWeight = MakeText("FishWeight", infoRect->transform(), {0, 100, 400, 50});
    catchInfo = MakeText("InfoText", infoRect->transform(), {0, 50, 400, 50});
    keepButton = MakeButton("Keep", infoRect->transform(), {0, 0, 190, 50});
    releaseButton = MakeButton("Release", infoRect->transform(), {210, 0, 190, 50});
    catchPanel = catchPanelObject->AddComponent<FishInfoPanel>();
    catchPanel->fishName = catchName;
    catchPanel->fishWeight = catchWeight;
    catchPanel->infoText = catchInfo;

    angler = GameObject::Create("Angler");
    angler->tag = "Player";
    fishingSource = angler->AddComponent<AudioSource>();
    fishingSource->playOnAwake = false;
    fishing = angler->AddComponent<FishingScript>();
    fishing->SetEnabled(false);
    fish = angler->AddComponent<FishManager>();
    fish->FishInfoUI = catchPanelObject;
    equipment = angler->AddComponent<ActiveEqupment>();
    equipment->SetEnabled(false);
    equipment->fishNetPanel = netPanel;
    equipment->fishNetItemsContainer = rowContainer;
    // The record pop-up's prefab is left unset; tests that need it assign RecordTemplate
    // themselves.
    equipment->fishItemPrefab = std::make_shared<Prefab>(RowTemplate());
    equipment->fishNetButton = netButton;
    sounds = angler->AddComponent<SoundPlayer>();
    sounds->SetEnabled(false);
    // 4410 mono samples at 44100 Hz last 0.1 s, so a test must check that the sound is playing
    // within a few frames of starting it.
    std::vector<float> samples(4410, 0.25f);
    splash = std::make_shared<AudioClip>("Splash", samples, 1, 44100);
    sounds->Clips = {nullptr, splash};  // only clip 1 can be heard

    ActiveEqupment* eq = equipment;
    keepButton->onClick.AddListener([eq] { KeepNet::KeepFishBtn(*eq); });
    releaseButton->onClick.AddListener([eq] { KeepNet::ReleaseFishBtn(*eq); });
    netButton->GetComponent<Button>()->onClick.AddListener([eq] { KeepNet::ShowFishNet(*eq); });

    world.Step();
}

// The fish data and the landed flag are set before the panel is activated, because the panel fills
// its texts on activation. If it is already active, the last line triggers nothing.
void CatchTestScene::Land(int fishId, float weight) {
    fish->random_fish_id = fishId;
    fish->fish_weight = weight;
    FishManager::isCatch() = true;
    catchPanelObject->SetActive(true);
}

// Changes only the player data: the ring and an open list stay as they are until KeepNet updates
// them. A refused fish fails the test, but the assertion returns only from this function and the
// test body carries on.
void CatchTestScene::FillNet(const std::vector<std::pair<int, float>>& fishes) {
    for (auto [id, weight] : fishes) ASSERT_TRUE(gm->PlayerData_.AddFishToNet(id, weight));
}

std::vector<NetFishItem*> CatchTestScene::Rows() const {
    std::vector<NetFishItem*> rows;
    Transform* t = rowContainer->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* row = t->GetChild(i)->gameObject()->GetComponent<NetFishItem>()) rows.push_back(row);
    return rows;
}

void CatchTestScene::ReloadPlayer() {
    // Starting from a blank record makes sure that whatever is found afterwards came from the
    // stores and not from memory.
    gm->PlayerData_ = PlayerData{};
    gm->PlayerData_.GetDataFromPrefs();
}

RecordingListener* CatchTestScene::AddListener(const std::string& label) {
    GameObject* go = GameObject::Create(label);
    // The listener registers itself in Awake, so the order of AddListener calls is the order in
    // which listeners are told. The log belongs to the scene, which must outlive the listener's
    // reports.
    auto* listener = go->AddComponent<RecordingListener>();
    listener->label = label;
    listener->log = &reports;
    return listener;
}

}  // namespace catch_test
