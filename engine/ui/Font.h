#pragma once
// Fonts, glyph atlases and text layout. DejaVu Sans (with its bold and oblique cuts) is the primary face;
// WenQuanYi Micro Hei fills in, glyph by glyph, whatever DejaVu lacks (Chinese). Glyphs are rasterised on
// first use into shared atlas pages; layout handles rich-text tags, word wrap (Chinese breaks between any two
// characters), nine-way alignment, line spacing, truncation and best fit. UI texts and 3D texts both use it.
//
// Atlas pages are ordinary RGBA textures holding (255, 255, 255, coverage): draw them with straight alpha.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace tl {

struct Texture;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// One character of parsed text and the style the tags around it give it.
struct StyledChar {
    char32_t code = 0;
    bool bold = false;
    bool italic = false;
    bool hasColor = false;  // a <color> tag is open around it
    Color color;            // that tag's colour
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

// Splits text into styled characters. With `richText`, the tags <b>, <i> and <color=...> (#rrggbb, #rrggbbaa
// or a colour name) apply to what they enclose and nest; a tag without its partner, a closing tag that does
// not close the innermost open one, and any unknown tag are kept as literal text.
void ParseRichText(std::string_view utf8, bool richText, std::vector<StyledChar>& out);
// The colour of a <color=...> value: "#rrggbb", "#rrggbbaa" or a name such as "red"; false if neither.
bool ParseTagColor(std::string_view value, Color& out);

struct TextGenerationSettings {
    float fontSize = 14.0f;  // layout units (canvas units for UI text)
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;  // multiplies the font's line height
    bool richText = true;
    bool resizeTextForBestFit = false;  // choose the largest size in [min, max] that fits the extents
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    Color color = Color::white();
    Vec2 extents;                 // the rectangle the text is laid out in, layout units
    float pixelsPerUnit = 1.0f;   // raster pixels per layout unit, so glyphs are sharp on screen
};

struct GlyphQuad {
    Vec2 min, max;        // layout units, relative to the bottom-left corner of the extents
    Vec2 uvMin, uvMax;    // in the atlas page
    Color color;
    const Texture* texture = nullptr;  // the atlas page
    float advance = 0;    // pen advance of this character, layout units
    int charIndex = 0;    // into the parsed characters
    bool fallback = false;  // drawn from the fallback face
};

struct TextLine {
    int firstChar = 0;   // into the parsed characters
    int charCount = 0;
    float width = 0;     // without trailing spaces, layout units
    float top = 0;       // distance from the top of the extents, layout units
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    std::vector<StyledChar> chars;  // the parsed text
    float fontSizeUsed = 0;
    Vec2 size;                // widest line and height of all lines, layout units
    int missingGlyphs = 0;    // characters no face has (drawn as the primary face's box)
    bool truncated = false;   // lines were dropped because they did not fit
    void Clear();
};

// Owns the FreeType faces and the atlas pages of one engine.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static FontLibrary& Get();  // the current engine's

    bool available() const;         // the primary face loaded
    bool hasFallback() const;

    // Lays out `text` within settings.extents. The quads reference atlas pages that live as long as this library.
    void Generate(std::string_view text, const TextGenerationSettings& settings, TextLayout& out);
    // Size of the text unconstrained in width (preferred width) or wrapped at extents.x (preferred height).
    float PreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    float PreferredHeight(std::string_view text, const TextGenerationSettings& settings);
    float LineHeight(float fontSize, float pixelsPerUnit = 1.0f);  // layout units, before line spacing

    bool HasGlyph(char32_t code);  // in any face
    const std::vector<std::shared_ptr<Texture>>& pages() const;
    static constexpr int kPageSize = 1024;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tl
