/*
 * Finds fonts through fontconfig, opens them with FreeType and renders glyphs into atlas pages
 * when first asked for. A font number indexes _chains, and each chain lists indices into _faces in
 * the order they are tried for a character. ResolveFont and Resolve turn names into font numbers;
 * GetGlyph walks the chain, renders and caches. Once constructed, faces and chains are only added
 * to, so their numbers stay valid, while BeginFrame may drop the glyphs and pages together.
 */
#include "platform/sdl/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace platform {

// Owns one FreeType face and closes it, so it must be destroyed before the library. The family is
// the name it was asked for under, if there was one, and currentSize 0 means no size has been set
// yet.
struct FontLibrary::Face {
    FT_Face face = nullptr;
    std::string family;
    std::string file;
    int currentSize = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

// Tried in this order; the first one installed is used.
constexpr const char* ARABIC_FAMILIES[] = {"Noto Naskh Arabic", "Noto Sans Arabic"};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char matters: std::tolower is undefined for negative values, which bytes above
    // 127 can be in a plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The file fontconfig picks for a family, and whether the pick really is that family (fontconfig
// always answers with something, so a missing family would otherwise pass silently).
bool FindFamily(const std::string& family, std::string& file, int& index, bool& exact) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // fontconfig needs both substitutions before a match: the first applies the configured
    // aliases, the second fills in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (ok) {
        // The string belongs to the match, so it is copied before the match is destroyed.
        file = reinterpret_cast<const char*>(path);
        index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        exact = false;
        const std::string wanted = Lower(family);
        FcChar8* name = nullptr;
        // A font may list several family names, for instance in different languages; one equal
        // name is enough.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (Lower(reinterpret_cast<const char*>(name)) == wanted) exact = true;
        }
    }
    FcPatternDestroy(match);
    return ok;
}

}  // namespace

FontLibrary::FontLibrary() {
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) != 0) {
        _error = "FreeType could not start";
        return;
    }
    // Stored at once, so the destructor frees the library even if a later step fails.
    _ft = ft;
    if (!FcInit()) {
        _error = "fontconfig could not start";
        return;
    }
    // A substitute is accepted for the main font, since nothing can be drawn without one; the
    // Arabic families below must match exactly, or the next is tried.
    const int english = OpenFamily(ENGLISH_FAMILY, false);
    if (english < 0) {
        _error = std::string("no font found for \"") + ENGLISH_FAMILY + "\"";
        return;
    }
    int arabic = -1;
    for (const char* family : ARABIC_FAMILIES) {
        arabic = OpenFamily(family, true);
        if (arabic >= 0) break;
    }
    if (arabic < 0) arabic = english;
    // Font 0: English first, Arabic for what it lacks; font 1 the other way round.
    _chains.push_back({english, arabic});
    _chains.push_back({arabic, english});
    // With one face for both, each chain would name it twice. One entry is dropped from each, and
    // font 1 still exists.
    if (arabic == english) _chains[0].pop_back(), _chains[1].pop_back();
    _byName[""] = 0;
}

FontLibrary::~FontLibrary() {
    // FT_Done_FreeType also destroys the faces still open, so closing them afterwards would touch
    // freed memory.
    _faces.clear();
    if (_ft) FT_Done_FreeType(static_cast<FT_Library>(_ft));
}

int FontLibrary::OpenFamily(const std::string& family, bool exactOnly) {
    for (size_t i = 0; i < _faces.size(); ++i) {
        if (Lower(_faces[i]->family) == Lower(family)) return static_cast<int>(i);
    }
    std::string file;
    int index = 0;
    bool exact = false;
    if (!FindFamily(family, file, index, exact)) return -1;
    if (exactOnly && !exact) return -1;
    (void)index;
    return OpenFile(file, family);
}

// Two families that lead to the same file share one face, which keeps the label of the first.
int FontLibrary::OpenFile(const std::string& file, const std::string& family) {
    for (size_t i = 0; i < _faces.size(); ++i) {
        if (_faces[i]->file == file) return static_cast<int>(i);
    }
    // Held by pointer, so a Face keeps its address while _faces grows.
    auto face = std::make_unique<Face>();
    if (FT_New_Face(static_cast<FT_Library>(_ft), file.c_str(), 0, &face->face) != 0) {
        engine::Log::Warning("cannot open font file \"" + file + "\"" + (family.empty() ? "" : " for \"" + family + "\""), "Fonts");
        return -1;
    }
    face->family = family.empty() ? (face->face->family_name ? face->face->family_name : file) : family;
    face->file = file;
    _faces.push_back(std::move(face));
    return static_cast<int>(_faces.size() - 1);
}

