/*
 * Holds the fixed table of input actions, tying each id to its name and category, and answers
 * lookups in either direction. AllActions exposes the whole table, the two FindAction overloads
 * scan it by id or by name, and ActionName builds on the id lookup. The table is constant, so
 * lookups share no changing state and need no setup call. An action that has a constant but no row
 * here is unknown to all of them.
 */
#include "packages/inputmap/Actions.h"

namespace inputmap {
namespace {

// Every action belongs to the Default category today; System is there for maps of the System
// player (debug and platform keys) that content may add.
constexpr ActionInfo ACTIONS[] = {
    {Actions::Horizontal, "Horizontal", ActionCategories::Default},
    {Actions::Vertical, "Vertical", ActionCategories::Default},
    {Actions::Fire1, "Fire1", ActionCategories::Default},
    {Actions::Jump, "Jump", ActionCategories::Default},
    {Actions::Mouse_X, "Mouse_X", ActionCategories::Default},
    {Actions::Mouse_Y, "Mouse_Y", ActionCategories::Default},
    {Actions::Fire2, "Fire2", ActionCategories::Default},
    {Actions::Reload, "Reload", ActionCategories::Default},
    {Actions::Change_Speeds, "Change_Speeds", ActionCategories::Default},
    {Actions::Grenade, "Grenade", ActionCategories::Default},
    {Actions::Crouch, "Crouch", ActionCategories::Default},
    {Actions::Equip_Next_Item, "Equip_Next_Item", ActionCategories::Default},
    {Actions::Equip_Previous_Item, "Equip_Previous_Item", ActionCategories::Default},
    {Actions::Action0, "Action0", ActionCategories::Default},
    {Actions::Equip_First_Item, "Equip_First_Item", ActionCategories::Default},
    {Actions::Equip_Second_Item, "Equip_Second_Item", ActionCategories::Default},
    {Actions::Equip_Third_Item, "Equip_Third_Item", ActionCategories::Default},
    {Actions::Equip_Fourth_Item, "Equip_Fourth_Item", ActionCategories::Default},
    {Actions::Equip_Fifth_Item, "Equip_Fifth_Item", ActionCategories::Default},
    {Actions::Right_Joystick_X, "Right_Joystick_X", ActionCategories::Default},
    {Actions::Right_Joystick_Y, "Right_Joystick_Y", ActionCategories::Default},
    {Actions::Mouse_ScrollWheel, "Mouse_ScrollWheel", ActionCategories::Default},
    {Actions::Unlock_Cursor, "Unlock_Cursor", ActionCategories::Default},
    {Actions::Toggle_Perspective, "Toggle_Perspective", ActionCategories::Default},
    {Actions::SecondaryUse, "SecondaryUse", ActionCategories::Default},
    {Actions::Drop, "Drop", ActionCategories::Default},
    {Actions::Toggle_Item_Equip, "Toggle_Item_Equip", ActionCategories::Default},
    {Actions::Equip_Sixth_Item, "Equip_Sixth_Item", ActionCategories::Default},
    {Actions::Equip_Ninth_Item, "Equip_Ninth_Item", ActionCategories::Default},
    {Actions::Equip_Eighth_Item, "Equip_Eighth_Item", ActionCategories::Default},
    {Actions::Equip_Seventh_Item, "Equip_Seventh_Item", ActionCategories::Default},
    {Actions::Equip_Tenth_Item, "Equip_Tenth_Item", ActionCategories::Default},
    {Actions::Lean, "Lean", ActionCategories::Default},
    {Actions::UI_MenuVertical, "UI_MenuVertical", ActionCategories::Default},
    {Actions::UI_MenuHorizontal, "UI_MenuHorizontal", ActionCategories::Default},
    {Actions::Submit, "Submit", ActionCategories::Default},
    {Actions::Cancel, "Cancel", ActionCategories::Default},
    {Actions::UI_ScrollUp, "UI_ScrollUp", ActionCategories::Default},
    {Actions::UI_ScrollDown, "UI_ScrollDown", ActionCategories::Default},
    {Actions::UI_NextCategory, "UI_NextCategory", ActionCategories::Default},
    {Actions::UI_PrevCategory, "UI_PrevCategory", ActionCategories::Default},
    {Actions::Pause, "Pause", ActionCategories::Default},
    {Actions::UI_MenuRight, "UI_MenuRight", ActionCategories::Default},
    {Actions::UI_MenuLeft, "UI_MenuLeft", ActionCategories::Default},
    {Actions::UI_MenuUp, "UI_MenuUp", ActionCategories::Default},
    {Actions::UI_MenuDown, "UI_MenuDown", ActionCategories::Default},
    {Actions::HoverForward, "HoverForward", ActionCategories::Default},
    {Actions::HoverBackward, "HoverBackward", ActionCategories::Default},
};

}  // namespace

// The span views the table itself rather than a copy. The table lasts as long as the program, so
// callers may keep the span.
std::span<const ActionInfo> AllActions() { return ACTIONS; }

// Compares the id field instead of using the id as an index, so rows may stand in any order and
// ids may have gaps. If two rows shared an id, the earlier one would win here, while the later
// could still be found by its name.
std::optional<ActionInfo> FindAction(int id) {
    for (const ActionInfo& action : ACTIONS) {
        if (action.id == id) return action;
    }
    return std::nullopt;
}

// The match is exact, including case and underscores: "Mouse_X" is found, but "mouse_x" and "Mouse
// X" give nullopt. Text from content or settings must therefore use the table's spelling.
std::optional<ActionInfo> FindAction(std::string_view name) {
    for (const ActionInfo& action : ACTIONS) {
        if (action.name == name) return action;
    }
    return std::nullopt;
}

// An unknown id gives an empty name instead of an error, so callers that must tell the two apart
// should use FindAction. For example, Actions::Horizontal matches the first row and gives
// "Horizontal".
std::string_view ActionName(int id) {
    const std::optional<ActionInfo> action = FindAction(id);
    return action ? action->name : std::string_view{};
}

}  // namespace inputmap
