// The renderer on offscreen GL (Mesa llvmpipe): what ends up in the pixels for cameras, clear flags,
// layers, fog, render targets, icons, the outline glow, interface lists and the skies; and what it
// costs in uploads and allocations.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/Terrain.h"
#include "engine/render/text/TextMesh.h"
#include "engine/ui/UIDrawList.h"
#include "scenes/demo/RenderDemo.h"
#include "tests/engine/render/AllocationCounter.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

namespace tl::testing {
namespace {

// Gives each test its own world with a renderer on the shared GL platform. Tests build a scene
// with MakeCamera and MakeShape, draw it with Frame and then look at single pixels or at the
// renderer's stats.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the bodies can use the
        // renderer without a check.
        if (!GLEnvironment::platform()) GTEST_SKIP() << "no offscreen GL here";
        GLEnvironment::platform()->Attach(world.engine());
        renderer = &Renderer::Install(world.engine());
        // A fatal failure here stops the test before its body, where an inactive renderer would
        // make each pixel check fail for the wrong reason.
        ASSERT_TRUE(renderer->active());
    }

    Camera* MakeCamera(Vec3 at, Vec3 lookAt, CameraClearFlags clear = CameraClearFlags::SolidColor, Color bg = Color::black()) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(at);
        go->transform()->LookAt(lookAt);
        Camera* c = go->AddComponent<Camera>();
        c->clearFlags = clear;
        c->backgroundColor = bg;
        return c;
    }
    GameObject* MakeShape(std::shared_ptr<Mesh> mesh, Color color, Vec3 at, bool lit = false) {
        GameObject* go = GameObject::Create("Shape");
        go->transform()->SetPosition(at);
        go->AddComponent<MeshRenderer>(std::move(mesh), Material::Make(color, lit));
        return go;
    }
    // Advances the world by one step and reads what that step left on the screen. Changes to the
    // scene or settings therefore show up in the next Frame, not in an Image already taken.
    Image Frame() {
        world.Step();
        return ReadScreen();
    }
    // Compares red, green and blue but not alpha, which ReadScreen sets to opaque anyway. The
    // default tolerance of 0.03 is about 7 steps of an 8-bit channel.
    static void ExpectColor(const Image& img, int x, int y, Color want, float tol = 0.03f) {
        Color c = img.At(x, y);
        EXPECT_NEAR(c.r, want.r, tol) << "at " << x << "," << y;
        EXPECT_NEAR(c.g, want.g, tol) << "at " << x << "," << y;
        EXPECT_NEAR(c.b, want.b, tol) << "at " << x << "," << y;
    }

    TestWorld world;
    Renderer* renderer = nullptr;
};

TEST_F(RendererTest, CamerasDrawInDepthOrderIntoTheirViewportsWithFrames) {
    // Both this camera and the next fill the whole screen, so green would show if they were drawn
    // in the wrong order.
    MakeCamera({0, 0, -10}, {}, CameraClearFlags::SolidColor, Color::green())->depth = -1;  // covered by the next
    MakeCamera({0, 0, -10}, {}, CameraClearFlags::SolidColor, Color::red());
    Camera* pip = MakeCamera({0, 0, -10}, {}, CameraClearFlags::SolidColor, Color::blue());
    pip->depth = 1;
    // In fractions of the screen: the upper right quarter, x from 640 to 1279 and y from 360 to
    // 719. The 4 pixel frame then covers x 640 to 643 on the left and y 716 to 719 at the top,
    // which is why 642 and 718 must be white and 650 blue.
    pip->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    pip->drawFrame = true;
    pip->frameColor = Color::white();
    pip->frameWidth = 4;
    Image img = Frame();
    ExpectColor(img, 100, 100, Color::red());
    ExpectColor(img, 900, 200, Color::red());
    ExpectColor(img, 1000, 600, Color::blue());
    ExpectColor(img, 642, 540, Color::white());   // left edge of the frame
    ExpectColor(img, 1000, 718, Color::white());  // top edge
    ExpectColor(img, 650, 540, Color::blue());    // just inside
    EXPECT_EQ(renderer->stats().cameras, 3);
}