// Builds the chain from the file, the family, the fallbacks and then the default chain, keeping
// the first place of a repeated face. With a default chain of {0, 1}, a family on face 2 and a
// fallback on face 1 give {2, 1, 0}.
int FontLibrary::ResolveFont(const std::string& file, const std::string& family, const std::vector<std::string>& fallbacks) {
    if (!Ok()) return 0;
    // The separators keep file "ab" with family "c" apart from file "a" with family "bc", and
    // these keys apart from the plain names Resolve puts in the same map.
    std::string key = "\x01" + file + "\x01" + family;
    for (const std::string& f : fallbacks) key += "\x01" + f;
    if (auto it = _byName.find(key); it != _byName.end()) return it->second;
    std::vector<int> chain;
    auto add = [&](int face) {
        if (face >= 0 && std::find(chain.begin(), chain.end(), face) == chain.end()) chain.push_back(face);
    };
    if (!file.empty()) add(OpenFile(file, family));
    if (!family.empty()) {
        const int face = OpenFamily(family, true);
        if (face < 0 && chain.empty()) engine::Log::Warning("font \"" + family + "\" is not installed; using a fallback", "Fonts");
        add(face);
    }
    for (const std::string& f : fallbacks) add(OpenFamily(f, true));
    for (int f : _chains[0]) add(f);
    // Stays 0 when the chain is new but 255 exist already: the glyph key has eight bits for the
    // font number.
    int font = 0;
    if (chain == _chains[0]) font = 0;
    else if (chain == _chains[1]) font = 1;
    else if (_chains.size() < 255) {
        _chains.push_back(chain);
        font = static_cast<int>(_chains.size() - 1);
    }
    // Fallback results are cached too, so a missing font is looked up and warned about once per
    // key.
    _byName[key] = font;
    return font;
}

int FontLibrary::Resolve(std::string_view name) {
    if (!Ok()) return 0;
    const std::string key(name);
    if (auto it = _byName.find(key); it != _byName.end()) return it->second;
    int font = 0;
    // A name containing "arab" in either case takes font 1 without asking fontconfig.
    if (Lower(name).find("arab") != std::string::npos) {
        font = 1;
    } else {
        const int face = OpenFamily(key, true);
        if (face < 0) {
            engine::Log::Warning("font \"" + key + "\" is not installed; using " + ENGLISH_FAMILY, "Fonts");
        } else if (face == _chains[0][0]) {
            font = 0;
        } else if (_chains.size() < 255) {
            // The default chain follows the named face, so characters it lacks can still be found.
            std::vector<int> chain{face};
            for (int f : _chains[0]) chain.push_back(f);
            _chains.push_back(chain);
            font = static_cast<int>(_chains.size() - 1);
        }
    }
    _byName[key] = font;
    return font;
}

int FontLibrary::PixelSize(float size) {
    // Written as a negation so that NaN lands here along with zero and negative sizes.
    if (!(size > 0)) return MIN_PIXEL_SIZE;
    return std::clamp(static_cast<int>(std::lround(size)), MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
}

// The size is a state of the FreeType face, shared by its users, so it is set before each load or
// kerning query and skipped when unchanged. Width 0 means the same as the height.
void FontLibrary::SetSize(Face& face, int pixelSize) {
    if (face.currentSize == pixelSize) return;
    FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize));
    face.currentSize = pixelSize;
}

