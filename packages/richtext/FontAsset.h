#pragma once
// A font as content names it: a small JSON file in content/fonts/.
//
//   {"family": "DejaVu Sans", "file": "", "style": "Book", "fallback": ["DejaVu Sans"]}
//
// With an empty "file" the renderer looks the family (and style) up among the system's fonts;
// a "file" is a content path ("fonts/Title.ttf") or an absolute path and wins over the family.
// "fallback" (one family or a list) names fonts to take glyphs from that the main font lacks,
// such as Latin letters and digits inside Arabic lines.
//
// A font file that is not there is a warning, not an error: the text still shows in the
// family or a fallback, and the file name stays in the log for whoever ships the build.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"

namespace richtext {

class FontAsset : public engine::Asset {
public:
    static std::shared_ptr<FontAsset> LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error);
    // For fonts made in code (tests, debug overlays).
    static std::shared_ptr<FontAsset> FromFamily(std::string family, std::string style = {}, std::vector<std::string> fallbackFamilies = {});

    const std::string& Family() const { return _family; }
    const std::string& Style() const { return _style; }  // empty: the family's regular face
    // The font file on disk, absolute; empty when the family is to be looked up.
    const std::string& File() const { return _file; }
    const std::vector<std::string>& FallbackFamilies() const { return _fallbacks; }
    // Family and style as a font-configuration pattern ("DejaVu Sans:style=Book").
    std::string Pattern() const;

private:
    std::string _family;
    std::string _style;
    std::string _file;
    std::vector<std::string> _fallbacks;
};

}  // namespace richtext
