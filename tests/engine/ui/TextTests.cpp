// Rich-text parsing, fallback glyphs for Chinese, wrapping, alignment, truncation and best fit.

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "tests/engine/ui/UITestSupport.h"

namespace tl::testing {
namespace {

// Checks the text pipeline from markup to placed glyphs. The parser turns a string into styled
// characters, the font library breaks and places them as lines and quads for given settings, and
// the Text component serves the finished layout. Parser tests turn styled characters back into
// plain strings so that a table row shows the expected text and style side by side. Layout tests
// mostly measure with the font first and derive their limits from that, because glyph widths
// depend on the font.
std::string Plain(const std::vector<StyledChar>& chars) {
    std::u32string s;
    for (const auto& c : chars) s.push_back(c.code);
    return EncodeUtf8(s);
}

// One letter per character: '.' plain, 'b' bold, 'i' italic, 'B' both; colour runs as the hex digit of red.
std::string Styles(const std::vector<StyledChar>& chars) {
    std::string out;
    // The case for both styles has to come first, or a bold italic character would be reported as
    // merely bold.
    for (const auto& c : chars) out.push_back(c.bold && c.italic ? 'B' : c.bold ? 'b' : c.italic ? 'i' : '.');
    return out;
}

TEST(RichText, TagsApplyNestAndUnknownOrUnpairedTagsStayAsText) {
    struct Case {
        const char* input;
        const char* text;
        const char* styles;
    };
    // A tag that takes effect vanishes from the text, while one that does not is kept character by
    // character. The style string is therefore as long as the resulting text, not the input.
    const Case cases[] = {
        {"<b>bold</b> plain", "bold plain", "bbbb......"},
        {"<i>a<b>b</b>c</i>", "abc", "iBi"},
        {"<B>x</B>", "x", "b"},  // tag names ignore case
        {"<u>under</u>", "<u>under</u>", "............"},
        {"<b>unclosed", "<b>unclosed", "..........."},
        {"a</b>b", "a</b>b", "......"},
        {"<b><i>x</b></i>", "<b>x</b>", "...iiiii"},  // </b> does not close the inner <i>: it stays text
        {"<color=#zzzzzz>x</color>", "<color=#zzzzzz>x</color>", "........................"},
        {"1 < 2 > 0", "1 < 2 > 0", "........."},
        {"<size=20>big</size>", "<size=20>big</size>", "..................."},
    };
    // The same vector serves every case, so each parse has to replace what the one before left in
    // it.
    std::vector<StyledChar> out;
    for (const auto& c : cases) {
        ParseRichText(c.input, true, out);
        EXPECT_EQ(Plain(out), c.text) << c.input;
        EXPECT_EQ(Styles(out), c.styles) << c.input;
    }
    // With rich text switched off even a well-formed pair of tags is kept as ordinary characters.
    ParseRichText("<b>raw</b>", false, out);
    EXPECT_EQ(Plain(out), "<b>raw</b>");
}

TEST(RichText, ColourTagsParseAndNest) {
    std::vector<StyledChar> out;
    ParseRichText("<color=#ff0000>a<color=#00ff0080>b</color>c</color>d", true, out);
    ASSERT_EQ(Plain(out), "abcd");
    EXPECT_TRUE(out[0].hasColor);
    EXPECT_EQ(out[0].color, Color(1, 0, 0, 1));
    // Eight digits carry alpha in the last two: 0x80 is 128 of 255. Six digits mean fully opaque,
    // as for the first character.
    EXPECT_EQ(out[1].color, Color(0, 1, 0, 128.0f / 255.0f));
    // Closing the inner tag brings back the enclosing red; closing the outer one leaves no colour
    // of its own, so hasColor goes false.
    EXPECT_EQ(out[2].color, Color(1, 0, 0, 1));
    EXPECT_FALSE(out[3].hasColor);

    struct Case {
        const char* value;
        bool ok;
        Color color;
    };
    // Quotes around the value are accepted, and hex colours need exactly six or eight digits, so
    // five and seven fail.
    const Case cases[] = {
        {"#0080FF", true, Color::FromRGBA8(0, 128, 255)},
        {"\"#102030\"", true, Color::FromRGBA8(16, 32, 48)},
        {"#11223344", true, Color::FromRGBA8(17, 34, 51, 68)},
        {"yellow", true, Color::FromRGBA8(255, 255, 0)},
        {"#12345", false, {}},
        {"#1234567", false, {}},
        {"chartreuse", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        Color got;
        EXPECT_EQ(ParseTagColor(c.value, got), c.ok) << c.value;
        // The colour is compared only after a successful parse; a failed one promises nothing
        // about the output.
        if (c.ok) {
            EXPECT_EQ(got, c.color) << c.value;
        }
    }
}

// A lead byte cut off by the end of the string gives one replacement character. In the overlong
// and surrogate sequences each byte gives its own, so decoding goes on at the very next byte.
TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xB3z"), U"a\u00F3z");
    EXPECT_EQ(DecodeUtf8("\xE9\x92\x93"), U"\u9493");
    EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD");          // cut short
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");  // overlong
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
    // The expected literal is split before the d because a hex escape takes in all hex digits that
    // follow, and d is one.
    EXPECT_EQ(EncodeUtf8(U"\u0141\u00F3d\u017A \u9493\U0001F41F"), "\xC5\x81\xC3\xB3" "d\xC5\xBA \xE9\x92\x93\xF0\x9F\x90\x9F");
}

// One layout object is filled again by each Generate call, so a test must read what it needs
// before generating the next text.
struct Layouts : ::testing::Test {
    TestWorld world;
    FontLibrary& fonts = FontLibrary::Get();
    TextLayout layout;
    TextGenerationSettings Settings(Vec2 extents, float size = 20) {
        TextGenerationSettings s;
        s.fontSize = size;
        s.extents = extents;
        return s;
    }
};

TEST_F(Layouts, ChineseAndPolishLineUsesFallbackGlyphs) {
    ASSERT_TRUE(fonts.available());
    ASSERT_TRUE(fonts.hasFallback());
    fonts.Generate("\u9493\u9C7C W\u0119dkarstwo \u0141\u00F3d\u017A", Settings({1000, 100}), layout);
    EXPECT_EQ(layout.missingGlyphs, 0);
    // Two ideographs, ten letters in the first Polish word and four in the second.
    ASSERT_EQ(layout.quads.size(), 2u + 10u + 4u);  // spaces draw nothing
    for (size_t i = 0; i < layout.quads.size(); ++i) {
        const GlyphQuad& q = layout.quads[i];
        // Only the two ideographs come from the fallback face; the Polish letters must be found in
        // the main one.
        EXPECT_EQ(q.fallback, i < 2) << i;
        EXPECT_GT(q.advance, 0) << i;
        EXPECT_GT(q.max.x, q.min.x) << i;
        ASSERT_NE(q.texture, nullptr);
        if (i > 0) {
            EXPECT_GT(q.min.x, layout.quads[i - 1].min.x) << i;  // one line, left to right
        }
    }
    EXPECT_EQ(layout.lines.size(), 1u);
    // Ideographs are roughly square: an em wide.
    EXPECT_NEAR(layout.quads[0].advance, 20, 3);
    // The atlas holds the coverage in alpha.
    const Texture* page = layout.quads[0].texture;
    ASSERT_EQ(page->width, FontLibrary::kPageSize);
    int covered = 0;
    // Pixels are four bytes each with alpha last, so the loop starts at 3 and steps by 4. It
    // counts those more than half covered.
    for (size_t i = 3; i < page->pixels.size(); i += 4) covered += page->pixels[i] > 128;
    EXPECT_GT(covered, 100);
}

TEST_F(Layouts, EveryDemoLanguageHasAllItsGlyphs) {
    const char* lines[] = {
        "Fishing",
        "W\u0119dkarstwo \u2013 \u017C\u00F3\u0142w, \u015Bwi\u0119to, \u0144, \u0107",
        "\u0420\u044B\u0431\u0430\u043B\u043A\u0430 \u0451\u0436",
        "Pesca \u00F1 \u00E1\u00E9\u00ED\u00F3\u00FA \u00BF\u00A1",
        "Angeln \u00E4\u00F6\u00FC\u00DF",
        "P\u00EAche \u00E0\u00E7\u00E9\u00E8\u00EB\u0153",
        "Pesca \u00E0\u00E8\u00EC\u00F2\u00F9",
        "\u9493\u9C7C\uFF0C\u6211\u4EEC\u53BB\u6E56\u8FB9\u3002",
    };
    for (const char* line : lines) {
        fonts.Generate(line, Settings({2000, 100}), layout);
        EXPECT_EQ(layout.missingGlyphs, 0) << line;
        // A text that produced no glyphs at all would also report none missing, so the quads are
        // checked as well.
        EXPECT_FALSE(layout.quads.empty()) << line;
    }
    // Bold and italic in Chinese come from synthesised styles of the fallback face.
    fonts.Generate("<b>\u9493</b><i>\u9C7C</i>", Settings({2000, 100}), layout);
    EXPECT_EQ(layout.missingGlyphs, 0);
    EXPECT_EQ(layout.quads.size(), 2u);
}

TEST_F(Layouts, WordsWrapAtSpacesAndChineseBetweenCharacters) {
    // Measure, then wrap where two words fit but three do not.
    float aaa = fonts.PreferredWidth("aaa bbb", Settings({0, 0}));
    // Five extra units leave room for rounding but not for a third word.
    fonts.Generate("aaa bbb ccc", Settings({aaa + 5, 1000}), layout);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].firstChar, 0);
    EXPECT_EQ(layout.lines[1].firstChar, 8);  // "ccc"
    // The second line starts at character 8, so the space at index 7 belongs to the first line.
    // The width still equals that of the two words, so the trailing space is not counted.
    EXPECT_NEAR(layout.lines[0].width, aaa, 0.01f);

