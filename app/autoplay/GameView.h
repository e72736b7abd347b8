#pragma once
// The bot's eyes: what a player could tell from the screen, read from the live world and never
// written. Which scene and panel are up, the widgets and their rectangles, where the player
// and the camera are, the robots a player knows of (on the compass, under a target marker, or
// in plain sight), the places that matter (an open portal, an end volume, the quest giver, the
// boarding volume, a compass point, a health pickup lying about), the HUD's cure count and the on-screen touch controls.
//
// Pointers it hands out are good until the next frame: the bot asks again every frame.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/BotInput.h"
#include "engine/math/Vector.h"
#include "game/ui/panels/Panel.h"

namespace engine {
class SceneObject;
class Selectable;
class Collider;
}  // namespace engine
namespace character {
class ThirdPersonCamera;
class HitscanWeapon;
class CharacterHealth;
}  // namespace character

namespace autoplay {

struct RobotSighting {
    engine::SceneObject* robot = nullptr;
    engine::Vector3 position;  // the middle of its body
    bool onCompass = false;
    bool marked = false;   // its target marker is up
    bool inSight = false;  // a clear line from the player's eyes
};

enum class PlaceKind { QuestGiver, Boarding, Portal, EndVolume, CompassPoint, HealthPickup };

struct Place {
    PlaceKind kind = PlaceKind::EndVolume;
    engine::SceneObject* object = nullptr;
    engine::Vector3 position;
    std::string label;  // the object's name, for the log
};

class GameView {
public:
    std::string Scene() const;

    // Panels.
    std::vector<game::Panel*> ShownPanels() const;
    game::Panel* Shown(game::Panels panel) const;
    bool IsShown(game::Panels panel) const { return Shown(panel) != nullptr; }
    // The first active selectable called `name` under the panel.
    engine::Selectable* Widget(const game::Panel& panel, std::string_view name) const;
    // The first active, interactable selectable under the panel.
    engine::Selectable* AnyWidget(const game::Panel& panel) const;
    engine::Selectable* Selected() const;
    // Whether a pointer at the widget's centre lands on it (nothing drawn over it).
    bool Reachable(const engine::Selectable& widget) const;
    engine::Vector2 CentreOf(const engine::Selectable& widget) const;
    bool CursorFree() const;

    // The player and the camera that follows it.
    engine::SceneObject* Player() const;
    character::ThirdPersonCamera* Camera() const;
    character::HitscanWeapon* Weapon() const;
    bool PlayerAlive() const;
    // The player's health as a share of its maximum, as the health bar shows it (1 without one).
    float PlayerHealth() const;
    // Where the player's shots come from: the fire point, else the chest.
    engine::Vector3 Eyes() const;

    // The level's count of cured robots and its total, as the HUD shows it.
    std::optional<std::pair<int, int>> CureCount() const;

    std::vector<RobotSighting> Robots() const;
    // Whether a ray from the player's eyes reaches `target` before anything else.
    bool ClearLine(const engine::Vector3& from, const engine::SceneObject& target, const engine::Vector3& at) const;
    // The health of what an object belongs to, if it is a character.
    static character::CharacterHealth* HealthOf(const engine::SceneObject& object);

    std::vector<Place> Places() const;
    // The nearest place of a kind to `from`, or null.
    static const Place* Nearest(const std::vector<Place>& places, PlaceKind kind, const engine::Vector3& from);

    TouchLayout Touch(const InputBindings& bindings) const;

private:
    static bool IsOwn(const engine::SceneObject& object, const engine::SceneObject* player);
};

}  // namespace autoplay
