#pragma once
// The quest dialog's accept button: closing the dialog accepts the headquarters quest. The HUD
// comes back first, then HqQuestAccepted is raised, so the quest line that hears it is the one on
// screen. Accepting again (the dialog opened once more) raises the event again; its listeners
// are already in their second stage and nothing visible changes.
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class CloseQuestDialogButton : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CloseQuestDialogButton>& t);
    // Bound to the button's click in content.
    void CloseQuestDialog();
};

}  // namespace game
