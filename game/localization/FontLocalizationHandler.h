#pragma once
// Keeps the font sizes of a UI tree. Placed on the tree's root, it records the size of every text
// below it (plain and rich, inactive ones included) when it wakes, and puts those sizes back at
// every localization notification, so a size changed at run time (a tween, a fitting step, a
// font's own metrics) does not carry over into the other language.
//
// Texts made after the tree woke enter through RegisterText (the dynamic font switcher does so).
// Destroyed texts leave the lists the next time the sizes are put back.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine
namespace richtext {
class RichText;
}

namespace game {

class FontLocalizationHandler : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<FontLocalizationHandler>& t);

    // The notification's listener: reads the language (LocalizeHandler::CurrentLanguage) and puts
    // the recorded sizes back.
    void SwitchFonts();
    // The same sizes in both languages; the flag says which one is being applied.
    void SetFontSize(bool isArabic);

    // A text already registered stays as it is (its first recorded size is kept).
    void RegisterText(engine::Text* text);
    void RegisterText(richtext::RichText* text);
    // A text that is not registered is left alone.
    void UnRegisterText(engine::Text* text);
    void UnRegisterText(richtext::RichText* text);

    size_t TextCount() const { return UItexts.size(); }
    size_t ProTextCount() const { return UiProTexts.size(); }
    const std::vector<int>& TextSizes() const { return textSizes; }
    const std::vector<float>& TextProSizes() const { return textProSizes; }

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    std::vector<engine::Ref<engine::Text>> UItexts;
    std::vector<int> textSizes;  // textSizes[i] belongs to UItexts[i]
    std::vector<engine::Ref<richtext::RichText>> UiProTexts;
    std::vector<float> textProSizes;
    bool _subscribed = false;
};

}  // namespace game
