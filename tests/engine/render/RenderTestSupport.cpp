/*
 * Gives render tests their shared GL platform and the means to read back, compare and average
 * pixels. SetUp creates one offscreen platform for the whole run and TearDown drops it; the tests
 * and ReadScreen reach it through the same global pointer. A picture travels as an Image from
 * ReadScreen or ReadTexture into Compare and ExpectMatchesGolden, or into MeanColor for coarse
 * checks.
 */
#include "tests/engine/render/RenderTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/ImageFile.h"

namespace tl::testing {

namespace {
// Null before SetUp, after TearDown and when Init has failed, so users have to check it.
std::unique_ptr<Platform> g_platform;
}

Color Image::At(int x, int y) const {
    // Four bytes per pixel, row 0 at the bottom: in a 1280 wide image (3, 2) starts at byte (2 *
    // 1280 + 3) * 4 = 10252. The caller keeps x and y inside the image.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color::FromRGBA8(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

void GLEnvironment::SetUp() {
    g_platform = std::make_unique<Platform>();
    PlatformOptions o;
    o.mode = PlatformMode::Offscreen;
    o.width = 1280;
    o.height = 720;
    o.gles = std::getenv("TL_TEST_GLES") != nullptr;
    if (!g_platform->Init(o)) g_platform.reset();
}

void GLEnvironment::TearDown() { g_platform.reset(); }

Platform* GLEnvironment::platform() { return g_platform.get(); }

Image ReadScreen() {
    Image img;
    if (g_platform) g_platform->ReadPixels(img.rgba, img.width, img.height);
    // Forces alpha to opaque, so that comparisons of screen pictures depend on colour alone.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

Image ReadTexture(const std::vector<uint8_t>& rgba, int w, int h) { return {w, h, rgba}; }

Comparison Compare(const Image& a, const Image& b, int threshold) {
    Comparison c;
    // Pictures of different size count as wholly different, which also keeps the loop below from
    // indexing past the shorter one.
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) {
        c.differingFraction = 1;
        c.maxDifference = 255;
        return c;
    }
    size_t differing = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
        c.maxDifference = std::max(c.maxDifference, worst);
        // A pixel counts once, by its worst channel, however many channels are off.
        if (worst > threshold) ++differing;
    }
    c.differingFraction = static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
    return c;
}

void ExpectMatchesGolden(const Image& actual, const std::string& name, int threshold, double maxFraction) {
    ASSERT_FALSE(actual.empty());
    const std::string path = std::string(TL_SOURCE_DIR) + "/tests/engine/render/golden/" + name + ".png";
    const char* update = std::getenv("TL_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(WritePngBottomUp(path, actual.width, actual.height, actual.rgba.data()));
        std::printf("golden image written: %s\n", path.c_str());
        return;
    }
    Image golden;
    ASSERT_TRUE(ReadPngBottomUp(path, golden.rgba, golden.width, golden.height))
        << "no golden image " << path << "; make it with TL_UPDATE_GOLDEN=1";
    Comparison c = Compare(actual, golden, threshold);
    if (c.differingFraction > maxFraction) {
        std::string out = std::string(TL_BINARY_DIR) + "/" + name + ".actual.png";
        WritePngBottomUp(out, actual.width, actual.height, actual.rgba.data());
        ADD_FAILURE() << name << ": " << c.differingFraction * 100 << "% of pixels differ by more than " << threshold
                      << " (largest difference " << c.maxDifference << "); the picture is in " << out;
    }
}

float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

Color MeanColor(const Image& img, int x0, int y0, int x1, int y1) {
    double r = 0, g = 0, b = 0, a = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color c = img.At(x, y);
            r += c.r, g += c.g, b += c.b, a += c.a;
            ++n;
        }
    // An empty rectangle would divide by zero.
    if (n == 0) return Color::clear();
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), static_cast<float>(a / n)};
}

}  // namespace tl::testing
