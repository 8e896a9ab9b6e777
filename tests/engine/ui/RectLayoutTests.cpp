// Rectangles, the canvas scaler and the layout groups, checked against hand-computed numbers.

#include <gtest/gtest.h>

#include "tests/engine/ui/UITestSupport.h"

namespace tl::testing {
namespace {

// Checks rectangle placement, canvas scaling and layout groups by building small trees of rects
// and comparing the results with numbers worked out by hand. Anchors, pivot, size and anchored
// position go in as canvas units. The canvas tests multiply the outcome by the scale factor and
// compare it with world corners, while the layout tests stay in local units. Setters on a rect are
// read back at once, but a new screen size or a changed layout group needs a world step, or a
// forced rebuild, before its result is checked.
constexpr float kEps = 1e-3f;

// Compares corner 0 with the bottom left and corner 2 with the top right. Two opposite corners fix
// a rectangle only while its sides lie along the axes, so turned rects are checked through
// WorldRect instead.
void ExpectCorners(const RectTransform* rt, Vec2 bottomLeft, Vec2 topRight) {
    Vec3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, bottomLeft.x, kEps);
    EXPECT_NEAR(c[0].y, bottomLeft.y, kEps);
    EXPECT_NEAR(c[2].x, topRight.x, kEps);
    EXPECT_NEAR(c[2].y, topRight.y, kEps);
}

struct ScaledCanvas : ::testing::Test {
    TestWorld world;
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
    void SetUp() override {
        canvas = ui::CreateCanvas("Canvas");  // reference 1024x576, height matched in landscape
        root = canvas->rectTransform();
    }
};

// The height ratio decides the scale: 720 / 576 = 1.25. The root is then 1280 / 1.25 = 1024 units
// wide, so the canvas still covers the whole screen.
TEST_F(ScaledCanvas, LandscapeScreenScalesByHeight) {
    ASSERT_EQ(world.engine().settings.screenWidth, 1280);
    ASSERT_EQ(world.engine().settings.screenHeight, 720);
    EXPECT_NEAR(canvas->scaleFactor(), 1.25f, 1e-6f);
    Rect r = root->rect();
    EXPECT_NEAR(r.width, 1024, kEps);
    EXPECT_NEAR(r.height, 576, kEps);
    ExpectCorners(root, {0, 0}, {1280, 720});

    // Bottom-left anchored, bottom-left pivot.
    RectTransform* a = ui::CreateRect("A", root);
    a->SetAnchors({0, 0}, {0, 0});
    a->SetPivot({0, 0});
    a->SetSizeDelta({100, 50});
    // With both anchors and the pivot at the bottom left, the anchored position is that corner
    // itself: 10 * 1.25 = 12.5 pixels. The right edge lies at (10 + 100) * 1.25 = 137.5.
    a->SetAnchoredPosition({10, 20});
    ExpectCorners(a, {12.5f, 25}, {137.5f, 87.5f});

    // Stretched with 10-unit margins.
    RectTransform* b = ui::CreateRect("B", root);
    b->SetAnchors({0, 0}, {1, 1});
    b->SetOffsetMin({10, 10});
    b->SetOffsetMax({-10, -10});
    EXPECT_NEAR(b->rect().width, 1004, kEps);
    EXPECT_NEAR(b->rect().height, 556, kEps);
    // sizeDelta is the size minus the span between the anchors, so a stretched rect with margins
    // has a negative one: 1004 - 1024 = -20.
    EXPECT_NEAR(b->sizeDelta().x, -20, kEps);
    ExpectCorners(b, {12.5f, 12.5f}, {1267.5f, 707.5f});
    // Asks for a final width whatever the anchors are, so the call has to take the 1024-unit
    // anchor span off again and leaves a sizeDelta of -524.
    b->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_NEAR(b->sizeDelta().x, 500 - 1024, kEps);
    EXPECT_NEAR(b->rect().width, 500, kEps);

    // Top-right anchored and pivoted, inset by 5 units.
    RectTransform* c = ui::CreateRect("C", root);
    c->SetAnchors({1, 1}, {1, 1});
    c->SetPivot({1, 1});
    c->SetSizeDelta({200, 100});
    c->SetAnchoredPosition({-5, -5});
    ExpectCorners(c, {1023.75f, 588.75f}, {1273.75f, 713.75f});
    // Offsets run from the anchor to the rect's corners. The right edge sits 5 units inside the
    // anchor and the rect is 200 wide, so the left one is at -5 - 200 = -205.
    EXPECT_NEAR(c->offsetMin().x, -205, kEps);
    EXPECT_NEAR(c->offsetMax().y, -5, kEps);

    // A child of C scaled twice and turned a quarter turn about its pivot (C's centre).
    RectTransform* d = ui::CreateRect("D", c);
    // Anchors, pivot and position keep the values CreateRect gives, which put D's pivot on the
    // centre of C.
    d->SetSizeDelta({40, 20});
    d->transform()->SetLocalScale({2, 2, 1});
    d->transform()->SetLocalEulerAngles({0, 0, 90});
    // C's centre on screen: (1023.75 + 1273.75) / 2, (588.75 + 713.75) / 2.
    Rect w = d->WorldRect();
    EXPECT_NEAR(w.center().x, 1148.75f, kEps);
    EXPECT_NEAR(w.center().y, 651.25f, kEps);
    EXPECT_NEAR(w.width, 20 * 2 * 1.25f, kEps);  // turned: the short side lies along x
    EXPECT_NEAR(w.height, 40 * 2 * 1.25f, kEps);
    // The turned rect is 50 pixels wide and 100 high, so 45 pixels from the centre is inside along
    // y (half is 50) but outside along x (half is 25). A hit test that ignored the rotation would
    // swap the two answers.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(d, {1148.75f, 651.25f + 45}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(d, {1148.75f + 45, 651.25f}));
}

TEST_F(ScaledCanvas, PortraitScreenScalesByWidthAndChildrenFollow) {
    RectTransform* top = ui::CreateRect("TopBar", root);
    // Anchored along the whole top edge, so the width follows the canvas and only the 80-unit
    // height is fixed. That is 100 pixels at scale 1.25.
    top->SetAnchors({0, 1}, {1, 1});
    top->SetPivot({0.5f, 1});
    top->SetSizeDelta({0, 80});
    top->SetAnchoredPosition({0, 0});
    ExpectCorners(top, {0, 720 - 100}, {1280, 720});

    world.engine().settings.screenWidth = 720;
    world.engine().settings.screenHeight = 1280;
    // The step lets the canvas take up the new screen size. The scale drops to 720 / 1024 = 0.703,
    // the root becomes about 1820 units high, and the bar shrinks to 56.25 pixels.
    world.Step();
    const float s = 720.0f / 1024.0f;
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-6f);
    EXPECT_NEAR(root->rect().width, 1024, kEps);
    EXPECT_NEAR(root->rect().height, 1280 / s, 1e-2f);
    ExpectCorners(top, {0, 1280 - 80 * s}, {720, 1280});
    EXPECT_NEAR(top->rect().width, 1024, kEps);
}