TEST_F(RendererTest, DepthOnlyClearDrawsOverThePreviousCamera) {
    MakeCamera({0, 0, -10}, {}, CameraClearFlags::SolidColor, Color::red());
    Camera* overlay = MakeCamera({0, 0, -10}, {}, CameraClearFlags::Depth);
    overlay->depth = 1;
    // This camera sees layer 5 alone. Its depth-only clear has to leave the red of the first
    // camera standing wherever the box does not cover it, as at (50, 50).
    overlay->cullingMask = 1u << 5;
    MakeShape(Primitives::Box({2, 2, 2}), Color::white(), {0, 0, 0})->layer = 5;
    Image img = Frame();
    ExpectColor(img, 640, 360, Color::white());
    ExpectColor(img, 50, 50, Color::red());
}

TEST_F(RendererTest, LayersOutsideTheCullingMaskAndObjectsOutOfViewAreNotDrawn) {
    Camera* cam = MakeCamera({0, 0, -10}, {});
    cam->cullingMask = ~(1u << 3);
    MakeShape(Primitives::Box({2, 2, 2}), Color::white(), {0, 0, 0})->layer = 3;
    MakeShape(Primitives::Box({2, 2, 2}), Color::white(), {0, 0, -30});  // behind the camera
    Image img = Frame();
    ExpectColor(img, 640, 360, Color::black());
    EXPECT_EQ(renderer->stats().drawCalls, 0);
    // The box on the masked layer is not counted as culled; the one behind the camera is.
    EXPECT_EQ(renderer->stats().culled, 1);
}

TEST_F(RendererTest, SunlightShadesFacesAndFogSwallowsDistance) {
    world.engine().settings.ambientLight = {0.2f, 0.2f, 0.2f, 1};
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({0, 90, 0});  // shining along +X: lights the -X faces
    sun->AddComponent<Light>()->color = Color::white();
    MakeCamera({0, 0, -10}, {});
    GameObject* box = MakeShape(Primitives::Box({1, 1, 1}), Color::white(), {0, 0, 0}, true);
    // Turned by 45 degrees, the box points an edge at the camera, with one face on either side of
    // the centre column 640. The samples at 620 and 660 thus fall on different faces.
    box->transform()->SetEulerAngles({0, 45, 0});
    Image lit = Frame();
    // The box shows two faces: the one turned towards -X is sunlit, the other only gets ambient light.
    Color sunny = lit.At(620, 360);
    Color shaded = lit.At(660, 360);
    // The sunlit face stands at 45 degrees to the light, and cos 45° is about 0.71 before any
    // ambient light is added, so 0.6 leaves some room. The other face should show the ambient 0.2
    // by itself.
    EXPECT_GT(Luminance(sunny), 0.6f);
    EXPECT_NEAR(Luminance(shaded), 0.2f, 0.05f);

    // Unlit white squares near and far, under black linear fog from 0 to 100 m.
    auto& s = world.engine().settings;
    s.fog = true;
    s.fogMode = FogMode::Linear;
    // Linear fog from 0 to 100 m leaves (100 - d) / 100 of the surface colour: 0.9 at 10 m and 0.2
    // at 80 m. With white squares and black fog that share is the luminance itself.
    s.fogStartDistance = 0;
    s.fogEndDistance = 100;
    s.fogColor = Color::black();
    // The box would otherwise stand in front of the far wall at the centre of the view.
    Object::Destroy(box);
    MakeShape(Primitives::Quad({1, 1}), Color::white(), {2, 0, 0});      // 10 m away
    MakeShape(Primitives::Quad({300, 300}), Color::white(), {0, 0, 70});  // 80 m away, behind everything
    Image fogged = Frame();
    Camera* cam = Camera::allCameras()[0];
    Vec3 nearQuad = cam->WorldToScreenPoint({2, 0, 0});
    // Screen points count from the bottom like the rows of an Image, so they index it without a
    // flip.
    EXPECT_NEAR(Luminance(fogged.At(static_cast<int>(nearQuad.x), static_cast<int>(nearQuad.y))), 0.9f, 0.04f);
    // Fog goes by depth along the view: the whole far wall, 80 m deep, gets the same share.
    for (Vec2 px : {Vec2{400, 360}, Vec2{640, 200}, Vec2{1000, 650}})
        EXPECT_NEAR(Luminance(fogged.At(static_cast<int>(px.x), static_cast<int>(px.y))), 0.2f, 0.03f);
    // The same pixel without fog must return to full white, which shows that the fog and not the
    // material darkened it.
    s.fog = false;
    Image clearAir = Frame();
    EXPECT_NEAR(Luminance(clearAir.At(1000, 650)), 1.0f, 0.02f);
}

