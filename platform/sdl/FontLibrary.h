#pragma once
// Fonts for the text renderer: faces found through fontconfig by family, glyphs rasterised by
// FreeType into greyscale atlas pages kept in memory. The GL side uploads the pages that changed;
// nothing here touches GL, so layout can be tried without a window.
//
// Each font is a chain of faces: a glyph missing from the first face is taken from the next, so an
// Arabic word in an English label (or a Latin digit in an Arabic one) still shows.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

struct Glyph {
    float advance = 0;      // pixels to the next pen position
    int left = 0;           // bitmap offset from the pen, pixels right
    int top = 0;            // bitmap top above the baseline, pixels
    int width = 0, height = 0;
    int page = -1;          // atlas page; -1: nothing to draw (a space)
    int atlasX = 0, atlasY = 0;
    int face = 0;           // which face of the chain drew it (kerning stays within one face)
    uint32_t glyphIndex = 0;
};

struct FontMetrics {
    float ascender = 0;   // above the baseline, pixels
    float descender = 0;  // below the baseline, pixels (positive)
    float lineHeight = 0;
};

struct AtlasPage {
    static constexpr int SIZE = 1024;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(SIZE * SIZE, 0);
    uint64_t version = 1;  // bumped on every new glyph
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
};

class FontLibrary {
public:
    static constexpr const char* ENGLISH_FAMILY = "DejaVu Sans";
    static constexpr int MIN_PIXEL_SIZE = 1;
    static constexpr int MAX_PIXEL_SIZE = 300;
    // Past this many pages the cache starts over at the next frame.
    static constexpr int PAGE_BUDGET = 4;

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when not even the default face could be opened; Error() says why.
    bool Ok() const { return !_faces.empty(); }
    const std::string& Error() const { return _error; }

    // The font chain for a name from content: empty is the English font; a name with "arab" in it
    // is the Arabic font; an installed family by that name is used as asked; anything else falls
    // back to the English font (with one warning per name).
    int Resolve(std::string_view name);
    // A font as a content font asset describes it: a file (wins when it opens), else a family,
    // then its fallback families, then the English and Arabic fonts.
    int ResolveFont(const std::string& file, const std::string& family, const std::vector<std::string>& fallbacks);
    int EnglishFont() const { return 0; }
    int ArabicFont() const { return 1; }

    // Bold and italic are drawn by thickening and slanting the regular outline, so every font
    // has them without shipping more faces.
    static constexpr int BOLD = 1, ITALIC = 2;
    const Glyph& GetGlyph(int font, uint32_t codepoint, int pixelSize, int style = 0);
    FontMetrics Metrics(int font, int pixelSize) const;
    // Extra advance between two glyphs drawn by the same face, pixels (usually negative or 0).
    float Kerning(const Glyph& left, const Glyph& right, int pixelSize);

    static int PixelSize(float size);

    const std::vector<AtlasPage>& Pages() const { return _pages; }
    // Call at the start of a frame: drops every glyph when the pages went over budget, so text
    // laid out this frame never points at a cleared page.
    void BeginFrame();
    // Bumped whenever the cache starts over.
    uint64_t Generation() const { return _generation; }

private:
    struct Face;
    int OpenFamily(const std::string& family, bool exactOnly);
    int OpenFile(const std::string& file, const std::string& family);
    bool Place(int w, int h, int& page, int& x, int& y);
    void SetSize(Face& face, int pixelSize);

    void* _ft = nullptr;  // FT_Library
    std::vector<std::unique_ptr<Face>> _faces;
    std::vector<std::vector<int>> _chains;  // font id -> face indices
    std::unordered_map<std::string, int> _byName;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    std::vector<AtlasPage> _pages;
    std::string _error;
    uint64_t _generation = 1;
};

}  // namespace platform
