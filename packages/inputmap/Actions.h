#pragma once
// The game's input actions, players, action categories and layouts, by the identifiers the input
// configuration gives them. Game code reads actions by these numbers, so they never change;
// the gaps (1, 14, 21-24) are identifiers retired long ago and stay unused.
//
// The constants keep the configuration's own spelling, so a name in content/input.json and the
// constant in code read the same.
#include <optional>
#include <span>
#include <string_view>

namespace inputmap {

namespace Players {
inline constexpr int Player0 = 0;
inline constexpr int System = 9999999;
}  // namespace Players

namespace ActionCategories {
inline constexpr int Default = 0;
inline constexpr int System = 1;
}  // namespace ActionCategories

namespace Layouts {
inline constexpr int Default = 0;
}  // namespace Layouts

namespace Actions {
inline constexpr int Horizontal = 0;
inline constexpr int Vertical = 2;
inline constexpr int Fire1 = 3;
inline constexpr int Jump = 4;
inline constexpr int Mouse_X = 5;
inline constexpr int Mouse_Y = 6;
inline constexpr int Fire2 = 7;
inline constexpr int Reload = 8;
inline constexpr int Change_Speeds = 9;
inline constexpr int Grenade = 10;
inline constexpr int Crouch = 11;
inline constexpr int Equip_Next_Item = 12;
inline constexpr int Equip_Previous_Item = 13;
inline constexpr int Action0 = 15;
inline constexpr int Equip_First_Item = 16;
inline constexpr int Equip_Second_Item = 17;
inline constexpr int Equip_Third_Item = 18;
inline constexpr int Equip_Fourth_Item = 19;
inline constexpr int Equip_Fifth_Item = 20;
inline constexpr int Right_Joystick_X = 25;
inline constexpr int Right_Joystick_Y = 26;
inline constexpr int Mouse_ScrollWheel = 27;
inline constexpr int Unlock_Cursor = 28;
inline constexpr int Toggle_Perspective = 29;
inline constexpr int SecondaryUse = 30;
inline constexpr int Drop = 31;
inline constexpr int Toggle_Item_Equip = 32;
inline constexpr int Equip_Sixth_Item = 33;
inline constexpr int Equip_Ninth_Item = 34;
inline constexpr int Equip_Eighth_Item = 35;
inline constexpr int Equip_Seventh_Item = 36;
inline constexpr int Equip_Tenth_Item = 37;
inline constexpr int Lean = 38;
inline constexpr int UI_MenuVertical = 39;
inline constexpr int UI_MenuHorizontal = 40;
inline constexpr int Submit = 41;
inline constexpr int Cancel = 42;
inline constexpr int UI_ScrollUp = 43;
inline constexpr int UI_ScrollDown = 44;
inline constexpr int UI_NextCategory = 45;
inline constexpr int UI_PrevCategory = 46;
inline constexpr int Pause = 47;
inline constexpr int UI_MenuRight = 48;
inline constexpr int UI_MenuLeft = 49;
inline constexpr int UI_MenuUp = 50;
inline constexpr int UI_MenuDown = 51;
inline constexpr int HoverForward = 52;
inline constexpr int HoverBackward = 53;
}  // namespace Actions

// One past the largest action identifier: action state is kept in a table this long.
inline constexpr int ACTION_ID_LIMIT = Actions::HoverBackward + 1;

struct ActionInfo {
    int id;
    std::string_view name;
    int category;
};

// Every action, in identifier order.
std::span<const ActionInfo> AllActions();
// Empty for an identifier no action has (such as -1 or a retired gap).
std::optional<ActionInfo> FindAction(int id);
std::optional<ActionInfo> FindAction(std::string_view name);
std::string_view ActionName(int id);

}  // namespace inputmap
