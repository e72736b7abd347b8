#pragma once
// The on-screen touch controls' custom controller, as content/input.json defines it. On-screen
// controls feed it by these element identifiers; game code mirrors the same numbers.
namespace inputmap::TouchControls {

inline constexpr int sourceId = 0;
inline constexpr const char* name = "TouchControls";
// Identifies the controller definition, so saved maps can find it even if it is renamed.
inline constexpr const char* typeGuid = "c5991a18-6899-4320-8b1a-c1c45f0894c6";

namespace Axis {
inline constexpr int MoveHorizontal = 0;
inline constexpr int MoveVertical = 1;
inline constexpr int LookX = 2;
inline constexpr int LookY = 3;
}  // namespace Axis

namespace Button {
inline constexpr int ChangeCamera = 4;
inline constexpr int Aim = 5;
inline constexpr int Jump = 6;
inline constexpr int Fire = 7;
inline constexpr int Crouch = 8;
}  // namespace Button

}  // namespace inputmap::TouchControls