// The result refers into the cache, so it must not be kept past a BeginFrame that clears it.
const Glyph& FontLibrary::GetGlyph(int font, uint32_t codepoint, int pixelSize, int style) {
    static const Glyph NONE;
    if (!Ok()) return NONE;
    if (font < 0 || font >= static_cast<int>(_chains.size())) font = 0;
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    style &= BOLD | ITALIC;
    // Style starts at bit 48, font at 40, size at 24, and the code point fills the low 24 bits,
    // enough for all of Unicode. Style 1, font 2, size 32 and "A" give 0x1020020000041.
    const uint64_t key = (static_cast<uint64_t>(style) << 48) | (static_cast<uint64_t>(font) << 40) | (static_cast<uint64_t>(pixelSize) << 24) |
                         (codepoint & 0xFFFFFFu);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    const std::vector<int>& chain = _chains[static_cast<size_t>(font)];
    int faceIndex = chain.front();
    FT_UInt glyphIndex = 0;
    // Glyph index 0 means the face lacks the character. If the whole chain lacks it, the first
    // face draws its own missing-glyph shape.
    for (int f : chain) {
        glyphIndex = FT_Get_Char_Index(_faces[static_cast<size_t>(f)]->face, codepoint);
        if (glyphIndex != 0) {
            faceIndex = f;
            break;
        }
    }
    Face& face = *_faces[static_cast<size_t>(faceIndex)];
    SetSize(face, pixelSize);
    Glyph glyph;
    glyph.face = faceIndex;
    glyph.glyphIndex = glyphIndex;
    // Slanting needs an outline, so embedded bitmaps are refused for styled text. Both effects
    // change the loaded glyph and must come before rendering.
    bool loaded = FT_Load_Glyph(face.face, glyphIndex, style ? FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT) == 0;
    if (loaded && (style & ITALIC)) FT_GlyphSlot_Oblique(face.face->glyph);
    if (loaded && (style & BOLD)) FT_GlyphSlot_Embolden(face.face->glyph);
    if (loaded && FT_Render_Glyph(face.face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_GlyphSlot slot = face.face->glyph;
        // FreeType counts in 64ths of a pixel: 640 is 10 pixels. Read after emboldening, which
        // widens the advance.
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        // A space has no pixels and gets page -1, but keeps its advance.
        if (glyph.width > 0 && glyph.height > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY &&
            Place(glyph.width, glyph.height, glyph.page, glyph.atlasX, glyph.atlasY)) {
            AtlasPage& page = _pages[static_cast<size_t>(glyph.page)];
            for (int row = 0; row < glyph.height; ++row) {
                // Rows are pitch bytes apart, which can be more than the width, so they are copied
                // one by one.
                const uint8_t* src = bitmap.buffer + row * bitmap.pitch;
                std::memcpy(&page.pixels[static_cast<size_t>((glyph.atlasY + row) * AtlasPage::SIZE + glyph.atlasX)], src, static_cast<size_t>(glyph.width));
            }
            ++page.version;
        } else {
            glyph.page = -1;
        }
    }
    return _glyphs.emplace(key, glyph).first->second;
}

// Packs glyphs left to right on shelves as tall as their tallest glyph, with a one-pixel gap so
// that neighbours do not bleed into each other. A 10 by 12 glyph at x 1 moves the next to x 12; a
// shelf at y 1 with height 12 puts the next at y 14.
bool FontLibrary::Place(int w, int h, int& page, int& x, int& y) {
    const int size = AtlasPage::SIZE;
    if (w + 2 > size || h + 2 > size) return false;
    if (_pages.empty()) _pages.emplace_back();
    AtlasPage* p = &_pages.back();
    if (p->shelfX + w + 1 > size) {  // next shelf
        p->shelfY += p->shelfHeight + 1;
        p->shelfX = 1;
        p->shelfHeight = 0;
    }
    // Only the last page is tried; space left on earlier ones is not revisited.
    if (p->shelfY + h + 1 > size) {
        _pages.emplace_back();
        p = &_pages.back();
    }
    page = static_cast<int>(_pages.size() - 1);
    x = p->shelfX;
    y = p->shelfY;
    p->shelfX += w + 1;
    p->shelfHeight = std::max(p->shelfHeight, h);
    return true;
}

// Scales the first face's design units directly, so no FreeType size is changed: ascender 800 of
// 1000 units at 20 pixels is 16. FreeType's descender is normally negative and is returned as a
// positive depth.
FontMetrics FontLibrary::Metrics(int font, int pixelSize) const {
    FontMetrics m;
    if (!Ok()) return m;
    if (font < 0 || font >= static_cast<int>(_chains.size())) font = 0;
    const FT_Face face = _faces[static_cast<size_t>(_chains[static_cast<size_t>(font)].front())]->face;
    // A bitmap-only face may report 0 units, and the fallback avoids dividing by it.
    const float scale = static_cast<float>(std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE)) / static_cast<float>(face->units_per_EM ? face->units_per_EM : 1000);
    m.ascender = static_cast<float>(face->ascender) * scale;
    m.descender = static_cast<float>(-face->descender) * scale;
    m.lineHeight = std::max(static_cast<float>(face->height) * scale, m.ascender + m.descender);
    return m;
}

float FontLibrary::Kerning(const Glyph& left, const Glyph& right, int pixelSize) {
    // Glyph indices mean something only within their own face, so pairs across faces get no
    // kerning.
    if (left.face != right.face || left.glyphIndex == 0 || right.glyphIndex == 0) return 0;
    Face& face = *_faces[static_cast<size_t>(left.face)];
    if (!FT_HAS_KERNING(face.face)) return 0;
    SetSize(face, pixelSize);
    FT_Vector delta{};
    if (FT_Get_Kerning(face.face, left.glyphIndex, right.glyphIndex, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return static_cast<float>(delta.x) / 64.0f;
}

void FontLibrary::BeginFrame() {
    // Clearing waits for the start of a frame, because glyphs already handed out point at places
    // in these pages. Both go together for the same reason, and the generation number changes so
    // that a clear can be noticed.
    if (static_cast<int>(_pages.size()) <= PAGE_BUDGET) return;
    _glyphs.clear();
    _pages.clear();
    ++_generation;
}

}  // namespace platform
