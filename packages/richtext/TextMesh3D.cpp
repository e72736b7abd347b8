/*
 * Describes the 3D text component to the engine's reflection and keeps one list of enabled
 * instances shared by the whole program. Instances join it in OnEnabled and leave in OnDisabled or
 * the destructor, while parsing goes through each instance's own cache.
 */
#include "packages/richtext/TextMesh3D.h"

#include <algorithm>

#include "engine/content/Reflection.h"
#include "packages/richtext/TextAlignmentField.h"

namespace richtext {

namespace {

std::vector<TextMesh3D*>& ActiveList() {
    static std::vector<TextMesh3D*> list;
    return list;
}

}  // namespace

void TextMesh3D::Reflect(engine::TypeBuilder<TextMesh3D>& t) {
    t.Field("text", &TextMesh3D::text)
        .Field("font", &TextMesh3D::font)
        .Field("fontSize", &TextMesh3D::fontSize)
        .Field("unitsPerPoint", &TextMesh3D::unitsPerPoint)
        .Field("color", &TextMesh3D::color)
        .Field("alignment", &TextMesh3D::alignment)
        .Field("isRightToLeftText", &TextMesh3D::isRightToLeftText)
        .Method("SetText", &TextMesh3D::SetTextValue);
}

// Normally gone from the list already (disabling comes first); this keeps a stale pointer out
// of it whatever path the destruction took.
TextMesh3D::~TextMesh3D() { std::erase(ActiveList(), this); }

const ParsedText& TextMesh3D::Parsed() const {
    // The size must be the sanitised one: a NaN fontSize would never compare equal in the cache
    // and would be parsed again on every call.
    return _cache.Get(text, RunColor{color.r, color.g, color.b, color.a}, EffectiveFontSize(), isRightToLeftText, Object().Name());
}

// Hands out the live list, so enabling or disabling a text while looping over it can invalidate
// the loop's iterators.
const std::vector<TextMesh3D*>& TextMesh3D::Active() { return ActiveList(); }

void TextMesh3D::OnEnabled() {
    auto& list = ActiveList();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void TextMesh3D::OnDisabled() { std::erase(ActiveList(), this); }

}  // namespace richtext
