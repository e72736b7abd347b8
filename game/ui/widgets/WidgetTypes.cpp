/*
 * Binds each menu widget class to a type name in the registry, so that it can be found by that
 * name.
 */
#include "game/ui/widgets/WidgetTypes.h"

#include "engine/content/Reflection.h"
#include "game/ui/widgets/ButtonCooldownHandler.h"
#include "game/ui/widgets/ButtonGroup.h"
#include "game/ui/widgets/ButtonGroupManager.h"
#include "game/ui/widgets/ButtonSound.h"
#include "game/ui/widgets/CategoryButton.h"
#include "game/ui/widgets/FlashingText.h"
#include "game/ui/widgets/ScrollRectScroller.h"
#include "game/ui/widgets/SliderRunTo1.h"
#include "game/ui/widgets/ToggleGroupHandler.h"
#include "game/ui/widgets/ToggleNavigationObject.h"
#include "game/ui/widgets/ToggleSound.h"
#include "game/ui/widgets/UINavFirstSelected.h"

namespace game {

// The strings are the names content uses, so a class can be renamed freely while a changed string
// breaks content that mentions it. A new widget needs its include above and a line here. Nothing
// records that this has run: each call registers all twelve names again.
void RegisterWidgetTypes() {
    auto& r = engine::TypeRegistry::Get();
    r.Register<ButtonGroup>("ButtonGroup");
    r.Register<ButtonGroupManager>("ButtonGroupManager");
    r.Register<ButtonCooldownHandler>("ButtonCooldownHandler");
    r.Register<CategoryButton>("CategoryButton");
    r.Register<ToggleGroupHandler>("ToggleGroupHandler");
    r.Register<ToggleNavigationObject>("ToggleNavigationObject");
    r.Register<UINavFirstSelected>("UINavFirstSelected");
    r.Register<ScrollRectScroller>("ScrollRectScroller");
    r.Register<ButtonSound>("ButtonSound");
    r.Register<ToggleSound>("ToggleSound");
    r.Register<SliderRunTo1>("SliderRunTo1");
    r.Register<FlashingText>("FlashingText");
}

}  // namespace game
