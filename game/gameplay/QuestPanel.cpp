/*
 * Chooses the quest line's content once, by the name of the active scene, and subscribes to the
 * one event that can change it there. Later events either replace the whole localizer through
 * SetTerm or rewrite a single piece of the existing one. Each subscription is remembered in a
 * member, so that destruction undoes just what was set up.
 */
#include "game/gameplay/QuestPanel.h"

#include "engine/content/Reflection.h"
#include "engine/math/Color.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/gameplay/QuestManager.h"
#include "game/localization/CustomLocalizer.h"
#include "game/localization/LocalizedInput.h"

namespace game {

void QuestPanel::Reflect(engine::TypeBuilder<QuestPanel>& t) {
    t.Field("_questDataCustomLocalizer", &QuestPanel::_questDataCustomLocalizer)
        .Method("SetTerm", &QuestPanel::SetTerm)
        .Method("SetHqQuestToSeekHover", &QuestPanel::SetHqQuestToSeekHover);
}

void QuestPanel::OnFirstFrame() {
    const std::string& scene = engine::Scenes::ActiveScene().name;
    if (scene == "HUB") {
        SetTerm("HubQuest");
        return;
    }
    if (scene == "HQ") {
        SetTerm("HqQuest1");
        EventManager::StartListening(Events::HqQuestAccepted, this, &QuestPanel::SetHqQuestToSeekHover);
        _listensForAcceptance = true;
        return;
    }
    QuestManager* quests = QuestManager::Instance();
    if (!quests) return;
    if (CustomLocalizer* line = _questDataCustomLocalizer.Get()) {
        line->UpdateLocalizedInput(CURED_INPUT, "0");
        // Written once, here: the start count does not change with cures, so OnEnemyCured touches
        // only the other piece.
        line->UpdateLocalizedInput(INITIAL_COUNT_INPUT, std::to_string(quests->InitialCount()));
    }
    quests->OnEnemyCuredEvent().AddListener(this, &QuestPanel::OnEnemyCured);
    // This very manager is kept for unsubscribing, because Instance() may name a later one by the
    // time the line is destroyed.
    _countedBy.Reset(quests);
}

void QuestPanel::OnDestroyed() {
    if (_listensForAcceptance) EventManager::StopListening(Events::HqQuestAccepted, this, &QuestPanel::SetHqQuestToSeekHover);
    _listensForAcceptance = false;
    if (QuestManager* quests = _countedBy.Get()) quests->OnEnemyCuredEvent().RemoveListener(this, &QuestPanel::OnEnemyCured);
    _countedBy.Reset();
}

void QuestPanel::SetTerm(const std::string& term) {
    CustomLocalizer* old = _questDataCustomLocalizer.Get();
    // The new localizer goes where the old one sat, which may be another object than the panel's;
    // with no localizer assigned, the panel's own object takes it.
    engine::SceneObject& carrier = old ? old->Object() : Object();
    if (old) {
        // Switched off first, so that it neither draws at a first frame of its own nor hears the
        // language before the end of the frame takes it away.
        old->SetEnabled(false);
        engine::Destroy(old);
    }
    auto* line = carrier.AddComponent<CustomLocalizer>();
    // From here on the handle names the new localizer, so a second SetTerm replaces this one and
    // not the one already destroyed.
    _questDataCustomLocalizer.Reset(line);
    // The line now has a single piece, at index 0, which is why the update below addresses 0.
    line->SetInputs({LocalizedInput(LocalizedInputType::Word, engine::Color::White(), term, true, 0, false)});
    // Not drawn yet: a localizer before its first frame would draw an empty line.
    line->UpdateLocalizedInputMultiple(0, term);
}

void QuestPanel::SetHqQuestToSeekHover() { SetTerm("HqQuest2"); }

void QuestPanel::OnEnemyCured(int remaining) {
    // After the third cure of 7 enemies piece 2 becomes "3" while piece 4 still says "7".
    if (CustomLocalizer* line = _questDataCustomLocalizer.Get()) line->UpdateLocalizedInput(CURED_INPUT, std::to_string(remaining));
}

}  // namespace game