TEST_F(RendererTest, MeshesGoToTheGpuOnceAndAgainOnlyAfterAChange) {
    MakeCamera({0, 0, -10}, {});
    auto mesh = Primitives::Sphere();
    MakeShape(mesh, Color::white(), {0, 0, 0});
    MakeShape(mesh, Color::red(), {2, 0, 0});
    world.Step();
    // Two objects share the mesh, yet it is uploaded once. The count belongs to a single frame, as
    // the 0 after the next step shows.
    EXPECT_EQ(renderer->stats().meshUploads, 1);
    world.Step();
    EXPECT_EQ(renderer->stats().meshUploads, 0);
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    mesh->positions[0].y += 0.1f;
    // Editing the positions in place has to be followed by MarkChanged, which announces the new
    // data to the renderer.
    mesh->MarkChanged();
    world.Step();
    EXPECT_EQ(renderer->stats().meshUploads, 1);
}

TEST_F(RendererTest, AMeshWithABadIndexIsReportedAndSkipped) {
    MakeCamera({0, 0, -10}, {});
    auto broken = std::make_shared<Mesh>("broken");
    broken->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Index 99 does not exist among three vertices. The green box next to it shows that the rest
    // of the frame is still drawn, and the single draw call that the broken mesh was left out.
    broken->indices = {0, 1, 99};
    broken->MarkChanged();
    MakeShape(broken, Color::white(), {0, 0, 0});
    MakeShape(Primitives::Box(), Color::green(), {3, 0, 0});
    // Has to exist before the frame is drawn, since the message is logged during that frame.
    LogCapture log;
    Image img = Frame();
    EXPECT_TRUE(log.Contains("mesh broken: an index points past its 3 vertices"));
    Vec3 p = Camera::allCameras()[0]->WorldToScreenPoint({3, 0, 0});
    ExpectColor(img, static_cast<int>(p.x), static_cast<int>(p.y), Color::green());
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST_F(RendererTest, ACameraRendersIntoATextureThatReadsBackAndShowsOnSurfaces) {
    auto target = Texture::MakeRenderTarget(64, 32, "view");
    Camera* cam = MakeCamera({0, 0, -10}, {}, CameraClearFlags::SolidColor, Color::green());
    cam->targetTexture = target;
    // Layer 0 alone, so that the monitor added later on layer 1 does not appear in its own
    // picture.
    cam->cullingMask = 1u << 0;
    MakeShape(Primitives::Sphere(1.0f), Color::red(), {0, 0, 0});
    Image screen = Frame();
    ExpectColor(screen, 640, 360, Color::black());  // no screen camera yet
    // The texture's pixels live on the GPU until this copies them back for GetPixel to read.
    ASSERT_TRUE(renderer->ReadPixels(*target));
    EXPECT_EQ(target->GetPixel(32, 16), Color::red());
    EXPECT_EQ(target->GetPixel(1, 1), Color::green());
    EXPECT_NE(target->gpuHandle, 0u);

    // A screen (layer 1, unseen by the texture's camera) showing the texture, like a monitor.
    Camera* viewer = MakeCamera({100, 0, -10}, {100, 0, 0});
    viewer->cullingMask = 1u << 1;
    auto material = Material::Make(Color::white(), false);
    material->mainTexture = target;
    GameObject* monitor = GameObject::Create("Monitor");
    monitor->layer = 1;
    monitor->transform()->SetPosition({100, 0, 0});
    // At 8 by 4 the quad has the 2:1 shape of the 64 by 32 texture, so the picture is not
    // stretched. The corner sample at x = 96.3 is 0.3 m in from the left edge at 96, which is 0.3
    // / 8 * 64 = 2.4 texels: background green, far from the red ball.
    monitor->AddComponent<MeshRenderer>(Primitives::Quad({8, 4}), material);
    Image shown = Frame();
    Vec3 mid = viewer->WorldToScreenPoint({100, 0, 0});
    Vec3 corner = viewer->WorldToScreenPoint({96.3f, -1.8f, 0});
    ExpectColor(shown, static_cast<int>(mid.x), static_cast<int>(mid.y), Color::red(), 0.05f);
    ExpectColor(shown, static_cast<int>(corner.x), static_cast<int>(corner.y), Color::green(), 0.05f);
}

TEST_F(RendererTest, TreesFollowTheGraphicsSettings) {
    // The scene has no light, so the tree gets its brightness from this ambient colour.
    world.engine().settings.ambientLight = Color::white();
    Camera* cam = MakeCamera({50, 4, 30}, {50, 4, 50}, CameraClearFlags::SolidColor, Color::black());
    GameObject* ground = GameObject::Create("Terrain");
    Terrain* terrain = ground->AddComponent<Terrain>();
    terrain->size = {100, 10, 100};
    terrain->SetHeights(2, {0, 0, 0, 0});
    TreeInstance tree;
    // Tree positions are fractions of the terrain size: 0.5 of 100 m puts it at x = 50 and z = 50.
    tree.position = {0.5f, 0, 0.5f};  // 20 m in front of the camera
    tree.color = Color::green();
    terrain->trees.push_back(tree);
    Vec3 crown = cam->WorldToScreenPoint({50, 4.5f, 50});
    // Draws a new frame at every call, so each setting changed below takes effect before the pixel
    // is judged. Green without red tells the tree from the black background.
    auto treeSeen = [&] {
        Color c = Frame().At(static_cast<int>(crown.x), static_cast<int>(crown.y));
        return c.g > 0.5f && c.r < 0.3f;
    };
    EXPECT_TRUE(treeSeen());  // a model within the billboard distance
    terrain->treeBillboardDistance = 5;
    EXPECT_TRUE(treeSeen());  // a billboard beyond it
    terrain->treeDistance = 10;
    EXPECT_FALSE(treeSeen());  // too far to draw at all
    // Put back beyond the tree's 20 m, so that in the next check the switch alone can hide it.
    terrain->treeDistance = 2000;
    terrain->drawTreesAndFoliage = false;
    EXPECT_FALSE(treeSeen());
}

TEST_F(RendererTest, IconsShowTheModelAloneOnATransparentBackground) {
    MakeCamera({0, 0, -10}, {});
    world.engine().settings.ambientLight = Color::black();  // the scene's light does not reach icons
    GameObject* model = MakeShape(Primitives::Sphere(0.5f), Color::red(), {50, 0, 0}, true);
    GameObject* child = MakeShape(Primitives::Box({0.3f, 0.3f, 0.3f}), Color::blue(), {50, 0.9f, 0}, true);
    child->transform()->SetParent(model->transform());
    // The box spans x 48 to 58, y -5 to 5 and z -2 to 8, so it encloses the model at (50, 0, 0).
    // If it were drawn into the icon it would hide the model.
    MakeShape(Primitives::Box({10, 10, 10}), Color::green(), {53, 0, 3});  // a neighbour, not in the icon
    world.Step();
    auto icon = renderer->RenderIcon(*model, {.size = 64, .viewDirection = {0, 0, 1}});
    ASSERT_EQ(icon->width, 64);
    // The child reaches up to 1.05 m while the ball ends at -0.5 m, so a picture fitted around
    // both has the ball's centre below its middle. Row 26 instead of 32 allows for that.
    Color centre = icon->GetPixel(32, 26);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.g, 0.1f);
    EXPECT_EQ(centre.a, 1.0f);
    EXPECT_EQ(icon->GetPixel(1, 1).a, 0.0f);
    EXPECT_EQ(icon->GetPixel(62, 1).a, 0.0f);
    bool sawChild = false, sawNeighbour = false;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Color c = icon->GetPixel(x, y);
            // The alpha test leaves out the transparent background and soft edges, so that solid
            // pixels alone count as a sighting.
            if (c.a > 0.9f && c.b > 0.5f && c.r < 0.1f) sawChild = true;
            if (c.a > 0.9f && c.g > 0.9f && c.r < 0.1f) sawNeighbour = true;
        }
    EXPECT_TRUE(sawChild);
    EXPECT_FALSE(sawNeighbour);
    // The screen frame that follows is unaffected.
    Image img = Frame();
    ExpectColor(img, 5, 5, Color::black());
}