TEST(CanvasScalerModes, MatchBlendsInLogSpaceAndExpandShrinkPickTheAxis) {
    CanvasScaler sc;
    sc.referenceResolution = {800, 600};
    sc.screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    sc.matchWidthOrHeight = 0.5f;
    // 1600x600: width ratio 2, height ratio 1; halfway in log space is sqrt(2).
    EXPECT_NEAR(sc.ScaleFor({1600, 600}), std::sqrt(2.0f), 1e-5f);
    // Expand takes the smaller of the two ratios, 1, and Shrink the larger, 2.
    sc.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    EXPECT_NEAR(sc.ScaleFor({1600, 600}), 1.0f, 1e-6f);
    sc.screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
    EXPECT_NEAR(sc.ScaleFor({1600, 600}), 2.0f, 1e-6f);
    // In this mode the screen size plays no part and the fixed factor comes back unchanged.
    sc.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    sc.scaleFactor = 3;
    EXPECT_EQ(sc.ScaleFor({1600, 600}), 3.0f);
}

TEST_F(ScaledCanvas, ParentResizeKeepsAnchoredPositionAndReparentingFollowsTheFlag) {
    RectTransform* panel = ui::CreateRect("Panel", root);
    panel->SetSizeDelta({400, 300});
    RectTransform* item = ui::CreateRect("Item", panel);
    item->SetAnchors({1, 0}, {1, 0});
    item->SetSizeDelta({20, 20});
    item->SetAnchoredPosition({-10, 10});
    // Panel centred on the canvas (512, 288): its bottom-right corner at (712, 138).
    ExpectCorners(item, {(712 - 20) * 1.25f, (138) * 1.25f}, {(712) * 1.25f, (158) * 1.25f});
    panel->SetSizeDelta({600, 300});  // the corner moves out by 100 units; the item stays pinned to it
    // The stored anchored position must not change when the parent resizes; only the world corners
    // move, from 712 to 812 units at the right edge.
    EXPECT_NEAR(item->anchoredPosition().x, -10, kEps);
    ExpectCorners(item, {(812 - 20) * 1.25f, 138 * 1.25f}, {812 * 1.25f, 158 * 1.25f});

    RectTransform* other = ui::CreateRect("Other", root);
    other->SetAnchors({0, 0}, {0, 0});
    other->SetPivot({0, 0});
    other->SetSizeDelta({100, 100});
    // Keeping the anchored position under the new parent: pinned to its bottom-right corner.
    item->transform()->SetParent(other->transform(), false);
    EXPECT_NEAR(item->anchoredPosition().x, -10, kEps);
    ExpectCorners(item, {80 * 1.25f, 0}, {100 * 1.25f, 20 * 1.25f});
    // Keeping the world position: the anchored position is worked out from where it stays.
    Rect before = item->WorldRect();
    item->transform()->SetParent(panel->transform(), true);
    Rect after = item->WorldRect();
    EXPECT_NEAR(after.x, before.x, 1e-2f);
    EXPECT_NEAR(after.y, before.y, 1e-2f);
    // Under Other the item's centre was at (90, 10) in canvas units. Panel's bottom-right corner
    // is at (812, 138), so the same spot is now (-722, -128) from the anchor.
    EXPECT_NEAR(item->anchoredPosition().x, 90 - 812, 1e-2f);
    EXPECT_NEAR(item->anchoredPosition().y, 10 - 138, 1e-2f);
}

