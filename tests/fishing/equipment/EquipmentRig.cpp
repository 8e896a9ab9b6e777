/*
 * Builds the fishing scene that the equipment tests run in. The constructor makes the game
 * manager, runs one frame and registers a prefab, material or sprite under the catalogue's paths,
 * so that later loads by path find something. Own and Use then write the player's stock and stored
 * choice, and StartAngler creates the canvas controls and the angler and runs another frame. That
 * order matters, because the equipment reads the stored choices when it starts.
 */
#include "tests/fishing/equipment/EquipmentRig.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/SecurePrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/BindCircleForImage.h"
#include "fishing/ButtonAddSubPanel.h"
#include "fishing/FishManager.h"
#include "fishing/FishingScript.h"
#include "fishing/OriginJoystick.h"
#include "fishing/Real.h"
#include "fishing/Rod.h"
#include "fishing/SteeringWheel.h"

using namespace tl;

namespace equipment_test {

namespace {

// Every type other than the five named here maps to the bait key, so callers must spell the type
// exactly as below.
const char* StoredKey(const std::string& type) {
    if (type == "Rod") return "CurrentROD";
    if (type == "Reel") return "CurrentREEL";
    if (type == "Line") return "CurrentLINE";
    if (type == "Float") return "CurrentFLOAT";
    if (type == "Hook") return "CurrentHOOK";
    return "CurrentBAIT";
}

// The builder keeps its own copy of `extra`, because it stays in the registered prefab after this
// call returns. The collider and the 0.1 height are there to be checked: the model tests expect
// the collider switched off and the local position kept.
void Template(const std::string& path, std::function<void(GameObject&)> extra) {
    Resources::AddPrefab(path, Prefab{path, [extra](GameObject& root) {
        root.AddComponent<BoxCollider>();
        root.transform()->SetLocalPosition({0, 0.1f, 0});
        if (extra) extra(root);
    }});
}

GameObject* Child(GameObject& parent, const std::string& name, const std::string& tag = "Untagged") {
    GameObject* g = GameObject::Create(name, parent.transform());
    g->tag = tag;
    return g;
}

// The ring and its image share one object. Badges are counted among that object's direct children,
// so nothing else is put under it here.
BindCircleForImage* Ring(Transform* canvas, const std::string& name) {
    RectTransform* rt = ui::CreateRect(name, canvas);
    auto* img = rt->gameObject()->AddComponent<Image>();
    auto* ring = rt->gameObject()->AddComponent<BindCircleForImage>();
    ring->CircleImage = img;
    return ring;
}

}  // namespace

Rig::Rig(testing::TestWorld& w) : world(w) {
    gm = CreateGameManagerObject();
    // Lets the new manager run a frame before its catalogue is read below.
    world.Step();
    const Catalogue& c = *gm;
    for (const auto& r : c.game_rods)
        Template(r.Model, [](GameObject& root) {
            root.AddComponent<Rod>()->reelContainer = Child(root, "ReelContainer");
            // The tags on the tip and the attach point let the model tests find them with
            // FindWithTag and compare them with what the fishing script holds.
            Child(root, "Tip", "LinePoint");
            Child(root, "Attach", "AttachLinePoint");
        });
    for (const auto& r : c.game_reels)
        Template(r.Model, [](GameObject& root) {
            auto* real = root.AddComponent<Real>();
            GameObject* spool = Child(root, "Spool");
            // This box is the only mesh renderer in the templates, so it is what the hide-rod test
            // finds below the rod.
            spool->AddComponent<MeshRenderer>(Primitives::Box(), Material::Make(Color::gray()));
            real->LineSzpula = spool;
        });
    for (const auto& f : c.game_floats) Template(f.Model, nullptr);
    for (const auto& h : c.game_hooks) Template(h.Model, nullptr);
    for (const auto& b : c.game_baits) Template(b.Model, nullptr);
    // A line has no model template; its path leads to a material instead.
    for (const auto& l : c.game_lines) Resources::Add<Material>(l.Material_line, Material::Make(Color::white()));
    // Each call makes a new sprite, so a test can tell one item's icon from another's by comparing
    // pointers with IconOf.
    auto icon = [](const std::string& path) {
        Resources::Add<Sprite>(path, Sprite::FromTexture(Texture::Make(2, 2), path));
    };
    for (const auto& b : c.game_baits) icon(b.Icon);
    for (const auto& l : c.game_lines) icon(l.Icon);
    for (const auto& h : c.game_hooks) icon(h.Icon);
    for (const auto& f : c.game_floats) icon(f.Icon);

}

// Stock and choice are separate records. A second call for the same type adds to the stock but
// replaces the choice, and Use alone can pick an item the player does not own.
void Rig::Own(const std::string& type, int id, int count) {
    gm->PlayerData_.AddSubItem(id, type, count);
    Use(type, id);
}

void Rig::Use(const std::string& type, int id) { SecurePrefs::SetInt(StoredKey(type), id); }

// Needs StartAngler first, since `equipment` is null until then.
int Rig::Stock(const std::string& type, int id) const { return equipment->GetAmountPlayerItem(type, id); }

std::shared_ptr<Sprite> Rig::IconOf(const std::string& path) const { return Resources::Load<Sprite>(path); }

void Rig::StartAngler() {
    Canvas* canvas = ui::CreateCanvas("Canvas");
    Transform* root = canvas->transform();
    RectTransform* knob = ui::CreateRect("Joystick", root);
    knob->SetSizeDelta({100, 100});
    // x 0.5 is neither the left edge (0) nor the right (1), so the side-setting test can tell a
    // moved control from an untouched one. The crank starts centred for the same check.
    knob->SetAnchors({0.5f, 0}, {0.5f, 0});
    knob->SetAnchoredPosition({0, 170});
    knob->gameObject()->AddComponent<Image>();
    joystick = knob->gameObject()->AddComponent<OriginJoystick>();
    RectTransform* crankRect = ui::CreateRect("Crank", root);
    crankRect->SetSizeDelta({200, 200});
    crankRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    crank = crankRect->gameObject()->AddComponent<Image>();
    // The wheel component sits apart from its picture, so a test can deactivate the picture while
    // the wheel goes on updating.
    GameObject* wheelObject = GameObject::Create("ReelCrank", root);
    wheel = wheelObject->AddComponent<SteeringWheel>();
    wheel->steeringWheel = crank;
    lineRing = Ring(root, "LineButton");
    hookRing = Ring(root, "HookButton");
    floatRing = Ring(root, "FloatButton");
    baitRing = Ring(root, "BaitButton");

    angler = GameObject::Create("Angler");
    GameObject* hand = Child(*angler, "RodContainer");
    GameObject* end = GameObject::Create("FloatPoint");
    fishing = angler->AddComponent<FishingScript>();
    fishing->joystic = joystick;
    fish = angler->AddComponent<FishManager>();
    equipment = angler->AddComponent<ActiveEqupment>();
    equipment->joystick = joystick;
    equipment->wheel = wheel;
    equipment->rodContainer = hand;
    equipment->floatContainer = Child(*end, "FloatContainer");
    equipment->baitContainer = Child(*end, "BaitContainer");
    equipment->hookContainer = Child(*end, "HookContainer");
    equipment->lineBtnProgress = lineRing;
    equipment->hookBtnProgress = hookRing;
    equipment->floatBtnProgress = floatRing;
    equipment->baitBtnProgress = baitRing;
    // The root has an image of its own besides the icon and count on child objects. The fade test
    // reads the root image and the count text.
    equipment->subItemBlinkPrefab = std::make_shared<Prefab>(Prefab{"Badge", [](GameObject& badge) {
        badge.AddComponent<RectTransform>();
        badge.AddComponent<Image>();
        auto* panel = badge.AddComponent<ButtonAddSubPanel>();
        GameObject* icon = Child(badge, "Icon");
        icon->AddComponent<RectTransform>();
        panel->itemImage = icon->AddComponent<Image>();
        GameObject* count = Child(badge, "Count");
        count->AddComponent<RectTransform>();
        panel->itemCountText = count->AddComponent<Text>();
    }});
    // Runs the first frame, in which the equipment puts the stored tackle on, so tests can read
    // the current ids straight after this call.
    world.Step();
}

// Looks only at direct children and leaves out those already marked for destruction, so a badge on
// its way out is not counted.
int Rig::BadgesUnder(const BindCircleForImage* ring) const {
    int n = 0;
    for (Transform* t : ring->transform()->children())
        if (t->gameObject()->GetComponent<ButtonAddSubPanel>() && !t->gameObject()->destroyPending()) ++n;
    return n;
}

}  // namespace equipment_test
