#pragma once
// Offscreen GL for render tests: one platform per test binary, a fresh engine per test, pixel helpers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Platform.h"

namespace tl::testing {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows bottom to top
    Color At(int x, int y) const;
    bool empty() const { return rgba.empty(); }
};

// Shares one offscreen 1280x720 GL context among the tests of a binary.
class GLEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    static Platform* platform();  // null when offscreen GL is unavailable here
};

Image ReadScreen();
Image ReadTexture(const std::vector<uint8_t>& rgba, int w, int h);

struct Comparison {
    double differingFraction = 0;  // pixels with a channel off by more than the threshold
    int maxDifference = 0;
};
Comparison Compare(const Image& a, const Image& b, int threshold);

// Compares against tests/engine/render/golden/<name>.png, or rewrites it when TL_UPDATE_GOLDEN=1.
// On a mismatch the actual picture is written next to the test binary for a look.
void ExpectMatchesGolden(const Image& actual, const std::string& name, int threshold = 6, double maxFraction = 0.004);

float Luminance(Color c);
Color MeanColor(const Image& img, int x0, int y0, int x1, int y1);

}  // namespace tl::testing

#define TL_REQUIRE_GL()                                                   \
    do {                                                                  \
        if (!::tl::testing::GLEnvironment::platform()) GTEST_SKIP() << "no offscreen GL here"; \
    } while (0)