    // A word longer than the line breaks inside the word.
    fonts.Generate("abcdefghij", Settings({40, 1000}), layout);
    EXPECT_GT(layout.lines.size(), 1u);
    for (const auto& l : layout.lines) EXPECT_LE(l.width, 40.01f);

    // Six ideographs and a full stop, three to a line: the stop would start the last line, so it takes the
    // ideograph before it along.
    fonts.Generate("\u6211\u4EEC\u53BB\u6E56\u8FB9\u9493\u3002", Settings({65, 1000}), layout);
    ASSERT_GE(layout.lines.size(), 3u);
    for (const auto& l : layout.lines) {
        EXPECT_LE(l.width, 65.01f);
        EXPECT_NE(layout.chars[static_cast<size_t>(l.firstChar)].code, U'\u3002');
    }
    // Three ideographs of about 20 units fit in 65, which would leave the stop at index 6 alone.
    // Moving index 5 down with it makes the lines start at 0, 3 and 5.
    EXPECT_EQ(layout.lines.back().firstChar, 5);
    // Explicit newlines always break, even without wrapping.
    auto s = Settings({1000, 1000});
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    fonts.Generate("one\ntwo\n\nfour", s, layout);
    // The empty line between the two adjacent newlines counts as a line.
    EXPECT_EQ(layout.lines.size(), 4u);
}

