#pragma once
// The on-screen touch controller as game code names it. The numbers are the input maps' own
// (content/input.json, mirrored by the package's inputmap::TouchControls): they are taken from
// there rather than written twice, so the two can never drift apart.
#include "packages/inputmap/TouchControls.h"

namespace game::InputConsts::CustomController::TouchControls {

inline constexpr int sourceId = inputmap::TouchControls::sourceId;
inline constexpr const char* name = inputmap::TouchControls::name;
inline constexpr const char* typeGuid = inputmap::TouchControls::typeGuid;

namespace Axis {
inline constexpr int MoveHorizontal = inputmap::TouchControls::Axis::MoveHorizontal;
inline constexpr int MoveVertical = inputmap::TouchControls::Axis::MoveVertical;
inline constexpr int LookX = inputmap::TouchControls::Axis::LookX;
inline constexpr int LookY = inputmap::TouchControls::Axis::LookY;
}  // namespace Axis

namespace Button {
inline constexpr int ChangeCamera = inputmap::TouchControls::Button::ChangeCamera;
inline constexpr int Aim = inputmap::TouchControls::Button::Aim;
inline constexpr int Jump = inputmap::TouchControls::Button::Jump;
inline constexpr int Fire = inputmap::TouchControls::Button::Fire;
inline constexpr int Crouch = inputmap::TouchControls::Button::Crouch;
}  // namespace Button

}  // namespace game::InputConsts::CustomController::TouchControls
