// The golden image of the demo scene (without its interface), rendered offscreen at 1280x720 by Mesa's
// llvmpipe, which draws the same pixels run after run; and checks that the picture is sane. After an
// intended change of the picture, regenerate the golden images (this one and the skies') with
//   TL_UPDATE_GOLDEN=1 ctest --test-dir <build dir> -R 'render_(golden|gl_tests)$'
// and look at tests/engine/render/golden/*.png before committing them. The same binaries run again
// in an OpenGL ES context (the *_gles tests), which must give the same pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "scenes/demo/RenderDemo.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

namespace tl::testing {
namespace {

constexpr int kFrames = 12;  // at 1/30 s: particles are in the air, clouds have drifted

// Rendered once for all the checks below.
const Image& DemoPicture() {
    static Image picture = [] {
        TestWorld world;
        GLEnvironment::platform()->Attach(world.engine());
        Renderer::Install(world.engine());
        RegisterRenderDemoScene(false);
        world.LoadScene("RenderDemo");
        LogCapture log;
        world.Step(kFrames);
        for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
        return ReadScreen();
    }();
    return picture;
}

TEST(RenderGolden, DemoSceneMatchesItsGoldenImage) {
    TL_REQUIRE_GL();
    const Image& img = DemoPicture();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    ExpectMatchesGolden(img, "render_demo");
}

TEST(RenderGolden, DemoPictureIsSane) {
    TL_REQUIRE_GL();
    const Image& img = DemoPicture();
    // Not blank: the picture has contrast.
    float lo = 1, hi = 0;
    for (int y = 0; y < img.height; y += 8)
        for (int x = 0; x < img.width; x += 8) {
            float l = Luminance(img.At(x, y));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    EXPECT_GT(hi - lo, 0.5f);
    // Sky at the top: bright and blue (left of the picture-in-picture view).
    Color sky = MeanColor(img, 0, 600, 880, 720);
    EXPECT_GT(sky.b, sky.r + 0.15f);
    EXPECT_GT(Luminance(sky), 0.5f);
    // Water across the middle: blue-green and darker than the sky.
    Color water = MeanColor(img, 100, 250, 1180, 330);
    EXPECT_GT(water.b, water.r);
    EXPECT_LT(Luminance(water), Luminance(sky) - 0.1f);
    // Grass along the bottom: green.
    Color ground = MeanColor(img, 300, 0, 800, 60);
    EXPECT_GT(ground.g, ground.r + 0.1f);
    EXPECT_GT(ground.g, ground.b + 0.1f);
    // The picture-in-picture view's frame, in its colour, top right.
    Color frame = img.At(static_cast<int>(1280 * 0.73f) + 1, 600);
    EXPECT_NEAR(frame.r, 0.95f, 0.02f);
    EXPECT_NEAR(frame.b, 0.75f, 0.02f);
}

}  // namespace
}  // namespace tl::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new tl::testing::GLEnvironment);
    return RUN_ALL_TESTS();
}
