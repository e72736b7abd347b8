#pragma once
// Shows a term of the term table on the text of its own object (a plain engine::Text, a
// richtext::RichText or a sign's richtext::TextMesh3D) and follows the language: it re-reads the translation whenever the
// localization notification is raised, while it is enabled.
//
// A term that has no translation in the current language leaves the text as it was, so a
// designer's placeholder stays visible instead of the label going blank.
//
// A rich or 3D text whose right-to-left flag is on mirrors its text when drawn. With fixForRTL the
// component sets that flag itself, together with the text: on, with the fixed translation (already
// in display order) handed over mirrored once more, in a right-to-left language; off otherwise.
// The text therefore never depends on who set the flag first (a font switcher sets the same flag
// from the same language), and is mirrored exactly once. Tags in the translation keep enclosing
// their own text.
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace localization {

class Localize : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<Localize>& t);

    std::string term;
    bool fixForRTL = true;           // turn right-to-left translations into display order
    bool ignoreNumbersInRTL = true;  // keep 0-9 as they are in right-to-left translations
    int maxCharactersInRTL = 0;      // wrap right-to-left translations at this line length; 0: no wrapping
    bool applyParameters = true;     // fill in "{name}" placeholders (LocalizationManager::SetParameter)

    // Raised after each localization that changed the text, so game code can adjust it further
    // (the text component holds the new text by then). Designers may bind calls too.
    engine::Callbacks<> onLocalize;

    // Shows the new term at once (when active; otherwise as soon as it is enabled).
    void SetTerm(const std::string& newTerm);

    // Puts the current translation on the text. False when there was no translation or no
    // text component to put it on; the text is then left alone.
    bool OnLocalize();

    // The text last put on the component, as handed over.
    const std::string& Translation() const { return _translation; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Localized() { OnLocalize(); }

    std::string _translation;
    bool _warnedNoTarget = false;
};

}  // namespace localization