TEST_F(RendererTest, OutlineGlowsAroundTheMarkedObjectOnly) {
    Camera* cam = MakeCamera({0, 0, -10}, {}, CameraClearFlags::SolidColor, Color::gray());
    GameObject* ball = MakeShape(Primitives::Sphere(1.0f, 32, 16), Color::black(), {0, 0, 0});
    Vec3 c = cam->WorldToScreenPoint({0, 0, 0});
    Vec3 edge = cam->WorldToScreenPoint({1, 0, 0});
    int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
    // Three pixels to the right of the ball's edge: outside the silhouette but close enough for
    // the glow to reach. The plain frame first proves that this pixel is background without the
    // outline.
    int rim = static_cast<int>(edge.x) + 3;
    Image plain = Frame();
    ExpectColor(plain, rim, cy, Color::gray());

    ball->AddComponent<Outline>()->color = Color(1, 0.85f, 0.1f, 1);
    Image glowing = Frame();
    Color ring = glowing.At(rim, cy);
    // Gray has equal red and blue, so any lead of red over blue comes from the outline colour,
    // where it is 1 - 0.1 = 0.9 at full strength.
    EXPECT_GT(ring.r - ring.b, 0.25f) << "no yellow glow just outside the silhouette";
    ExpectColor(glowing, cx, cy, Color::black());          // the object itself is not covered
    ExpectColor(glowing, cx + 200, cy, Color::gray());     // nor is the rest of the view
    ExpectColor(glowing, 20, 20, Color::gray());
}

