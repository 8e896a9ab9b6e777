// What the canvas hands to the renderer: order, opacity, clipping, geometry, and rebuilding only on change.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Texture.h"
#include "tests/engine/ui/UITestSupport.h"

namespace tl::testing {
namespace {

struct DrawLists : ::testing::Test {
    TestWorld world;
    Canvas* canvas = nullptr;
    Transform* root = nullptr;
    void SetUp() override {
        canvas = PixelCanvas();
        root = canvas->transform();
    }
    const UIDrawList& Draw() {
        world.Step();
        return canvas->drawList();
    }
    // The colour of the first vertex of each quad, in draw order.
    static std::vector<Color> QuadColors(const UIDrawList& list) {
        std::vector<Color> out;
        for (size_t i = 0; i < list.vertices.size(); i += 4) out.push_back(list.vertices[i].color);
        return out;
    }
};

TEST_F(DrawLists, HierarchyOrderIsDrawOrderAndOneBatchPerTextureRun) {
    Image* back = MakeImage("Back", root, {0, 0, 100, 100}, Color::red());
    Image* a = MakeImage("A", back->transform(), {0, 0, 10, 10}, Color::green());
    MakeImage("B", back->transform(), {20, 0, 10, 10}, Color::blue());
    const UIDrawList& list = Draw();
    EXPECT_EQ(QuadColors(list), (std::vector<Color>{Color::red(), Color::green(), Color::blue()}));
    ASSERT_EQ(list.commands.size(), 1u);  // all plain colour, unclipped: one command
    EXPECT_EQ(list.commands[0].indexCount, 18u);
    EXPECT_EQ(list.commands[0].texture, nullptr);
    EXPECT_LE(list.commands[0].clip.width, 0);

    a->transform()->SetAsLastSibling();
    EXPECT_EQ(QuadColors(Draw()), (std::vector<Color>{Color::red(), Color::blue(), Color::green()}));

    // A textured image between two plain ones splits the batch in three.
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = 4;
    tex->pixels.assign(64, 255);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    sprite->rect = {0, 0, 4, 4};
    GameObject::Find("B")->GetComponent<Image>()->sprite = sprite;
    const UIDrawList& split = Draw();
    ASSERT_EQ(split.commands.size(), 3u);
    EXPECT_EQ(split.commands[1].texture, tex.get());

    // Vertices are in screen pixels: B sits 20 pixels right of the canvas corner.
    EXPECT_EQ(split.vertices[4].position, Vec2(20, 0));
}

TEST_F(DrawLists, GroupOpacityMultipliesDownAndZeroOpacityDrawsNothing) {
    Image* outer = MakeImage("Outer", root, {0, 0, 100, 100}, {1, 1, 1, 0.8f});
    Image* inner = MakeImage("Inner", outer->transform(), {0, 0, 10, 10});
    outer->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    auto colors = QuadColors(Draw());
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_NEAR(colors[0].a, 0.4f, 1e-6f);
    EXPECT_NEAR(colors[1].a, 0.25f, 1e-6f);
    innerGroup->ignoreParentGroups = true;
    EXPECT_NEAR(QuadColors(Draw())[1].a, 0.5f, 1e-6f);
    outer->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_EQ(QuadColors(Draw()).size(), 1u);  // only the inner one, which ignores its parents
}

TEST_F(DrawLists, MasksClipTheirSubtreeAndCullWhatIsOutside) {
    Image* view = MakeImage("View", root, {100, 100, 200, 100});
    view->gameObject()->AddComponent<RectMask2D>();
    MakeImage("Inside", view->transform(), {150, 50, 100, 100}, Color::green());   // hangs over the right edge
    MakeImage("Outside", view->transform(), {500, 0, 50, 50}, Color::blue());      // wholly outside
    const UIDrawList& list = Draw();
    auto colors = QuadColors(list);
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[1], Color::green());
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_LE(list.commands[0].clip.width, 0);  // the mask's own image is not clipped
    EXPECT_EQ(list.commands[1].clip, Rect(100, 100, 200, 100));

    // Nested masks intersect; a Mask without its graphic hides its own image.
    Image* inner = GameObject::Find("Inside")->GetComponent<Image>();
    inner->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    MakeImage("Deep", inner->transform(), {0, 0, 100, 100}, Color::red());
    const UIDrawList& nested = Draw();
    colors = QuadColors(nested);
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[1], Color::red());
    EXPECT_EQ(nested.commands.back().clip, Rect(250, 150, 50, 50));

