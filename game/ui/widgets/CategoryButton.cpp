/*
 * Ties a tab's look to the visibility of its page. Initialize has to run first, since it finds the
 * button, remembers the options panel and attaches the click. From then on a click clears all
 * categories through that panel and shows this tab's page.
 */
#include "game/ui/widgets/CategoryButton.h"

#include "engine/content/Reflection.h"
#include "engine/content/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/settings/OptionsMenuPanel.h"
#include "packages/richtext/RichText.h"

namespace game {

void CategoryButton::Reflect(engine::TypeBuilder<CategoryButton>& t) {
    t.Field("_bgImage", &CategoryButton::_bgImage)
        .Field("_buttonText", &CategoryButton::_buttonText)
        .Field("_highlightedColor", &CategoryButton::_highlightedColor)
        .Field("_unHighlightedColor", &CategoryButton::_unHighlightedColor)
        .Field("_highlightedBgSptire", &CategoryButton::_highlightedBgSptire)
        .Field("_unHighlightedBgSptire", &CategoryButton::_unHighlightedBgSptire)
        .Field("_panel", &CategoryButton::_panel)
        .Method("ShowPanel", &CategoryButton::ShowPanel)
        .Method("HidePanel", &CategoryButton::HidePanel)
        .Method("Highlight", &CategoryButton::Highlight)
        .Method("UnHighlight", &CategoryButton::UnHighlight);
}

void CategoryButton::Initialize(OptionsMenuPanel* optionsMenuPanel) {
    _optionsMenuPanel.Reset(optionsMenuPanel);
    _categoryButtons.Reset(Object().GetComponent<engine::Button>());
    if (engine::Button* button = _categoryButtons.Get()) {
        // Removing first keeps a repeated Initialize from stacking listeners, which would run the
        // click reaction several times.
        button->onClick.RemoveListener(this, &CategoryButton::OnTabClicked);
        button->onClick.AddListener(this, &CategoryButton::OnTabClicked);
    }
}

void CategoryButton::OnTabClicked() {
    // Hiding comes first because it covers this tab's page too; in the other order the page would
    // vanish again. Without an options panel the page still opens, but no other page is closed.
    if (OptionsMenuPanel* options = _optionsMenuPanel.Get()) options->HideAllCategories();
    ShowPanel();
}

void CategoryButton::ShowPanel() {
    Highlight();
    if (engine::SceneObject* page = _panel.Get()) page->SetActive(true);
}

void CategoryButton::HidePanel() {
    UnHighlight();
    if (engine::SceneObject* page = _panel.Get()) page->SetActive(false);
}

// Changes the look only and leaves the page alone, so a tab bar can mark tabs without opening
// them. Label and background are each optional.
void CategoryButton::Highlight() {
    if (richtext::RichText* label = _buttonText.Get()) label->color = _highlightedColor;
    if (engine::Image* bg = _bgImage.Get()) bg->sprite = _highlightedBgSptire;
}

void CategoryButton::UnHighlight() {
    if (richtext::RichText* label = _buttonText.Get()) label->color = _unHighlightedColor;
    if (engine::Image* bg = _bgImage.Get()) bg->sprite = _unHighlightedBgSptire;
}

}  // namespace game
