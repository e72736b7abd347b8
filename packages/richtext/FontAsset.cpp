/*
 * Turns a font's JSON description into a FontAsset, or gives back null with a message saying what
 * is wrong. LoadAsset parses the document, copies the text settings through ReadText, collects the
 * fallback families, and then decides between font file and family. Wrong types and a font with
 * nothing to draw from are errors, while an unknown key, or a missing file that a family can stand
 * in for, only logs a warning. FromFamily builds the same object from values in code and touches
 * no disk.
 */
#include "packages/richtext/FontAsset.h"

#include <system_error>

#include "engine/content/Json.h"
#include "engine/core/Log.h"

namespace richtext {

namespace {

// Returns false only for a value of the wrong type. A missing key and a JSON null both count as
// "not given": the result is true and out keeps what it held, here the empty string of a new font.
bool ReadText(const engine::JsonValue& doc, std::string_view key, const std::string& contentPath, std::string& out, std::string& error) {
    const engine::JsonValue* value = doc.Find(key);
    if (!value || value->IsNull()) return true;
    if (!value->IsString()) {
        error = engine::FormatPos(contentPath, value->Pos()) + ": \"" + std::string(key) + "\" must be a text, found " +
                engine::JsonValue::KindName(value->GetKind());
        return false;
    }
    out = value->AsString();
    return true;
}

}  // namespace

std::shared_ptr<FontAsset> FontAsset::LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
    engine::JsonValue doc;
    engine::JsonError jsonError;
    if (!engine::ParseJsonFile(file, doc, jsonError)) {
        error = engine::FormatPos(contentPath, jsonError.pos) + ": " + jsonError.message;
        return nullptr;
    }
    if (!doc.IsObject()) {
        error = engine::FormatPos(contentPath, doc.Pos()) + ": a font is an object such as {\"family\": \"DejaVu Sans\"}";
        return nullptr;
    }

    // Filled step by step; an early return drops the only reference, so a half-read font never
    // reaches the caller.
    auto font = std::make_shared<FontAsset>();
    std::string fileName;
    if (!ReadText(doc, "family", contentPath, font->_family, error) || !ReadText(doc, "style", contentPath, font->_style, error) ||
        !ReadText(doc, "file", contentPath, fileName, error)) {
        return nullptr;
    }
    if (const engine::JsonValue* fallback = doc.Find("fallback")) {
        if (fallback->IsString()) {
            // A lone empty string means no fallback, matching an empty "file" or "style". Inside a
            // list an empty entry is an error instead.
            if (!fallback->AsString().empty()) font->_fallbacks.push_back(fallback->AsString());
        } else if (fallback->IsArray()) {
            for (const engine::JsonValue& item : fallback->Items()) {
                if (!item.IsString() || item.AsString().empty()) {
                    error = engine::FormatPos(contentPath, item.Pos()) + ": each fallback must be a family name";
                    return nullptr;
                }
                font->_fallbacks.push_back(item.AsString());
            }
        } else if (!fallback->IsNull()) {
            error = engine::FormatPos(contentPath, fallback->Pos()) + ": \"fallback\" must be a family name or a list of them";
            return nullptr;
        }
    }
    for (const auto& [key, value] : doc.Members()) {
        if (key != "family" && key != "style" && key != "file" && key != "fallback")
            engine::Log::Warning(engine::FormatPos(contentPath, value.Pos()) + ": unknown font setting \"" + key + "\" ignored", "FontAsset");
    }

    if (!fileName.empty()) {
        std::filesystem::path path;
        std::string resolveError;
        bool found = false;
        if (std::filesystem::path(fileName).is_absolute()) {
            path = fileName;
            std::error_code ec;
            // The error_code overload does not throw: a path that cannot be examined counts as not
            // found and takes the same route as a missing file.
            found = std::filesystem::is_regular_file(path, ec);
        } else if (engine::Assets::Resolve(fileName, path, resolveError)) {
            std::error_code ec;
            found = std::filesystem::is_regular_file(path, ec);
        }
        if (found) {
            font->_file = path.string();
        } else if (font->_family.empty()) {
            // Without a family nothing is left to draw with, so the missing file becomes an error.
            // resolveError is empty for an absolute path, which never goes through Resolve, and
            // the bracketed reason is then left out.
            error = contentPath + ": font file \"" + fileName + "\" not found" + (resolveError.empty() ? "" : " (" + resolveError + ")") +
                    ", and no family to fall back to";
            return nullptr;
        } else {
            engine::Log::Warning(contentPath + ": font file \"" + fileName + "\" not found, using the family \"" + font->_family + "\"", "FontAsset");
        }
    }
    // Catches a description that names no source at all, such as {"style": "Book"}. A font that
    // passes has a family, a file found on disk, or both.
    if (font->_family.empty() && font->_file.empty()) {
        error = engine::FormatPos(contentPath, doc.Pos()) + ": a font needs a \"family\" or a \"file\"";
        return nullptr;
    }
    return font;
}

// Takes the values as they are, without the checks of LoadAsset, and leaves File() empty, so the
// font is looked up by family.
std::shared_ptr<FontAsset> FontAsset::FromFamily(std::string family, std::string style, std::vector<std::string> fallbackFamilies) {
    auto font = std::make_shared<FontAsset>();
    font->_family = std::move(family);
    font->_style = std::move(style);
    font->_fallbacks = std::move(fallbackFamilies);
    return font;
}

std::string FontAsset::Pattern() const { return _style.empty() ? _family : _family + ":style=" + _style; }

}  // namespace richtext
