#pragma once
// A tab of the options screen: a button that shows its own page of settings with the
// highlighted look, and hides it with the plain look when another tab is chosen.
//
// Clicking the tab (pointer, touch, Submit, or the tab bar's next / previous actions, which click
// it too) first hides every page of its options screen, so exactly one page is shown and one tab
// highlighted afterwards.
#include <memory>

#include "engine/core/EngineObject.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Button;
class Image;
class Texture;
}  // namespace engine
namespace richtext {
class RichText;
}

namespace game {

class OptionsMenuPanel;

class CategoryButton : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CategoryButton>& t);

    // Looks up the tab's button and gives it its click reaction (once, however often called).
    void Initialize(OptionsMenuPanel* optionsMenuPanel);
    void ShowPanel();
    void HidePanel();
    void Highlight();
    void UnHighlight();

    engine::Button* CategoryButtons() const { return _categoryButtons.Get(); }
    engine::SceneObject* Page() const { return _panel.Get(); }

private:
    void OnTabClicked();

    engine::Ref<engine::Image> _bgImage;
    engine::Ref<richtext::RichText> _buttonText;
    engine::Color _highlightedColor = engine::Color::White();
    engine::Color _unHighlightedColor = engine::Color::White();
    std::shared_ptr<engine::Texture> _highlightedBgSptire;
    std::shared_ptr<engine::Texture> _unHighlightedBgSptire;
    engine::Ref<engine::Button> _categoryButtons;
    engine::Ref<engine::SceneObject> _panel;
    engine::Ref<OptionsMenuPanel> _optionsMenuPanel;
};

}  // namespace game