TEST_F(Layouts, AlignmentPlacesTheBlockInsideTheExtents) {
    const Vec2 box{300, 200};
    struct Case {
        TextAnchor anchor;
        float x;  // where the block's left edge should be, as a share of the spare width
        float y;  // where its top edge should be, as a share of the spare height (from the top)
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},     {TextAnchor::MiddleCenter, 0.5f, 0.5f},
        {TextAnchor::LowerRight, 1, 1},    {TextAnchor::UpperRight, 1, 0},
        {TextAnchor::LowerLeft, 0, 1},     {TextAnchor::MiddleLeft, 0, 0.5f},
    };
    for (const auto& c : cases) {
        auto s = Settings(box);
        s.alignment = c.anchor;
        fonts.Generate("Hi", s, layout);
        ASSERT_EQ(layout.lines.size(), 1u);
        float spareX = box.x - layout.size.x, spareY = box.y - layout.size.y;
        // The tolerance is wider across than down because a glyph's box need not start exactly at
        // the edge of its line.
        EXPECT_NEAR(layout.quads[0].min.x, spareX * c.x, 2.5f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(layout.lines[0].top, spareY * c.y, 1.0f) << static_cast<int>(c.anchor);
        // Line tops are measured downwards from the top of the box, but quad coordinates go up
        // from its bottom, hence the subtraction.
        EXPECT_LE(layout.quads[0].max.y, box.y - layout.lines[0].top + 0.01f);
    }
}