    // The pointer is clipped too: the part of Deep outside the view cannot be hit.
    std::vector<RaycastResult> hits;
    EventSystem::current().RaycastAll({320, 170}, hits);
    EXPECT_TRUE(hits.empty());
    EventSystem::current().RaycastAll({270, 170}, hits);
    ASSERT_EQ(hits.size(), 3u);  // Deep, then Inside, then View (Inside's image is hidden, still a target)
    EXPECT_EQ(hits[0].gameObject->name, "Deep");
}

TEST_F(DrawLists, ListsAreRebuiltOnlyWhenSomethingDrawnChanges) {
    Image* img = MakeImage("Img", root, {0, 0, 100, 100});
    RectTransform* labelRect = ui::CreateRect("Label", root);
    Text* label = labelRect->gameObject()->AddComponent<Text>();
    label->text = "Score 0";
    UISystem& ui = UISystem::Get();
    Draw();
    const uint64_t builds = ui.buildCount;
    world.Step(5);
    EXPECT_EQ(ui.buildCount, builds);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"colour", [&] { img->color = Color::red(); }},
        {"fill", [&] { img->type = Image::Type::Filled; img->fillAmount = 0.3f; }},
        {"move", [&] { img->transform()->SetLocalPosition({5, 5, 0}); }},
        {"size", [&] { img->rectTransform()->SetSizeDelta({50, 50}); }},
        {"text", [&] { label->text = "Score 1"; }},
        {"hide", [&] { img->gameObject()->SetActive(false); }},
        {"disable", [&] { label->SetEnabled(false); }},
        {"screen", [&] { world.engine().settings.screenWidth = 1000; }},
    };
    for (const auto& c : changes) {
        uint64_t before = ui.buildCount;
        c.apply();
        world.Step();
        EXPECT_EQ(ui.buildCount, before + 1) << c.what;
        world.Step();
        EXPECT_EQ(ui.buildCount, before + 1) << c.what << " (settled)";
    }
}

TEST_F(DrawLists, CanvasesRegisterInSortOrderAndLeaveWhenDestroyed) {
    Canvas* top = PixelCanvas("Top", 10);
    Canvas* bottom = PixelCanvas("Bottom", -5);
    MakeImage("I", top->transform(), {0, 0, 1, 1});
    world.Step();
    auto& reg = world.engine().Global<UIDrawRegistry>();
    ASSERT_EQ(reg.lists.size(), 3u);
    EXPECT_EQ(reg.lists[0], &bottom->drawList());
    EXPECT_EQ(reg.lists[1], &canvas->drawList());
    EXPECT_EQ(reg.lists[2], &top->drawList());
    EXPECT_EQ(reg.lists[2]->sortOrder, 10);
    ASSERT_TRUE(reg.prepare);

    // A nested canvas draws with its parent unless it overrides the sorting.
    GameObject* nested = GameObject::Create("Nested", top->transform());
    Canvas* nc = nested->AddComponent<Canvas>();
    MakeImage("N", nested->transform(), {0, 0, 1, 1});
    world.Step();
    EXPECT_EQ(reg.lists.size(), 3u);
    EXPECT_EQ(top->drawList().vertices.size(), 8u);
    nc->overrideSorting = true;
    nc->sortingOrder = 20;
    world.Step();
    EXPECT_EQ(reg.lists.size(), 4u);
    EXPECT_EQ(reg.lists.back(), &nc->drawList());
    EXPECT_EQ(top->drawList().vertices.size(), 4u);

    Object::Destroy(top->gameObject());
    world.Step();
    EXPECT_EQ(reg.lists.size(), 2u);
    reg.prepare();  // safe with the canvas gone
}

