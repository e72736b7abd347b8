#pragma once
// Gives its widget the UI selection whenever it becomes active with a pad or the keyboard in use,
// for widgets outside a panel's own first-selection rule (a page of the options screen, whose
// panel selects nothing by itself). The selection is made two frames after enabling, once the
// rest of the screen has come up; with the mouse (and touch) nothing is selected.
//
// Does nothing at all unless _independentFromPanel is set.
#include "engine/core/EngineObject.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Selectable;
}  // namespace engine

namespace game {

class UINavFirstSelected : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<UINavFirstSelected>& t);

    engine::Routine SetSelection();
    void OnControllerChnaged();

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    engine::Ref<engine::Selectable> _selectable;
    bool _independentFromPanel = false;
    engine::RoutineHandle _setSelectionIE;
};

}  // namespace game