TEST_F(RendererTest, InterfaceListsDrawInSortOrderWithClipsAndAlphaTextures) {
    MakeCamera({0, 0, -10}, {});
    auto quad = [](UIDrawList& l, Rect r, Color col) {
        // Indices count from the start of the list's vertices, so a second quad in the same list
        // begins at 4 and gets 4, 5, 6 and 4, 6, 7.
        uint32_t base = static_cast<uint32_t>(l.vertices.size());
        l.vertices.push_back({{r.x, r.y}, {0, 0}, col});
        l.vertices.push_back({{r.x, r.yMax()}, {0, 1}, col});
        l.vertices.push_back({{r.xMax(), r.yMax()}, {1, 1}, col});
        l.vertices.push_back({{r.xMax(), r.y}, {1, 0}, col});
        l.indices.insert(l.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    UIDrawList below, above;
    below.sortOrder = 0;
    above.sortOrder = 5;
    quad(below, {0, 0, 1280, 720}, Color::blue());
    // A command names a texture, the first index, the number of indices, a clip rectangle and the
    // alpha-texture flag. The empty rectangle means no clipping here: blue has to show at x = 900.
    below.commands.push_back({nullptr, 0, 6, {}, false});
    quad(above, {0, 0, 1280, 720}, Color::red());
    above.commands.push_back({nullptr, 0, 6, {0, 0, 640, 720}, false});  // clipped to the left half
    // A "glyph" whose red channel is zero: with the alpha-texture flag it draws nothing.
    auto glyph = Texture::Make(4, 4, Color(0, 1, 1, 1));
    quad(above, {700, 300, 100, 100}, Color::white());
    // Starts at index 6, just after the red quad. If the flag were ignored, the texture's green
    // and blue would show as cyan at (750, 350) instead of the blue underneath.
    above.commands.push_back({glyph.get(), 6, 6, {}, true});
    auto& registry = world.engine().Global<UIDrawRegistry>();
    registry.lists = {&above, &below};  // the renderer orders them
    int prepared = 0;
    registry.prepare = [&] { ++prepared; };
    Image img = Frame();
    ExpectColor(img, 300, 360, Color::red());
    ExpectColor(img, 900, 360, Color::blue());
    ExpectColor(img, 750, 350, Color::blue());
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(renderer->stats().uiLists, 2);
    // The registry holds pointers to the two local lists and a callback that refers to a local
    // counter, while the world outlives this function. Both must be gone before the test returns.
    registry.lists.clear();
    registry.prepare = nullptr;
}

TEST_F(RendererTest, TextMeshesDrawLetteringWhereTheyStand) {
    Camera* cam = MakeCamera({0, 0, -10}, {}, CameraClearFlags::SolidColor, Color::black());
    GameObject* label = GameObject::Create("Label");
    TextMesh* text = label->AddComponent<TextMesh>();
    text->text = "Tight Lines";
    text->anchor = TextAnchor::MiddleCenter;
    text->color = Color::yellow();
    Vec2 size = text->size();
    ASSERT_GT(size.x, size.y * 3);  // a line of letters, wider than tall
    EXPECT_NEAR(size.y, 1.0f, 0.35f);  // about characterSize * fontSize / 10
    Image img = Frame();
    // Letters straddle the centre; nothing far to the side.
    Vec3 left = cam->WorldToScreenPoint({-size.x * 0.5f, 0, 0}), right = cam->WorldToScreenPoint({size.x * 0.5f, 0, 0});
    int lit = 0;
    for (int x = static_cast<int>(left.x); x < static_cast<int>(right.x); ++x)
        for (int y = 340; y < 380; ++y) {
            Color c = img.At(x, y);
            if (c.r > 0.5f && c.g > 0.5f && c.b < 0.3f) ++lit;
        }
    EXPECT_GT(lit, 200);
    ExpectColor(img, static_cast<int>(right.x) + 60, 360, Color::black());
    // An empty string must draw nothing and also remove the letters of the previous frame.
    text->text = "";
    Image empty = Frame();
    ExpectColor(empty, 640, 360, Color::black());
}

TEST_F(RendererTest, TheFiveSkiesMatchTheirGoldenImages) {
    Camera* cam = MakeCamera({0, 2, 0}, {0, 12, 30}, CameraClearFlags::Skybox);
    // The golden images have this size. Of 192 * 108 = 20736 pixels, the default limit of 0.004
    // lets 82 differ by more than the threshold.
    cam->targetTexture = Texture::MakeRenderTarget(192, 108);
    Skybox* sky = cam->gameObject()->AddComponent<Skybox>();
    sky->autoLightning = false;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({15, 200, 0});  // low in front of the camera, shining back at it
    sun->AddComponent<Light>();
    float previous = 2.0f;
    for (int i = 0; i < kSkyTypeCount; ++i) {
        sky->sky = i;
        world.Step();
        ASSERT_TRUE(renderer->ReadPixels(*cam->targetTexture));
        Image img = ReadTexture(cam->targetTexture->pixels, 192, 108);
        ExpectMatchesGolden(img, "sky_" + std::to_string(i));
        // Averages the upper half of the picture, rows 54 to 107, as rows run from bottom to top.
        float brightness = Luminance(MeanColor(img, 0, 54, 192, 108));
        if (i >= 3) {  // overcast, rain, storm: darker and darker
            EXPECT_LT(brightness, previous) << "sky " << i << " should be darker than the one before";
        }
        // Stored for every sky, so that sky 3 is measured against sky 2. The comparisons begin
        // there, and the starting value of 2 is never compared.
        previous = brightness;
    }
}

TEST_F(RendererTest, EveryQualityLevelDrawsASaneDemo) {
    RegisterRenderDemoScene(false);
    world.LoadScene("RenderDemo");
    Color top[4], bottom[4];
    for (int level = 0; level < 4; ++level) {
        world.engine().settings.qualityLevel = level;
        world.Step(2);
        Image img = ReadScreen();
        // Means over wide strips, the top and the bottom 100 rows, even out details that may
        // change with the quality level. The top strip stops at x = 800.
        top[level] = MeanColor(img, 0, 620, 800, 720);
        bottom[level] = MeanColor(img, 0, 0, 1280, 100);
        EXPECT_GT(top[level].b, top[level].r + 0.15f) << "level " << level << ": no sky at the top";
        EXPECT_GT(Luminance(top[level]) - Luminance(bottom[level]), 0.2f) << "level " << level << ": no ground below";
    }
    // Runs after all levels are drawn because level 2 is the reference for the levels before it as
    // well.
    for (int level = 0; level < 4; ++level) {
        EXPECT_NEAR(Luminance(top[level]), Luminance(top[2]), 0.05f);
        EXPECT_NEAR(Luminance(bottom[level]), Luminance(bottom[2]), 0.05f);
    }
}

TEST_F(RendererTest, ASteadyFrameAllocatesNothing) {
    RegisterRenderDemoScene(false);
    world.LoadScene("RenderDemo");
    // Buffers and caches may still grow in the first frames, so these are drawn before counting
    // starts.
    world.Step(5);
    StartCountingAllocations();
    // Calls the renderer directly instead of stepping the world, so that allocations made by the
    // rest of a step are not counted.
    for (int i = 0; i < 3; ++i) renderer->RenderFrame();
    EXPECT_EQ(StopCountingAllocations(), 0);
    // Guards against a false pass: an empty frame would allocate nothing either.
    EXPECT_GT(renderer->stats().drawCalls, 10);
}

}  // namespace
}  // namespace tl::testing

// GoogleTest takes ownership of the environment, so it is not deleted here. Its SetUp runs inside
// RUN_ALL_TESTS before the first test and its TearDown after the last.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new tl::testing::GLEnvironment);
    return RUN_ALL_TESTS();
}