TEST_F(Layouts, TruncationOverflowLineSpacingAndBestFit) {
    float line = fonts.LineHeight(20);
    // Room for two and a half lines: a line that fits only in part is dropped whole, and the
    // layout is marked truncated.
    auto s = Settings({1000, line * 2.5f});
    fonts.Generate("one\ntwo\nthree", s, layout);
    EXPECT_EQ(layout.lines.size(), 2u);
    EXPECT_TRUE(layout.truncated);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    fonts.Generate("one\ntwo\nthree", s, layout);
    EXPECT_EQ(layout.lines.size(), 3u);
    EXPECT_NEAR(layout.size.y, line * 3, 0.01f);
    // Overflow stays set from the step above, so the doubled spacing cannot cost any lines.
    s.lineSpacing = 2;
    fonts.Generate("one\ntwo\nthree", s, layout);
    EXPECT_NEAR(layout.lines[1].top - layout.lines[0].top, line * 2, 0.51f);

    auto fit = Settings({120, 60});
    fit.resizeTextForBestFit = true;
    fit.resizeTextMinSize = 6;
    fit.resizeTextMaxSize = 60;
    fonts.Generate("a sentence that must shrink to fit", fit, layout);
    EXPECT_LT(layout.fontSizeUsed, 30);
    EXPECT_GE(layout.fontSizeUsed, 6);
    EXPECT_FALSE(layout.truncated);
    EXPECT_LE(layout.size.y, 60.5f);
    // One size larger would not have fitted.
    auto bigger = fit;
    // Best fit goes off so that the given size is used as it is, and overflow goes on so that the
    // size reports the full height instead of a cut one.
    bigger.resizeTextForBestFit = false;
    bigger.fontSize = layout.fontSizeUsed + 1;
    bigger.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout big;
    fonts.Generate("a sentence that must shrink to fit", bigger, big);
    EXPECT_TRUE(big.size.y > 60.5f || big.size.x > 120.5f);
}

TEST_F(Layouts, ColourRunsKeepTheTextsOpacityAndBoldIsWider) {
    auto s = Settings({500, 100});
    s.color = {1, 1, 1, 0.5f};
    fonts.Generate("<color=#ff0000>a</color>b", s, layout);
    ASSERT_EQ(layout.quads.size(), 2u);
    // The tag replaces red, green and blue, while its alpha is multiplied by the text's own: 1 *
    // 0.5.
    EXPECT_EQ(layout.quads[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(layout.quads[1].color, Color(1, 1, 1, 0.5f));
    float regular = fonts.PreferredWidth("mmmm", s);
    float bold = fonts.PreferredWidth("<b>mmmm</b>", s);
    EXPECT_GT(bold, regular);
}

TEST_F(Layouts, TextComponentRelaysOutOnlyWhenSomethingChanged) {
    Canvas* canvas = ui::CreateCanvas("Canvas");
    RectTransform* r = ui::CreateRect("Label", canvas->rectTransform());
    r->SetSizeDelta({400, 100});
    Text* t = r->gameObject()->AddComponent<Text>();
    t->text = "Tight Lines";
    t->fontSize = 24;
    // No world step has run yet: asking for the layout is enough to build it.
    const TextLayout* first = &t->layout();
    ASSERT_EQ(first->quads.size(), 10u);
    // Rasterised at the canvas scale (1.25): glyph boxes are whole screen pixels.
    float h = (first->quads[0].max.y - first->quads[0].min.y) * canvas->scaleFactor();
    // Quads are in canvas units, so the height has to be multiplied by the canvas scale before it
    // can be a whole number of pixels.
    EXPECT_NEAR(h, std::round(h), 1e-3f);
    // Copied as a number before the alignment changes, since the next layout call may rewrite the
    // object that first points to.
    const float x0 = first->quads[0].min.x;
    t->alignment = TextAnchor::UpperRight;
    EXPECT_GT(t->layout().quads[0].min.x, x0 + 100);
}

}  // namespace
}  // namespace tl::testing
