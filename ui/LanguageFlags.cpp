/*
 * Draws each flag by asking a small function for the colour of every pixel. Paint owns the loop,
 * the texture and the sprite, while Bands, Columns and UnionFlag only supply the colour rule.
 * MakeLanguageFlag picks the rule and its colours by language id. Rows count from the bottom, so a
 * rule that thinks from the top has to flip y itself.
 */
#include "ui/LanguageFlags.h"

#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/render/Texture.h"
#include "ui/OriginLanguageManager.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
};

constexpr int kWidth = 48;
constexpr int kHeight = 32;
constexpr Rgb kWhite{255, 255, 255};

// Fills a picture from a colour per pixel; (x, y) from the bottom-left corner.
std::shared_ptr<tl::Sprite> Paint(const char* name, const std::function<Rgb(int x, int y)>& colourAt) {
    auto texture = std::make_shared<tl::Texture>();
    texture->name = std::string("Flag/") + name;
    texture->width = kWidth;
    texture->height = kHeight;
    // Four bytes per pixel, red, green, blue and alpha: 48 * 32 * 4 = 6144 bytes.
    texture->pixels.resize(static_cast<size_t>(kWidth * kHeight * 4));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Rgb c = colourAt(x, y);
            // Rows are stored bottom first. Pixel (1, 2) starts at byte (2 * 48 + 1) * 4 = 388.
            uint8_t* p = &texture->pixels[static_cast<size_t>((y * kWidth + x) * 4)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    auto sprite = std::make_shared<tl::Sprite>();
    // The name must be copied before the next line moves the texture pointer away and leaves it
    // null.
    sprite->name = texture->name;
    sprite->texture = std::move(texture);
    sprite->rect = tl::Rect(0, 0, kWidth, kHeight);
    return sprite;
}

// Three horizontal bands, top to bottom, with heights in the given proportions.
std::shared_ptr<tl::Sprite> Bands(const char* name, Rgb top, Rgb middle, Rgb bottom, float topShare,
                                  float middleShare) {
    return Paint(name, [=](int, int y) {
        // Flips y and samples the middle of the row: y = 31 gives 0.5 / 32, about 0.016, and y = 0
        // gives about 0.984. With shares of a third, the 32 rows split into 11, 10 and 11.
        float fromTop = 1.0f - (static_cast<float>(y) + 0.5f) / kHeight;
        if (fromTop < topShare) return top;
        if (fromTop < topShare + middleShare) return middle;
        return bottom;
    });
}

// Three vertical bands of equal width, left to right.
std::shared_ptr<tl::Sprite> Columns(const char* name, Rgb left, Rgb middle, Rgb right) {
    return Paint(name, [=](int x, int) {
        // Integer division makes three bands of 16 columns: x = 15 gives 45 / 48 = 0, x = 16 gives
        // 1 and x = 47 gives 2.
        int third = x * 3 / kWidth;
        return third == 0 ? left : third == 1 ? middle : right;
    });
}

std::shared_ptr<tl::Sprite> UnionFlag() {
    constexpr Rgb blue{1, 33, 105}, red{200, 16, 46};
    return Paint("English", [=](int xi, int yi) {
        // Pixel centres are used so the picture comes out symmetric about its middle, which lies
        // between two pixels.
        float x = static_cast<float>(xi) + 0.5f, y = static_cast<float>(yi) + 0.5f;
        float w = kWidth, h = kHeight;
        float dx = std::fabs(x - w / 2), dy = std::fabs(y - h / 2);
        // The tests run from the topmost layer down, so the upright cross covers the diagonals. h
        // / 10 is 3.2, which takes centres 0.5, 1.5 and 2.5 on each side: a bar 6 pixels wide. The
        // border limit of 5.33 adds 2 white pixels per side.
        if (dx < h / 10 || dy < h / 10) return red;           // St George's cross, a fifth of the height
        if (dx < h / 6 || dy < h / 6) return kWhite;          // its white border
        float diagonal = std::sqrt(w * w + h * h);
        // Point-to-line distances for h * x = w * y, rising from the bottom left, and h * x + w *
        // y = w * h, falling from the top left. Dividing by the diagonal's length, about 57.7,
        // turns them into pixels.
        float d1 = std::fabs(h * x - w * y) / diagonal;       // distance to each diagonal
        float d2 = std::fabs(h * x + w * y - w * h) / diagonal;
        float d = std::fmin(d1, d2);
        // Red reaches about 1.07 pixels from a diagonal's centre line and white from there to 3.2;
        // the rest is the blue field.
        if (d < h / 30) return red;
        if (d < h / 10) return kWhite;
        return blue;
    });
}

}  // namespace

// Each call paints a new texture and sprite, so a caller that needs the flag repeatedly should
// hold on to the result.
std::shared_ptr<tl::Sprite> MakeLanguageFlag(int languageID) {
    switch (languageID) {
        case OriginLanguageManager::kEnglish: return UnionFlag();
        // A middle share of 0 makes a two-band flag: the middle test cannot succeed once the top
        // test has failed, leaving 16 white rows over 16 red.
        case OriginLanguageManager::kPolish: return Bands("Polish", kWhite, kWhite, {220, 20, 60}, 0.5f, 0.0f);
        case OriginLanguageManager::kRussian:
            return Bands("Russian", kWhite, {0, 57, 166}, {213, 43, 30}, 1.0f / 3, 1.0f / 3);
        case OriginLanguageManager::kSpanish:
            // The shares 0.25 and 0.5 give bands of 8, 16 and 8 rows.
            return Bands("Spanish", {170, 21, 27}, {241, 191, 0}, {170, 21, 27}, 0.25f, 0.5f);
        case OriginLanguageManager::kGerman:
            return Bands("German", {0, 0, 0}, {221, 0, 0}, {255, 206, 0}, 1.0f / 3, 1.0f / 3);
        case OriginLanguageManager::kFrench: return Columns("French", {0, 85, 164}, kWhite, {239, 65, 53});
        case OriginLanguageManager::kItalian: return Columns("Italian", {0, 146, 70}, kWhite, {206, 43, 55});
        default: return nullptr;
    }
}