TEST_F(ScaledCanvas, InsetFromParentEdge) {
    RectTransform* r = ui::CreateRect("R", root);
    // Each call sets one axis and must leave the other alone. The top inset gives y from 576 - 60
    // to 576 - 10, and the left inset then gives x from 20 to 50.
    r->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
    r->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 30);
    ExpectCorners(r, {20 * 1.25f, (576 - 60) * 1.25f}, {50 * 1.25f, (576 - 10) * 1.25f});
}

// ---- layout groups ----

struct LayoutFixture : ::testing::Test {
    TestWorld world;
    RectTransform* root = nullptr;
    void SetUp() override { root = PixelCanvas()->rectTransform(); }
    // The new rect's anchors coincide, so sizeDelta is its actual size.
    RectTransform* Group(Vec2 size) {
        RectTransform* g = ui::CreateRect("Group", root);
        g->SetSizeDelta(size);
        return g;
    }
    // The size is only a starting value where the group controls its children: the horizontal
    // group and the grid below replace it.
    static RectTransform* Child(RectTransform* parent, Vec2 size) {
        RectTransform* c = ui::CreateRect("Child", parent);
        c->SetSizeDelta(size);
        return c;
    }
};

TEST_F(LayoutFixture, VerticalGroupStacksFromTheTopWithPaddingAndSpacing) {
    RectTransform* g = Group({200, 400});
    auto* v = g->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The first entry acts as the left padding and the third as the top padding.
    v->padding = {10, 0, 20, 0};
    v->spacing = 5;
    // With control and expansion off the children keep their own sizes, so the group only
    // positions them.
    v->childControlWidth = v->childControlHeight = false;
    v->childForceExpandWidth = v->childForceExpandHeight = false;
    RectTransform* a = Child(g, {50, 30});
    RectTransform* b = Child(g, {60, 40});
    RectTransform* c = Child(g, {70, 50});
    LayoutRebuilder::ForceRebuildLayoutImmediate(g);
    // Positions from the top-left corner: tops at 20, 55, 100; left edges at 10.
    EXPECT_NEAR(a->anchoredPosition().x, 35, kEps);
    EXPECT_NEAR(a->anchoredPosition().y, -35, kEps);
    EXPECT_NEAR(b->anchoredPosition().y, -75, kEps);
    EXPECT_NEAR(c->anchoredPosition().y, -125, kEps);
    EXPECT_NEAR(c->anchoredPosition().x, 45, kEps);
    EXPECT_NEAR(v->preferredHeight(), 20 + 30 + 40 + 50 + 2 * 5, kEps);

    // A fitter sizes the group to its content; an inactive child takes no room.
    auto* fit = g->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    b->gameObject()->SetActive(false);
    world.Step();
    // The hidden child takes its spacing with it: one gap of 5 remains between the two visible
    // ones, for a height of 105.
    EXPECT_NEAR(g->rect().height, 20 + 30 + 50 + 5, kEps);
    EXPECT_NEAR(c->anchoredPosition().y, -(20 + 30 + 5) - 25, kEps);
}

