/*
 * Turns UTF-8 text, optionally carrying b, i and color tags, into positioned glyph quads whose
 * images FreeType renders into shared atlas textures. Generate parses the text to styled
 * characters, may search for the best font size, then has Layout measure, break and place the
 * lines; the preferred-size queries run the same Layout without emitting. Layout works in
 * whole-pixel font sizes and divides by pixels per unit on the way out. Font faces, metrics, glyph
 * lookups and atlas pages are cached in one Impl and only grow, while its scratch buffers are
 * overwritten by every Layout call, so layouts on one library must not overlap.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace tl {

namespace {

// The order is a contract: the index is 1 for bold plus 2 for italic, so bold italic is 3. Resolve
// computes its wanted face this way.
constexpr const char* kFaceFiles[4] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
};
constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// The slot just after the four primary cuts, hence the five entries in Impl::faces.
constexpr int kFallbackFace = 4;
constexpr int kPadding = 1;  // empty texels between glyphs so linear filtering does not bleed

// These characters allow a wrap after them and are left out of line widths. The no-break space
// U+00A0 is absent, so it neither wraps nor gets trimmed.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Decides where a wrap may fall without a space. The ranges take in full-width forms and CJK
// punctuation as well as ideographs, so a break is possible after a full stop such as U+3002.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not begin a line (so a wrap never leaves "，" or "。" alone at a line start).
bool IsNoLineStart(char32_t c) {
    // Only the optional breaks next to CJK characters consult this list. A break after a space, or
    // one forced because a line has no other break, does not look at it.
    switch (c) {
        case U',': case U'.': case U';': case U':': case U'!': case U'?': case U')': case U']':
        case 0xFF0C: case 0x3002: case 0x3001: case 0xFF1B: case 0xFF1A: case 0xFF01: case 0xFF1F:
        case 0xFF09: case 0x300D: case 0x300F: case 0x3011: case 0x3015: case 0x3009: case 0x300B:
        case 0x2019: case 0x201D: case 0x2026: case 0x30FB: case 0x30FC:
            return true;
        default:
            return false;
    }
}

// ASCII only and independent of the locale, which is enough for tag and colour names; other bytes
// pass through unchanged.
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ToLower(a[i]) != ToLower(b[i])) return false;
    return true;
}

}  // namespace

// ---- UTF-8 ----

std::u32string DecodeUtf8(std::string_view s) {
    // Malformed input never stops decoding: each offending byte becomes one U+FFFD and decoding
    // resumes at the next byte. For valid input, C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        // The sequence would run past the end of the text. Only its lead byte is consumed here, so
        // the bytes after it are examined again on their own.
        if (i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point that needs each sequence length, indexed by the number of
        // continuation bytes. It rejects overlong forms: C0 80 decodes to 0, below 0x80, and so
        // yields two U+FFFD, one per byte.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The inverse of DecodeUtf8 for valid code points: 0xE9 becomes 0xC0 | 3 and 0x80 | 0x29, that is
// C3 A9. The reservation counts one byte per code point, so text beyond ASCII grows the string.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) out.push_back(static_cast<char>(c));
        else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// ---- rich text ----

bool ParseTagColor(std::string_view v, Color& out) {
    // Quotes are removed only as a matching pair, so "red" in either quote style works while a
    // lone quote stays and makes the name lookup fail.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        // The view points into a longer string and is not null-terminated, so a copy supplies the
        // terminator that ParseHtml's C string needs.
        std::string s(v);
        return Color::ParseHtml(s.c_str(), out);
    }
    struct Named {
        const char* name;
        uint32_t rgb;
    };
    static constexpr Named kNames[] = {
        {"aqua", 0x00ffff},  {"black", 0x000000},    {"blue", 0x0000ff},  {"brown", 0xa52a2a},
        {"cyan", 0x00ffff},  {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
        {"grey", 0x808080},  {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
        {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},  {"olive", 0x808000},
        {"orange", 0xffa500}, {"purple", 0x800080},  {"red", 0xff0000},   {"silver", 0xc0c0c0},
        {"teal", 0x008080},  {"white", 0xffffff},    {"yellow", 0xffff00},
    };
    for (const auto& n : kNames)
        if (EqualsNoCase(v, n.name)) {
            out = Color::FromRGBA8(static_cast<uint8_t>(n.rgb >> 16), static_cast<uint8_t>((n.rgb >> 8) & 0xFF),
                                   static_cast<uint8_t>(n.rgb & 0xFF));
            return true;
        }
    return false;
}

namespace {

enum class TagKind { Bold, Italic, Color };

// Either one literal code point or one whole tag. Tags keep their source range so that an
// unmatched one can be printed exactly as it was typed.
struct Token {
    size_t begin = 0, end = 0;  // code point range in the decoded text
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::Bold;
    Color color;
    bool matched = false;
};

// Recognises the tag whose '<' is at `at`; returns false if it is not one of ours.
bool ReadTag(const std::u32string& s, size_t at, Token& tok) {
    // The scan gives up at another '<', at the end of the text or 64 characters on, so a stray '<'
    // in a long text costs little and stays literal.
    size_t close = at + 1;
    while (close < s.size() && s[close] != U'>' && s[close] != U'<' && close - at < 64) ++close;
    if (close >= s.size() || s[close] != U'>') return false;
    std::string body;
    for (size_t i = at + 1; i < close; ++i) {
        if (s[i] > 0x7F) return false;
        body.push_back(static_cast<char>(s[i]));
    }
    // The token is filled before the name is checked, so after a false return it may be half
    // written. The caller discards it and starts a fresh one.
    tok.begin = at;
    tok.end = close + 1;
    tok.isTag = true;
    tok.closing = !body.empty() && body[0] == '/';
    std::string_view name(body);
    if (tok.closing) name.remove_prefix(1);
    if (EqualsNoCase(name, "b")) tok.kind = TagKind::Bold;
    else if (EqualsNoCase(name, "i")) tok.kind = TagKind::Italic;
    else if (EqualsNoCase(name, "color") && tok.closing) tok.kind = TagKind::Color;
    else if (!tok.closing && name.size() > 6 && EqualsNoCase(name.substr(0, 6), "color=")) {
        tok.kind = TagKind::Color;
        if (!ParseTagColor(name.substr(6), tok.color)) return false;
    } else {
        return false;
    }
    return true;
}

}  // namespace

void ParseRichText(std::string_view utf8, bool richText, std::vector<StyledChar>& out) {
    out.clear();
    std::u32string s = DecodeUtf8(utf8);
    if (!richText) {
        out.reserve(s.size());
        for (char32_t c : s) out.push_back(StyledChar{c});
        return;
    }
    std::vector<Token> tokens;
    for (size_t i = 0; i < s.size();) {
        Token tok;
        if (s[i] == U'<' && ReadTag(s, i, tok)) {
            tokens.push_back(tok);
            i = tok.end;
            continue;
        }
        Token text;
        text.begin = i;
        text.end = i + 1;
        tokens.push_back(text);
        ++i;
    }
    // Pair each closing tag with the innermost open tag of its kind; everything unpaired is literal text.
    std::vector<size_t> open;
    // A closing tag pairs only if the latest tag still open has the same kind. In "<b>x<i>y</b>"
    // the open i is on top when </b> arrives, so all three tags stay literal; "<b><i>x</i></b>"
    // pairs fully.
    for (size_t t = 0; t < tokens.size(); ++t) {
        if (!tokens[t].isTag) continue;
        if (!tokens[t].closing) {
            open.push_back(t);
        } else if (!open.empty() && tokens[open.back()].kind == tokens[t].kind) {
            tokens[open.back()].matched = true;
            tokens[t].matched = true;
            open.pop_back();
        }
    }
    out.reserve(s.size());
    // Holds pointers into tokens, which must not change from here on. Matched pairs nest properly,
    // so the entry popped by a closing tag is its own partner.
    std::vector<const Token*> active;
    for (const Token& tok : tokens) {
        if (tok.isTag && tok.matched) {
            if (!tok.closing) active.push_back(&tok);
            else active.pop_back();
            continue;
        }
        StyledChar base;
        // Runs from the outermost tag to the innermost, so the inner colour overwrites the outer
        // one: in "<color=red>a<color=blue>b</color>c</color>" b is blue and c is red again.
        for (const Token* a : active) {
            if (a->kind == TagKind::Bold) base.bold = true;
            else if (a->kind == TagKind::Italic) base.italic = true;
            else {
                base.hasColor = true;
                base.color = a->color;
            }
        }
        for (size_t i = tok.begin; i < tok.end; ++i) {
            StyledChar c = base;
            c.code = s[i];
            out.push_back(c);
        }
    }
}

void TextLayout::Clear() {
    quads.clear();
    lines.clear();
    chars.clear();
    fontSizeUsed = 0;
    size = {};
    missingGlyphs = 0;
    truncated = false;
}

// ---- the library ----

namespace {

// A half-open range of character indices. Trailing spaces stay inside the range although the width
// ignores them.
struct LineSpan {
    int begin, end;
    float width;  // pixels, trailing spaces excluded
};

struct LayoutPass {
    float maxWidth = 0;  // pixels
    float blockHeight = 0;
    int keptLines = 0;
};

}  // namespace

struct FontLibrary::Impl {
    FT_Library ft = nullptr;
    FT_Face faces[5] = {};
    // FreeType keeps one current size per face, so this record saves resizing when consecutive
    // glyphs share a size.
    int faceSize[5] = {};  // pixel size each face is currently set to

    struct Metrics {
        float ascender, descender, height;  // pixels; descender is negative
    };
    std::unordered_map<int, Metrics> metrics;  // by pixel size, primary face

    // The glyph is an index within the chosen face, not a code point. The synth flags name the
    // styles that face lacks and Load must imitate.
    struct Resolved {
        int face;
        unsigned glyph;
        bool synthBold, synthItalic;
        bool missing;
    };
    std::unordered_map<uint64_t, Resolved> resolved;  // (code, style) -> face and glyph

    // The advance is known from the first request, but the bitmap offsets and atlas position only
    // once the glyph has been rasterized. A zero width or height afterwards means there is nothing
    // to draw.
    struct Glyph {
        float advance = 0;  // pixels
        int left = 0, top = 0, width = 0, height = 0;
        int page = -1, x = 0, y = 0;
        bool rasterized = false;
    };
    std::unordered_map<uint64_t, Glyph> glyphs;

    // A horizontal strip of a page, filled from left to right; x is the next free column.
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        std::shared_ptr<Texture> texture;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    std::vector<Page> pages;
    // Same order as pages, kept separately so that the textures can be handed out by reference
    // without exposing the shelves.
    std::vector<std::shared_ptr<Texture>> pageTextures;

    // A face that fails to open stays null and the rest carry on. Only the regular cut is reported
    // as an error, because Resolve can imitate the missing bold and oblique ones.
    Impl() {
        if (FT_Init_FreeType(&ft) != 0) {
            Debug::LogError("FreeType could not be initialised; texts will not be drawn");
            ft = nullptr;
            return;
        }
        for (int i = 0; i < 4; ++i) {
            if (FT_New_Face(ft, kFaceFiles[i], 0, &faces[i]) != 0) {
                faces[i] = nullptr;
                if (i == 0) Debug::LogError(std::string("Font file missing or unreadable: ") + kFaceFiles[i]);
            }
        }
        if (FT_New_Face(ft, kFallbackFile, 0, &faces[kFallbackFace]) != 0) {
            faces[kFallbackFace] = nullptr;
            Debug::LogWarning(std::string("Fallback font missing or unreadable: ") + kFallbackFile);
        }
    }

    // Faces belong to the FreeType library object and must be released before it.
    ~Impl() {
        for (FT_Face f : faces)
            if (f) FT_Done_Face(f);
        if (ft) FT_Done_FreeType(ft);
    }

    LayoutPass Layout(const std::vector<StyledChar>& chars, float fontSize, const TextGenerationSettings& s, bool wrap,
                      bool truncate, bool emit, TextLayout* out);
    // Scratch buffers of Layout, kept to avoid allocating per call.
    std::vector<float> adv;
    std::vector<Resolved> res;
    std::vector<LineSpan> lines;
    std::vector<StyledChar> scratchChars;

    // The face must be loaded. A width of 0 tells FreeType to use the same value as the height.
    void SetSize(int face, int px) {
        if (faceSize[face] == px) return;
        FT_Set_Pixel_Sizes(faces[face], 0, static_cast<FT_UInt>(px));
        faceSize[face] = px;
    }

    // FreeType reports these in 1/64 pixel, so 1216 becomes 19. The proportional estimates remain
    // when the regular face is not loaded, which lets LineHeight answer even then.
    Metrics MetricsAt(int px) {
        auto it = metrics.find(px);
        if (it != metrics.end()) return it->second;
        Metrics m{static_cast<float>(px) * 0.93f, static_cast<float>(px) * -0.24f, static_cast<float>(px) * 1.17f};
        if (faces[0]) {
            SetSize(0, px);
            const FT_Size_Metrics& sm = faces[0]->size->metrics;
            m.ascender = std::round(static_cast<float>(sm.ascender) / 64.0f);
            m.descender = std::round(static_cast<float>(sm.descender) / 64.0f);
            m.height = std::round(static_cast<float>(sm.height) / 64.0f);
        }
        metrics.emplace(px, m);
        return m;
    }

    Resolved Resolve(char32_t code, bool bold, bool italic) {
        // The two low bits hold the style, so bold 'A' (0x41) has the key 0x104 | 1 = 0x105.
        uint64_t key = (static_cast<uint64_t>(code) << 2) | (bold ? 1u : 0u) | (italic ? 2u : 0u);
        auto it = resolved.find(key);
        if (it != resolved.end()) return it->second;
        // The closest cut of the primary family, with whatever is missing synthesised.
        int want = (bold ? 1 : 0) + (italic ? 2 : 0);
        // If bold italic has no face of its own, the bold cut with a synthetic slant is preferred,
        // then the oblique cut with synthetic weight, and last the regular cut with both.
        int face = 0;
        if (faces[want]) face = want;
        else if (want == 3 && faces[1]) face = 1;
        else if (want == 3 && faces[2]) face = 2;
        bool faceBold = face == 1 || face == 3, faceItalic = face == 2 || face == 3;
        Resolved r{face, 0, bold && !faceBold, italic && !faceItalic, false};
        if (faces[face]) r.glyph = FT_Get_Char_Index(faces[face], code);
        // Glyph index 0 is FreeType's answer for a character the face does not have. The fallback
        // has a single cut, so any requested style must be synthesised there.
        if (r.glyph == 0 && faces[kFallbackFace]) {
            unsigned g = FT_Get_Char_Index(faces[kFallbackFace], code);
            if (g != 0) r = Resolved{kFallbackFace, g, bold, italic, false};
        }
        // The result keeps the primary face and glyph 0, so a missing character still takes up
        // space and shows whatever that face draws for glyph 0. The miss is cached too.
        if (r.glyph == 0) r.missing = true;
        resolved.emplace(key, r);
        return r;
    }

    // Bits 0-31 hold the glyph index, 32-47 the pixel size, 48 and 49 the synthetic styles, and 50
    // upwards the face. Keys stay distinct for sizes up to 65535.
    static uint64_t GlyphKey(const Resolved& r, int px) {
        return static_cast<uint64_t>(r.glyph) | (static_cast<uint64_t>(px & 0xFFFF) << 32) |
               (static_cast<uint64_t>(r.synthBold) << 48) | (static_cast<uint64_t>(r.synthItalic) << 49) |
               (static_cast<uint64_t>(r.face) << 50);
    }

    // Loads the outline at `px`, applying synthetic styles. False if the face cannot give it.
    bool Load(const Resolved& r, int px) {
        // The result lives in the face's single glyph slot, which the next load on that face
        // overwrites, so callers must copy out what they need at once. Bitmap strikes are refused
        // because the synthetic styles reshape outlines.
        FT_Face f = faces[r.face];
        if (!f) return false;
        SetSize(r.face, px);
        if (FT_Load_Glyph(f, r.glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
        if (r.synthItalic) FT_GlyphSlot_Oblique(f->glyph);
        if (r.synthBold) FT_GlyphSlot_Embolden(f->glyph);
        return true;
    }

    // Measuring passes ask for the advance alone, so trying many sizes does not fill the atlas.
    // The returned reference stays valid as more glyphs are added, since an unordered_map never
    // moves its elements.
    Glyph& GetGlyph(const Resolved& r, int px, bool raster) {
        uint64_t key = GlyphKey(r, px);
        auto it = glyphs.find(key);
        if (it == glyphs.end()) {
            Glyph g;
            // Read after the synthetic styles are applied, so any widening from emboldening is
            // counted. Rounding keeps the pen on whole pixels.
            if (Load(r, px)) g.advance = std::round(static_cast<float>(faces[r.face]->glyph->advance.x) / 64.0f);
            it = glyphs.emplace(key, g).first;
        }
        Glyph& g = it->second;
        if (raster && !g.rasterized) {
            // Set before the attempt so that a glyph that cannot be rendered is not tried again on
            // each layout.
            g.rasterized = true;
            // Loaded again even if the advance was just read, because the slot may hold another
            // glyph by now.
            if (Load(r, px) && FT_Render_Glyph(faces[r.face]->glyph, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_GlyphSlot slot = faces[r.face]->glyph;
                const FT_Bitmap& bm = slot->bitmap;
                g.left = slot->bitmap_left;
                g.top = slot->bitmap_top;
                g.width = static_cast<int>(bm.width);
                g.height = static_cast<int>(bm.rows);
                if (g.width > 0 && g.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) Store(g, bm);
                else g.width = g.height = 0;
            }
        }
        return g;
    }

    Page& NewPage() {
        Page p;
        p.texture = std::make_shared<Texture>();
        p.texture->name = "GlyphAtlas" + std::to_string(pages.size());
        p.texture->width = kPageSize;
        p.texture->height = kPageSize;
        p.texture->pixels.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 255);
        // Every texel is white with zero alpha. Glyphs write alpha only, so the colour channels
        // stay white right up to the glyph edges and filtering brings in no dark fringe.
        for (size_t i = 3; i < p.texture->pixels.size(); i += 4) p.texture->pixels[i] = 0;
        p.texture->linearFilter = true;
        pageTextures.push_back(p.texture);
        pages.push_back(std::move(p));
        return pages.back();
    }

    // Finds room on a shelf (or opens a shelf, or a page) for a w x h glyph.
    void Place(int w, int h, int& page, int& x, int& y) {
        int need = h + kPadding, wide = w + kPadding;
        for (size_t pi = 0; pi < pages.size(); ++pi) {
            Page& p = pages[pi];
            // A glyph must fill at least three quarters of the shelf's height, so that small ones
            // do not waste tall strips: a shelf of 20 takes padded heights from 15 to 20.
            for (Shelf& s : p.shelves)
                if (need <= s.height && need * 4 >= s.height * 3 && s.x + wide <= kPageSize) {
                    page = static_cast<int>(pi);
                    x = s.x;
                    y = s.y;
                    s.x += wide;
                    return;
                }
            if (p.nextY + need <= kPageSize) {
                p.shelves.push_back({p.nextY, need, wide});
                page = static_cast<int>(pi);
                x = 0;
                y = p.nextY;
                p.nextY += need;
                return;
            }
        }
        // No size check is made here; Store has already turned away glyphs larger than a page.
        // Existing glyphs are never moved or evicted, so texture coordinates given out earlier
        // remain right.
        Page& p = NewPage();
        p.shelves.push_back({0, need, wide});
        p.nextY = need;
        page = static_cast<int>(pages.size()) - 1;
        x = 0;
        y = 0;
    }

    void Store(Glyph& g, const FT_Bitmap& bm) {
        if (g.width + kPadding > kPageSize || g.height + kPadding > kPageSize) {
            g.width = g.height = 0;
            return;
        }
        Place(g.width, g.height, g.page, g.x, g.y);
        Texture& tex = *pages[static_cast<size_t>(g.page)].texture;
        for (int r = 0; r < g.height; ++r) {
            const unsigned char* src = bm.buffer + r * bm.pitch;
            // FreeType's first row is the top one. For a glyph 10 rows high placed at y 20, row 0
            // lands on 29 and row 9 on 20, so g.y is the glyph's bottom edge.
            int ty = g.y + (g.height - 1 - r);  // texture rows run bottom to top
            uint8_t* dst = tex.pixels.data() + (static_cast<size_t>(ty) * kPageSize + static_cast<size_t>(g.x)) * 4;
            for (int c = 0; c < g.width; ++c) dst[c * 4 + 3] = src[c];
        }
        ++tex.version;
    }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}
// Defined here because Impl is a complete type only in this file, and destroying it requires the
// full definition.
FontLibrary::~FontLibrary() = default;

FontLibrary& FontLibrary::Get() { return Engine::Current().Global<FontLibrary>(); }

bool FontLibrary::available() const { return impl_->faces[0] != nullptr; }
bool FontLibrary::hasFallback() const { return impl_->faces[kFallbackFace] != nullptr; }

const std::vector<std::shared_ptr<Texture>>& FontLibrary::pages() const { return impl_->pageTextures; }

// The fallback face counts as having the glyph. The answer is cached like any other lookup.
bool FontLibrary::HasGlyph(char32_t code) { return !impl_->Resolve(code, false, false).missing; }

float FontLibrary::LineHeight(float fontSize, float pixelsPerUnit) {
    pixelsPerUnit = std::max(pixelsPerUnit, 1e-4f);
    int px = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
    return impl_->MetricsAt(px).height / pixelsPerUnit;
}

// Lays out `chars` at one font size. With `emit`, fills out.quads and out.lines; otherwise only measures.
LayoutPass FontLibrary::Impl::Layout(const std::vector<StyledChar>& chars, float fontSize, const TextGenerationSettings& s,
                                     bool wrap, bool truncate, bool emit, TextLayout* out) {
    Impl& im = *this;
    const float ppu = std::max(s.pixelsPerUnit, 1e-4f);
    // Glyphs exist only at whole pixel sizes: size 14 at 1.5 pixels per unit is laid out at 21.
    // The minimum of 1 keeps a tiny size from asking FreeType for 0.
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    const auto m = im.MetricsAt(px);
    const float lineStep = std::round(m.height * s.lineSpacing);
    const float areaW = s.extents.x * ppu, areaH = s.extents.y * ppu;
    const int n = static_cast<int>(chars.size());

    adv.assign(static_cast<size_t>(n), 0.0f);
    // Entries for newlines and control characters are not filled and may hold values from an
    // earlier call. The emitting loop must therefore skip the same characters before reading them.
    res.resize(static_cast<size_t>(n));
    lines.clear();
    for (int i = 0; i < n; ++i) {
        char32_t c = chars[static_cast<size_t>(i)].code;
        if (c == U'\n' || (c < 0x20 && c != U'\t')) continue;
        // A tab is measured as a single space; there are no tab stops.
        auto r = im.Resolve(c == U'\t' ? U' ' : c, chars[static_cast<size_t>(i)].bold, chars[static_cast<size_t>(i)].italic);
        res[static_cast<size_t>(i)] = r;
        adv[static_cast<size_t>(i)] = im.GetGlyph(r, px, emit).advance;
    }

    auto spaceAt = [&](int i) { return IsSpace(chars[static_cast<size_t>(i)].code); };
    auto emitLine = [&](int b, int e) {
        int trimmed = e;
        while (trimmed > b && spaceAt(trimmed - 1)) --trimmed;
        float w = 0;
        for (int k = b; k < trimmed; ++k) w += adv[static_cast<size_t>(k)];
        lines.push_back({b, e, w});
    };
    auto breakBefore = [&](int i) {
        char32_t c = chars[static_cast<size_t>(i)].code;
        return IsCjk(c) && !IsNoLineStart(c);
    };
    // A space always permits a break after it. A CJK character does so only if the next one may
    // begin a line, so in U+4E2D U+3002 U+6587 the break falls after the full stop, not before it.
    auto breakAfter = [&](int i) {
        char32_t c = chars[static_cast<size_t>(i)].code;
        if (IsSpace(c)) return true;
        if (!IsCjk(c)) return false;
        return i + 1 >= n || !IsNoLineStart(chars[static_cast<size_t>(i) + 1].code);
    };

    if (n > 0) {
        // lastBreak is the index where the next line could start, or -1 if the current line has no
        // such place yet.
        int lineStart = 0, lastBreak = -1;
        float w = 0;
        int i = 0;
        while (i < n) {
            char32_t c = chars[static_cast<size_t>(i)].code;
            if (c == U'\n') {
                emitLine(lineStart, i);
                lineStart = ++i;
                w = 0;
                lastBreak = -1;
                continue;
            }
            if (breakBefore(i) && i > lineStart) lastBreak = i;
            float a = adv[static_cast<size_t>(i)];
            // Spaces may hang over the edge without wrapping. Requiring i > lineStart gives each
            // line at least one character, so a narrow or zero width cannot loop forever.
            if (wrap && i > lineStart && !spaceAt(i) && w + a > areaW + 0.01f) {
                // With advances of 10 and a width of 40, "ab cd" overflows at d; lastBreak is 3,
                // so the line is 0 to 3 with width 20 and measuring restarts at c. A word with no
                // break inside is cut at i. Spaces skipped afterwards belong to no line.
                int at = lastBreak > lineStart ? lastBreak : i;
                emitLine(lineStart, at);
                lineStart = at;
                while (lineStart < n && spaceAt(lineStart)) ++lineStart;
                i = lineStart;
                w = 0;
                lastBreak = -1;
                continue;
            }
            w += a;
            if (breakAfter(i)) lastBreak = i + 1;
            ++i;
        }
        // Closes the last line even when it is empty, so "a\n" gives two lines; an empty text
        // gives none.
        emitLine(lineStart, n);
    }

    auto blockHeight = [&](int k) { return k > 0 ? static_cast<float>(k - 1) * lineStep + m.height : 0.0f; };
    int kept = static_cast<int>(lines.size());
    // Whole lines are dropped from the end, possibly all of them. Those lines then count for
    // neither the block size nor the alignment.
    if (truncate)
        while (kept > 0 && blockHeight(kept) > areaH + 0.5f) --kept;

    LayoutPass pass;
    pass.keptLines = kept;
    pass.blockHeight = blockHeight(kept);
    for (int l = 0; l < kept; ++l) pass.maxWidth = std::max(pass.maxWidth, lines[static_cast<size_t>(l)].width);
    if (!emit) return pass;

    // Alignment values run row by row, three columns each: 5 gives column 2 and row 1, the right
    // edge at middle height. A block taller than the area gets a negative top when centred or
    // bottom aligned and so spills over.
    const int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    float top = row == 0 ? 0.0f : (row == 1 ? (areaH - pass.blockHeight) * 0.5f : areaH - pass.blockHeight);
    top = std::round(top);
    out->truncated = kept < static_cast<int>(lines.size());
    out->fontSizeUsed = fontSize;
    out->size = {pass.maxWidth / ppu, pass.blockHeight / ppu};
    for (int l = 0; l < kept; ++l) {
        const LineSpan& ln = lines[static_cast<size_t>(l)];
        float lineTop = top + static_cast<float>(l) * lineStep;
        // Line tops count downwards from the top of the area while quads have y pointing up. With
        // a height of 100, a line top of 0 and an ascender of 19, the baseline is at 81.
        float baseline = areaH - lineTop - m.ascender;
        float x = col == 0 ? 0.0f : (col == 1 ? (areaW - ln.width) * 0.5f : areaW - ln.width);
        float pen = std::round(x);
        out->lines.push_back({ln.begin, ln.end - ln.begin, ln.width / ppu, lineTop / ppu});
        for (int k = ln.begin; k < ln.end; ++k) {
            const StyledChar& sc = chars[static_cast<size_t>(k)];
            if (sc.code < 0x20 && sc.code != U'\t') continue;
            const auto& r = res[static_cast<size_t>(k)];
            if (r.missing) ++out->missingGlyphs;
            const auto& g = im.GetGlyph(r, px, true);
            if (g.width > 0 && g.height > 0 && !IsSpace(sc.code)) {
                GlyphQuad q;
                float x0 = pen + static_cast<float>(g.left);
                float y1 = baseline + static_cast<float>(g.top);
                q.min = {x0 / ppu, (y1 - static_cast<float>(g.height)) / ppu};
                q.max = {(x0 + static_cast<float>(g.width)) / ppu, y1 / ppu};
                const float inv = 1.0f / static_cast<float>(FontLibrary::kPageSize);
                q.uvMin = {static_cast<float>(g.x) * inv, static_cast<float>(g.y) * inv};
                q.uvMax = {static_cast<float>(g.x + g.width) * inv, static_cast<float>(g.y + g.height) * inv};
                // A tag replaces the colour, but its alpha is multiplied by the base alpha, so
                // fading the whole text fades tagged parts too.
                q.color = sc.hasColor ? Color(sc.color.r, sc.color.g, sc.color.b, sc.color.a * s.color.a) : s.color;
                // A plain pointer; the page list owns the texture, so the quad must not be used
                // after the library is gone.
                q.texture = im.pages[static_cast<size_t>(g.page)].texture.get();
                q.advance = g.advance / ppu;
                q.charIndex = k;
                q.fallback = r.face == kFallbackFace;
                out->quads.push_back(q);
            }
            pen += g.advance;
        }
    }
    return pass;
}

void FontLibrary::Generate(std::string_view text, const TextGenerationSettings& s, TextLayout& out) {
    out.Clear();
    ParseRichText(text, s.richText, out.chars);
    // The parsed characters are already in the output, so they are available even when nothing can
    // be drawn.
    if (!available()) return;
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    const bool truncate = s.verticalOverflow == VerticalWrapMode::Truncate;
    float size = s.fontSize;
    if (s.resizeTextForBestFit) {
        // The largest whole size whose text fits inside the extents (the smallest if none does).
        int lo = std::max(1, s.resizeTextMinSize), hi = std::max(lo, s.resizeTextMaxSize), best = lo;
        const float ppu = std::max(s.pixelsPerUnit, 1e-4f);
        // Binary search, relying on a smaller size fitting whenever a larger one does. For 10 to
        // 40 with 23 the largest that fits, it tries 25, 17, 21, 23 and 24. Truncation is off
        // here, as dropped lines would make any height seem to fit.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            LayoutPass p = impl_->Layout(out.chars, static_cast<float>(mid), s, wrap, false, false, nullptr);
            bool fits = p.maxWidth <= s.extents.x * ppu + 0.5f && p.blockHeight <= s.extents.y * ppu + 0.5f;
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    // Needed because Layout raises the pixel size to at least 1 and would draw text of size zero.
    if (size <= 0) return;
    impl_->Layout(out.chars, size, s, wrap, truncate, true, &out);
}

// Measured without wrapping, so only explicit newlines split the text and the extents have no
// effect. Under best fit the maximum size is assumed.
float FontLibrary::PreferredWidth(std::string_view text, const TextGenerationSettings& s) {
    if (!available()) return 0;
    auto& chars = impl_->scratchChars;
    ParseRichText(text, s.richText, chars);
    float size = s.resizeTextForBestFit ? static_cast<float>(s.resizeTextMaxSize) : s.fontSize;
    LayoutPass p = impl_->Layout(chars, size, s, false, false, false, nullptr);
    return p.maxWidth / std::max(s.pixelsPerUnit, 1e-4f);
}

// Unlike the width, this depends on extents.x when wrapping is on, so the width must be settled
// first.
float FontLibrary::PreferredHeight(std::string_view text, const TextGenerationSettings& s) {
    if (!available()) return 0;
    auto& chars = impl_->scratchChars;
    ParseRichText(text, s.richText, chars);
    float size = s.resizeTextForBestFit ? static_cast<float>(s.resizeTextMaxSize) : s.fontSize;
    LayoutPass p = impl_->Layout(chars, size, s, s.horizontalOverflow == HorizontalWrapMode::Wrap, false, false, nullptr);
    return p.blockHeight / std::max(s.pixelsPerUnit, 1e-4f);
}

}  // namespace tl
