// The interface drawn by the renderer: the "UIDemo" canvas at 1280x720 against its golden image
// (regenerate with TL_UPDATE_GOLDEN=1 ctest --test-dir <build dir> -R ui_golden, then look at
// tests/engine/render/golden/ui_demo.png before committing it).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"
#include "scenes/demo/DemoUI.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

namespace tl::testing {
namespace {

TEST(UIGolden, UIDemoCanvasMatchesItsGoldenImage) {
    TL_REQUIRE_GL();
    TestWorld world;
    GLEnvironment::platform()->Attach(world.engine());
    Renderer::Install(world.engine());
    RegisterUIDemoScene();
    world.LoadScene("UIDemo");
    world.Step(3);
    Image img = ReadScreen();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    // Sane before exact: the dial's accent colour, lettering in the language list, the backdrop's gradient.
    Canvas* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
    ASSERT_NEAR(canvas->scaleFactor(), 1.25f, 1e-6f);
    Rect dial = GameObject::Find("Tension Dial")->GetComponent<RectTransform>()->WorldRect();
    Color ring = MeanColor(img, static_cast<int>(dial.x), static_cast<int>(dial.y), static_cast<int>(dial.xMax()),
                           static_cast<int>(dial.yMax()));
    EXPECT_GT(ring.r, ring.b);
    Rect list = GameObject::Find("Languages")->GetComponent<RectTransform>()->WorldRect();
    float lo = 1, hi = 0;
    for (int y = static_cast<int>(list.y) + 10; y < static_cast<int>(list.yMax()) - 10; y += 3)
        for (int x = static_cast<int>(list.x) + 20; x < static_cast<int>(list.x) + 300; x += 2) {
            float l = Luminance(img.At(x, y));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    EXPECT_GT(hi - lo, 0.6f) << "no lettering in the language list";
    EXPECT_LT(Luminance(MeanColor(img, 600, 0, 680, 20)), Luminance(MeanColor(img, 600, 700, 680, 720)));

    ExpectMatchesGolden(img, "ui_demo");
}

}  // namespace
}  // namespace tl::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new tl::testing::GLEnvironment);
    return RUN_ALL_TESTS();
}
