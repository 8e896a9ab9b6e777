/*
 * Builds a canvas with a title, a note and a grid of buttons made from the scene registry. The
 * registry is read once, while the canvas is built, so a scene has to be registered before then to
 * get a button. A press plays a sound, stops the menu music and loads the scene by name.
 */
#include "scenes/game/SceneLauncher.h"

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "scenes/ui/UITemplates.h"
#include "ui/BKMusic.h"

using namespace tl;

namespace {

// Starts the hub music at the first frame, as the hub will.
class LauncherMusic : public Component {
public:
    void Start() override {
        // Resets the time scale whatever value the scene before left behind, for example a stopped
        // clock.
        Time::SetTimeScale(1.0f);
        if (BKMusic* music = BKMusic::Instance()) music->PlayMusic("Sounds/MenuBGM");
    }
};

}  // namespace

void BuildSceneLauncher() {
    Canvas* canvas = ui::CreateCanvas("LauncherCanvas");
    canvas->gameObject()->AddComponent<LauncherMusic>();
    RectTransform* root = canvas->rectTransform();
    RectTransform* back = ui::CreateRect("Background", root);
    ui_build::Stretch(back);
    auto* backImage = back->gameObject()->AddComponent<Image>();
    backImage->color = Color::FromRGBA8(22, 60, 82);
    backImage->raycastTarget = false;

    Text* title = ui_build::Label(root, "Title", "Scene launcher", 40, 900, 60);
    // Anchored to the top centre, so the negative offsets here and on the note count down from the
    // top edge at any canvas height.
    title->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    title->rectTransform()->SetAnchoredPosition({0, -50});
    title->fontStyle = FontStyle::Bold;
    title->color = Color::FromRGBA8(240, 232, 200);
    Text* note = ui_build::Label(root, "Note",
                                 "The hub is not built yet: this plain launcher stands in for it. Pick a scene to open.",
                                 20, 900, 40);
    note->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    note->rectTransform()->SetAnchoredPosition({0, -100});
    note->color = Color::FromRGBA8(200, 214, 222);

    RectTransform* list = ui::CreateRect("Scenes", root);
    list->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    list->SetSizeDelta({720, 380});
    list->SetAnchoredPosition({0, -50});
    auto* grid = list->gameObject()->AddComponent<GridLayoutGroup>();
    // Two columns take 340 + 20 + 340 = 700 of the 720 units; a third would need 1060.
    grid->cellSize = {340, 56};
    grid->spacing = {20, 14};
    grid->childAlignment = TextAnchor::UpperCenter;

    for (const SceneDefinition& def : SceneManager::RegisteredScenes()) {
        // Leaves out the two startup scenes and this launcher itself, which is registered with
        // index -1 and so has to be matched by name.
        if (def.buildIndex == 0 || def.buildIndex == 1 || def.name == "MainScene") continue;
        RectTransform* item = ui::CreateRect(def.name, list);
        auto* image = item->gameObject()->AddComponent<Image>();
        image->color = Color::FromRGBA8(236, 226, 190);
        auto* button = item->gameObject()->AddComponent<Button>();
        // Copied into the listener, which runs long after the loop's reference has gone.
        const std::string name = def.name;
        button->onClick.AddListener([name] {
            if (BKMusic* music = BKMusic::Instance()) {
                music->PlaySound("Sounds/Button");
                // The player outlives the scene, so the menu track is stopped here rather than
                // left to end with the launcher.
                music->StopMusic();
            }
            SceneManager::LoadScene(name);
        });
        Text* label = ui_build::Label(item, "Label", def.name.c_str(), 22, 340, 56);
        // Replaces the fixed 340 by 56 size with anchors, so the label follows whatever size the
        // grid gives its item.
        ui_build::Stretch(label->rectTransform());
        label->color = Color::FromRGBA8(30, 40, 50);
    }
}
