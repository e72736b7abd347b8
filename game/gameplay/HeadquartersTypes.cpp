/*
 * Ties each headquarters and hub behaviour to the name under which the type registry knows it.
 */
#include "game/gameplay/HeadquartersTypes.h"

#include "engine/content/Reflection.h"
#include "game/core/StoryPanel.h"
#include "game/gameplay/CharacterInteractionVolume.h"
#include "game/gameplay/CloseQuestDialogButton.h"
#include "game/gameplay/HoldPlayerInput.h"
#include "game/gameplay/HoverCraftHqVolume.h"
#include "game/gameplay/HqQuestMarkers.h"
#include "game/gameplay/QuestPanel.h"

namespace game {

// A new behaviour needs its include above and a line here before content can name it; the string,
// not the class name, is what content depends on.
void RegisterHeadquartersTypes() {
    auto& r = engine::TypeRegistry::Get();
    r.Register<StoryPanel>("StoryPanel");
    r.Register<QuestPanel>("QuestPanel");
    r.Register<CharacterInteractionVolume>("CharacterInteractionVolume");
    r.Register<CloseQuestDialogButton>("CloseQuestDialogButton");
    r.Register<HoverCraftHqVolume>("HoverCraftHqVolume");
    r.Register<HqQuestMarkers>("HqQuestMarkers");
    r.Register<HoldPlayerInput>("HoldPlayerInput");
}

}  // namespace game