TEST_F(LayoutFixture, HorizontalGroupSharesSurplusByFlexibility) {
    RectTransform* g = Group({300, 50});
    auto* h = g->gameObject()->AddComponent<HorizontalLayoutGroup>();
    RectTransform* a = Child(g, {10, 10});
    RectTransform* b = Child(g, {10, 10});
    // The preferred width takes the place of the child's own 10 units, so the pair asks for 50 +
    // 100 = 150 of the 300 available.
    a->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(50);
    b->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(100);
    world.Step();
    // 150 surplus over two force-expanded children: 75 each.
    EXPECT_NEAR(a->rect().width, 125, kEps);
    EXPECT_NEAR(b->rect().width, 175, kEps);
    EXPECT_NEAR(a->rect().height, 50, kEps);
    EXPECT_NEAR(b->anchoredPosition().x, 125 + 175 * 0.5f, kEps);

    // Without expansion the pair is centred as a block.
    h->childForceExpandWidth = false;
    h->childAlignment = TextAnchor::MiddleCenter;
    world.Step();
    EXPECT_NEAR(a->rect().width, 50, kEps);
    // The 150-unit block leaves 150 spare, half of it on each side. A spans 75 to 125 with its
    // centre at 100, and B follows directly with its centre at 175.
    EXPECT_NEAR(a->anchoredPosition().x, 75 + 25, kEps);
    EXPECT_NEAR(b->anchoredPosition().x, 75 + 50 + 50, kEps);
}

TEST_F(LayoutFixture, GridFillsRowsOfFixedColumnCount) {
    RectTransform* g = Group({400, 300});
    auto* grid = g->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child(g, {1, 1}));
    world.Step();
    struct Case {
        int index;
        Vec2 anchored;
    };
    // A cell's pitch is its size plus the spacing, 110 by 55. Index 4 is row 1, column 1: x = 110
    // + 50 = 160 and y = -(55 + 25) = -80.
    const Case cases[] = {{0, {50, -25}}, {2, {270, -25}}, {3, {50, -80}}, {4, {160, -80}}};
    for (const auto& c : cases) {
        EXPECT_NEAR(cells[c.index]->anchoredPosition().x, c.anchored.x, kEps) << c.index;
        EXPECT_NEAR(cells[c.index]->anchoredPosition().y, c.anchored.y, kEps) << c.index;
        EXPECT_NEAR(cells[c.index]->rect().width, 100, kEps);
    }
    // Five cells in three columns need two rows: 2 * 50 + 5 = 105.
    EXPECT_NEAR(grid->preferredHeight(), 105, kEps);

    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    grid->childAlignment = TextAnchor::UpperRight;
    world.Step();
    // Mirrored: the first cell in the rightmost column, the block flush right (400 - 320 = 80 spare).
    EXPECT_NEAR(cells[0]->anchoredPosition().x, 80 + 220 + 50, kEps);
}

TEST_F(LayoutFixture, ContentSizeFitterTakesTheTextsPreferredSize) {
    RectTransform* r = ui::CreateRect("Label", root);
    Text* t = r->gameObject()->AddComponent<Text>();
    t->text = "Hello";
    t->fontSize = 20;
    auto* fit = r->gameObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    world.Step();
    float w = t->preferredWidth();
    // A loose range, since the exact width depends on the font; the rect is then compared with the
    // measured value.
    EXPECT_GT(w, 40);
    EXPECT_LT(w, 80);
    EXPECT_NEAR(r->rect().width, w, kEps);
    EXPECT_NEAR(r->rect().height, FontLibrary::Get().LineHeight(20), 0.5f);
    t->text = "Hello Hello";
    world.Step();
    // Two copies of the word plus a space must be wider than twice one word, which also shows that
    // the fitter measures again after the text changes.
    EXPECT_GT(r->rect().width, 2 * w);
}

}  // namespace
}  // namespace tl::testing
