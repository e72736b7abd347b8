#pragma once
// Gives the rich text of its object the font, reading direction and alignment of the current
// language: the localize handler's Arabic font, right to left and `_rtlAlignment` in Arabic; its
// English font, left to right and `_ltrAlignment` in English. It applies the language once before
// its first frame and again at every localization notification until it is destroyed. A plain
// (legacy) text is never changed; neither is anything while the language is neither of the two.
//
// The right-to-left flag it sets is the language's, the same one the localize component and the
// custom localizer set with their text, so the order in which they hear the notification does not
// matter: a text is mirrored exactly when its language runs right to left.
//
// A switcher with a font of its own for a direction (`_ltrFont`, `_rtlFont`; a heading's display
// face, which has no Arabic letters) gives that one instead of the handler's.
//
// LocalizeFontSwitcherDynamic is the same switcher for texts made at run time: it also registers
// its text with the FontLocalizationHandler at the root of its hierarchy, so that text's size is
// kept too.
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "packages/richtext/TextAlignment.h"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine
namespace richtext {
class FontAsset;
class RichText;
}  // namespace richtext

namespace game {

class LocalizeFontSwitcher : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<LocalizeFontSwitcher>& t);

    void ApplyLayout();

    engine::Text* LegacyText() const { return text.Get(); }
    richtext::RichText* RichTextComponent() const { return textPro.Get(); }
    bool IsTextProField() const { return isTextProField; }

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

    engine::Ref<engine::Text> text;
    engine::Ref<richtext::RichText> textPro;
    bool isTextProField = false;

private:
    bool _applyTmpRtl = true;
    richtext::TextAlignment _rtlAlignment = richtext::TextAlignment::BaselineRight;
    richtext::TextAlignment _ltrAlignment = richtext::TextAlignment::BaselineLeft;
    std::shared_ptr<richtext::FontAsset> _ltrFont;  // empty: the handler's English font
    std::shared_ptr<richtext::FontAsset> _rtlFont;  // empty: the handler's Arabic font
    bool _subscribed = false;
};

class LocalizeFontSwitcherDynamic : public LocalizeFontSwitcher {
public:
    static void Reflect(engine::TypeBuilder<LocalizeFontSwitcherDynamic>& t);

protected:
    void OnFirstFrame() override;
};

}  // namespace game
