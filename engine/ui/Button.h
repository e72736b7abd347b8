#pragma once
// A button: clicked by the primary pointer (pressed and released over it) or by submit while
// selected, and only while interactable.
#include "engine/core/Callbacks.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    static void Reflect(TypeBuilder<Button>& t);

    Callbacks<> onClick;

    // Raises onClick if the button is interactable.
    void Press();

    void OnPointerClick(const PointerEvent& e) override;
    void OnSubmit() override;
};

}  // namespace engine
