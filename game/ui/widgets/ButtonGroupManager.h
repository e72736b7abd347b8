#pragma once
// Drives the option row that is the UI selection, once per frame: horizontal menu input steps it
// and Submit is passed on as ActionPressed. One live manager serves every row (the persistent
// managers carry it); the selected row and the repeat kind are shared statics that survive scene
// changes, and a destroyed row simply stops counting.
//
// Held input repeats by the row's ValueChangeType: Continuous and Action rows step on every frame
// the axis stays beyond +-0.5; an Increments row steps once per push and re-arms only after the
// axis has come back inside +-0.1. Submit is ignored while the shared button cooldown is set, and
// sets it when it acts, so one press never acts twice.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"
#include "game/ui/widgets/ButtonGroup.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class ButtonGroupManager : public engine::Behaviour {
public:
    static constexpr float PUSH_THRESHOLD = 0.5f;
    static constexpr float RELEASE_THRESHOLD = 0.1f;

    static void Reflect(engine::TypeBuilder<ButtonGroupManager>& t);
    static ButtonGroupManager* Instance();

    // The _valueChangeType of the row selected last; not reset when that row loses the selection.
    static inline ValueChangeType valueChangeType = ValueChangeType::Continuous;
    // The row that is the UI selection, or none.
    static inline engine::Ref<ButtonGroup> selectedButtonGroup;

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    static bool Flipped(const ButtonGroup& row);

    bool _inputNextHorizontalPressed = false;
    bool _inputPrevHorizontalPressed = false;
};

}  // namespace game