// Area of the filled fan (triangles of the last image in the list).
float FanArea(const UIDrawList& list) {
    float area = 0;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        Vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
             c = list.vertices[list.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

Vec2 FanCentroid(const UIDrawList& list) {
    Vec2 sum;
    float total = 0;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        Vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
             c = list.vertices[list.indices[i + 2]].position;
        float ar = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        sum += (a + b + c) * (ar / 3.0f);
        total += ar;
    }
    return total > 0 ? sum / total : Vec2{};
}

TEST_F(DrawLists, RadialFillCoversItsShareFromTheOriginInItsDirection) {
    Image* img = MakeImage("Dial", root, {0, 0, 100, 100});
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        float area;         // of the 100 x 100 image
        Vec2 centroidSide;  // sign of (centroid - centre) on each axis, 0 for "about centred"
    };
    // The fill goes by angle, so the area is its share only at multiples of 45 degrees: 0.8 (288 degrees)
    // stops on the right edge 18 degrees below the middle, leaving out 2500 - 0.5 * 50 * 50 tan 18.
    const float at08 = 10000 - (2500 - 0.5f * 50 * 50 * std::tan(18 * kDeg2Rad));
    const Case cases[] = {
        {0, true, 0.25f, 2500, {-1, -1}},   // from the bottom, clockwise: the bottom-left quarter
        {0, false, 0.25f, 2500, {1, -1}},   // counter-clockwise: the bottom-right quarter
        {2, true, 0.25f, 2500, {1, 1}},     // from the top, clockwise: the top-right quarter
        {1, true, 0.5f, 5000, {0, -1}},     // from the right, clockwise: the lower half
        {3, false, 0.5f, 5000, {0, -1}},    // from the left, counter-clockwise: the lower half
        {0, true, 0.625f, 6250, {-1, 0}},
        {0, true, 0.8f, at08, {0, 0}},
        {0, true, 1.0f, 10000, {0, 0}},
    };
    for (const auto& c : cases) {
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        const UIDrawList& list = Draw();
        EXPECT_NEAR(FanArea(list), c.area, 0.5f) << c.origin << " " << c.amount;
        Vec2 d = FanCentroid(list) - Vec2{50, 50};
        for (int axis = 0; axis < 2; ++axis) {
            float v = axis == 0 ? d.x : d.y, want = axis == 0 ? c.centroidSide.x : c.centroidSide.y;
            if (want == 0) {
                if (c.amount == 1.0f) {
                    EXPECT_NEAR(v, 0, 1e-3f);
                }
            } else {
                EXPECT_GT(v * want, 5) << c.origin << " axis " << axis;
            }
        }
    }
    img->fillAmount = 0;
    EXPECT_TRUE(Draw().vertices.empty());

    // Horizontal fill from the right keeps the right-hand share, with matching texture coordinates.
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillOrigin = 1;
    img->fillAmount = 0.3f;
    const UIDrawList& h = Draw();
    ASSERT_EQ(h.vertices.size(), 4u);
    EXPECT_NEAR(h.vertices[0].position.x, 70, 1e-4f);
    EXPECT_NEAR(h.vertices[0].uv.x, 0.7f, 1e-6f);
}

TEST_F(DrawLists, SlicedImageKeepsItsBordersAndShrinksThemWhenTooSmall) {
    auto tex = std::make_shared<Texture>();
    tex->width = 32;
    tex->height = 32;
    tex->pixels.assign(32 * 32 * 4, 255);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    sprite->rect = {0, 0, 32, 32};
    sprite->border = {8, 8, 8, 8};
    Image* img = MakeImage("Panel", root, {0, 0, 200, 100});
    img->sprite = sprite;
    img->type = Image::Type::Sliced;
    const UIDrawList& list = Draw();
    ASSERT_EQ(list.vertices.size(), 9u * 4u);
    // The middle column starts 8 pixels in, with the texture 8 texels in.
    EXPECT_EQ(list.vertices[12].position, Vec2(8, 0));
    EXPECT_NEAR(list.vertices[12].uv.x, 0.25f, 1e-6f);
    img->fillCenter = false;
    EXPECT_EQ(Draw().vertices.size(), 8u * 4u);
    img->rectTransform()->SetSizeDelta({8, 100});  // narrower than both borders: they share the width
    const UIDrawList& small = Draw();
    EXPECT_EQ(small.vertices[12].position.x, 4);  // the right column, after the empty middle one
    // Preserve aspect fits the square sprite inside the rectangle, on the pivot's side (bottom-left here).
    img->type = Image::Type::Simple;
    img->preserveAspect = true;
    img->rectTransform()->SetSizeDelta({200, 100});
    const UIDrawList& fit = Draw();
    EXPECT_EQ(fit.vertices[0].position, Vec2(0, 0));
    EXPECT_EQ(fit.vertices[2].position, Vec2(100, 100));
}

}  // namespace
}  // namespace tl::testing
