/*
 * Passes axis and button values to the input map's touch controller. The controller is looked up
 * for each write, so writes start to arrive as soon as it exists.
 */
#include "packages/character/TouchControlFeed.h"

#include "packages/inputmap/Controller.h"
#include "packages/inputmap/InputMappingManager.h"
#include "packages/inputmap/TouchControls.h"

namespace character {

inputmap::CustomController* TouchControlFeed::Controller() {
    return inputmap::InputMappingManager::Map().GetCustomController(inputmap::TouchControls::sourceId);
}

void TouchControlFeed::SetAxis(int id, float value) {
    if (auto* c = Controller()) c->SetAxisValue(id, value);
}

void TouchControlFeed::SetButton(int id, bool value) {
    if (auto* c = Controller()) c->SetButtonValue(id, value);
}

}  // namespace character
