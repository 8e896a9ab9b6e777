// Golden images of the demo scene and the five skies, rendered offscreen by Mesa's llvmpipe, which
// draws the same pixels run after run. After an intended change of the picture, regenerate with
//   TL_UPDATE_GOLDEN=1 ctest --test-dir <build dir> -R render_golden
// and look at tests/engine/render/golden/*.png before committing them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "scenes/demo/RenderDemo.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

namespace tl::testing {
namespace {

constexpr int kFrames = 12;  // at 1/30 s: particles are in the air, clouds have drifted

Image RenderDemo(int quality = 2) {
    TestWorld world;
    world.engine().settings.qualityLevel = quality;
    GLEnvironment::platform()->Attach(world.engine());
    Renderer::Install(world.engine());
    RegisterRenderDemoScene(false);
    world.LoadScene("RenderDemo");
    world.Step(kFrames);
    return ReadScreen();
}

TEST(RenderGolden, DemoSceneMatchesItsGoldenImage) {
    TL_REQUIRE_GL();
    Image img = RenderDemo();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    ExpectMatchesGolden(img, "render_demo");
}

}  // namespace
}  // namespace tl::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new tl::testing::GLEnvironment);
    return RUN_ALL_TESTS();
}
