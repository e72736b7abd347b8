#pragma once
// Styled text placed in the world (name tags, signs): the same markup and parsing as RichText,
// laid out in the object's local x/y plane around its origin, facing -z like a sign read from
// the front. The renderer finds these through RichTextDraw.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "packages/richtext/FontAsset.h"
#include "packages/richtext/StyledTextCache.h"
#include "packages/richtext/TextAlignment.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace richtext {

class TextMesh3D : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<TextMesh3D>& t);

    ~TextMesh3D() override;

    std::string text;
    std::shared_ptr<FontAsset> font;
    float fontSize = 36.0f;       // size tags are relative to it
    float unitsPerPoint = 0.01f;  // world units per unit of size: 36 gives letters about 0.36 tall
    engine::Color color = engine::Color::White();
    TextAlignment alignment = TextAlignment::Center;
    bool isRightToLeftText = false;

    void SetText(std::string_view value) { text.assign(value); }
    void SetTextValue(const std::string& value) { SetText(value); }

    const ParsedText& Parsed() const;
    float EffectiveFontSize() const { return SaneTextSize(fontSize); }

    // Every 3D text that is enabled and active, in the order they became so.
    static const std::vector<TextMesh3D*>& Active();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    StyledTextCache _cache;
};

}  // namespace richtext
