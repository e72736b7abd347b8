#pragma once
// The HUD's quest line: one localized line whose content depends on the scene.
//
//   "HUB"   the hub quest (term "HubQuest")
//   "HQ"    the headquarters quest, "HqQuest1" until the quest is accepted (HqQuestAccepted),
//           then "HqQuest2"
//   other   the designer's count line: piece 2 the enemies cured so far, piece 4 the enemies at
//           the start (QuestManager::InitialCount); piece 2 follows every cure
//
// The set-up runs before the line's first frame, after the quest manager has counted the scene.
// The HUD activates the line only when a quest manager exists, so none of this runs without one.
//
// A term replaces the line's localizer by a new one on the same object, with one white Word piece;
// the new localizer draws from its own first frame on and follows every change of language. Until
// then the line keeps showing what it showed, rather than going blank for a frame.
//
// The line listens to HqQuestAccepted (in "HQ") and to the quest manager's cures (in a level)
// until it is destroyed; a line in "HQ" or "HUB" never hears a cure.
#include <string>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class CustomLocalizer;
class QuestManager;

class QuestPanel : public engine::Behaviour {
public:
    static constexpr int CURED_INPUT = 2;
    static constexpr int INITIAL_COUNT_INPUT = 4;

    static void Reflect(engine::TypeBuilder<QuestPanel>& t);

    void SetTerm(const std::string& term);
    void SetHqQuestToSeekHover();
    // `remaining` is what the quest manager passes: the number cured so far.
    void OnEnemyCured(int remaining);

    CustomLocalizer* QuestDataCustomLocalizer() const { return _questDataCustomLocalizer.Get(); }

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    engine::Ref<CustomLocalizer> _questDataCustomLocalizer;
    engine::Ref<QuestManager> _countedBy;  // whose cures the line hears
    bool _listensForAcceptance = false;
};

}  // namespace game
