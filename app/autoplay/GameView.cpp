/*
 * Answers the bot's questions about the running game by searching the live world, the UI and the
 * physics afresh on each call. The pointers it hands out belong to the game, so they are good only
 * while those objects live. Panels and widgets serve the menus; Player, Eyes and ClearLine feed
 * Robots, which lists the targets, while Places lists the spots to walk to and Nearest picks one
 * of them. Touch gathers the rectangles that BotInput puts its fingers on.
 */
#include "app/autoplay/GameView.h"

#include <algorithm>

#include "engine/content/Json.h"
#include "engine/content/Reflection.h"
#include "engine/input/Cursor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/LevelEndVolume.h"
#include "game/gameplay/LevelPortal.h"
#include "game/gameplay/PlayerCharacter.h"
#include "game/gameplay/QuestManager.h"
#include "game/gameplay/Robot.h"
#include "packages/character/CharacterHealth.h"
#include "engine/physics/CharacterMover.h"
#include "packages/character/HitscanWeapon.h"
#include "packages/character/ThirdPersonCamera.h"
#include "packages/character/TouchButton.h"
#include "packages/character/TouchJoystick.h"
#include "packages/character/TouchLookPad.h"
#include "packages/compass/PointOfInterest.h"
#include "packages/inputmap/Actions.h"

namespace autoplay {
namespace {

// The volumes of the headquarters quest are known by the names their types are registered
// under, so the bot follows the quest without depending on its code.
constexpr std::string_view QUEST_GIVER_TYPE = "CharacterInteractionVolume";
constexpr std::string_view BOARDING_TYPE = "HoverCraftHqVolume";
constexpr std::string_view HEALTH_PICKUP_TYPE = "HealthPickup";

// A trigger volume on the object that is switched on: the part of a place a body has to enter.
bool HasLiveTrigger(const engine::SceneObject& o) {
    // Only the object's own components count, so a trigger on a child does not make the object
    // live.
    for (const auto& c : o.Components())
        if (auto* collider = dynamic_cast<const engine::Collider*>(c.get()); collider && collider->IsTrigger() && collider->IsActiveAndEnabled())
            return true;
    return false;
}

// The object a designer reference field of a component points at, read the way content writes it.
engine::SceneObject* ReferencedObject(const engine::Component& c, const char* field) {
    const engine::TypeInfo* type = c.Type();
    const engine::FieldInfo* f = type ? type->FindField(field) : nullptr;
    if (!f) return nullptr;
    // The field is read through reflection: write gives its value as JSON, and a string is taken
    // as a path to look up in the world. An unregistered type, an unknown field or a value that is
    // not a string all end in null.
    const engine::JsonValue path = f->write(c);
    return path.IsString() ? engine::World::Get().FindByPath(path.AsString()) : nullptr;
}

// The input is in fractions of the screen: on a screen 1920 wide, an x of 0.25 becomes 480. The y
// is scaled but not flipped, so the origin stays in the same corner.
engine::UiRect ToPixels(const character::ScreenRect& r) {
    const float w = static_cast<float>(engine::UiScreen::Width());
    const float h = static_cast<float>(engine::UiScreen::Height());
    return {r.position.x * w, r.position.y * h, r.size.x * w, r.size.y * h};
}

}  // namespace

std::string GameView::Scene() const { return engine::Scenes::ActiveScene().name; }

std::vector<game::Panel*> GameView::ShownPanels() const {
    std::vector<game::Panel*> out;
    for (game::Panel* p : engine::World::Get().FindObjectsOfType<game::Panel>())
        if (p->IsActiveAndEnabled() && p->IsPanelShown()) out.push_back(p);
    return out;
}

// When several shown panels carry the same name, the first one found is returned.
game::Panel* GameView::Shown(game::Panels panel) const {
    for (game::Panel* p : ShownPanels())
        if (p->PanelName() == panel) return p;
    return nullptr;
}

// Searches the whole subtree of the panel. The widget found is active but may still refuse input;
// Reachable is the stricter test.
engine::Selectable* GameView::Widget(const game::Panel& panel, std::string_view name) const {
    std::vector<engine::Selectable*> all;
    panel.Object().GetComponentsInChildren(all);
    for (engine::Selectable* s : all)
        if (s->Object().Name() == name && s->IsActiveAndEnabled()) return s;
    return nullptr;
}

engine::Selectable* GameView::AnyWidget(const game::Panel& panel) const {
    std::vector<engine::Selectable*> all;
    panel.Object().GetComponentsInChildren(all);
    for (engine::Selectable* s : all)
        if (s->IsInteractable()) return s;
    return nullptr;
}

engine::Selectable* GameView::Selected() const { return engine::UiSystem::Get().Selected(); }

engine::Vector2 GameView::CentreOf(const engine::Selectable& widget) const { return engine::RectLayout::RectOf(widget.Object()).Center(); }

// Tells whether a press at the middle of the widget would land on it. Only the centre is tested,
// so something drawn over it makes the widget unreachable even when its edges are free.
bool GameView::Reachable(const engine::Selectable& widget) const {
    if (!widget.IsInteractable()) return false;
    const engine::UiRect rect = engine::RectLayout::RectOf(widget.Object());
    if (rect.IsEmpty()) return false;
    engine::Graphic* hit = engine::UiSystem::Get().Raycast(rect.Center());
    if (!hit) return false;
    engine::SceneObject& h = hit->Object();
    // The topmost graphic is often a child, such as a label or an icon, so a hit on a descendant
    // counts as a hit on the widget.
    if (&h == &widget.Object() || h.IsDescendantOf(widget.Object())) return true;
    return h.GetComponentInParent<engine::Selectable>() == &widget;
}

bool GameView::CursorFree() const { return engine::Cursor::LockMode() != engine::CursorLockMode::Locked; }

engine::SceneObject* GameView::Player() const {
    game::PlayerCharacter* p = engine::World::Get().FindObjectOfType<game::PlayerCharacter>();
    return p ? &p->Object() : nullptr;
}

character::ThirdPersonCamera* GameView::Camera() const {
    for (character::ThirdPersonCamera* c : engine::World::Get().FindObjectsOfType<character::ThirdPersonCamera>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

character::HitscanWeapon* GameView::Weapon() const {
    engine::SceneObject* player = Player();
    return player ? player->GetComponentInChildren<character::HitscanWeapon>() : nullptr;
}

// No player counts as not alive, but a player without a health component counts as alive, as
// nothing can say otherwise.
bool GameView::PlayerAlive() const {
    engine::SceneObject* player = Player();
    if (!player) return false;
    auto* health = player->GetComponent<character::CharacterHealth>();
    return !health || health->IsAlive();
}

// A fraction of the maximum: 30 of 120 gives 0.25. With no player, no health component or a
// maximum of zero it returns 1, which also avoids the division by zero, so a full reading does not
// prove that there is a player.
float GameView::PlayerHealth() const {
    engine::SceneObject* player = Player();
    auto* health = player ? player->GetComponent<character::CharacterHealth>() : nullptr;
    if (!health || health->MaxValue() <= 0.0f) return 1.0f;
    return health->Value() / health->MaxValue();
}

// Sight lines start at the weapon's fire point. Without a weapon they start 1.3 above the player's
// position, and without a player the result is the world origin, which is why Robots checks
// Player() before it trusts a line of sight.
engine::Vector3 GameView::Eyes() const {
    if (character::HitscanWeapon* w = Weapon()) return w->FirePoint().Position();
    engine::SceneObject* player = Player();
    return player ? player->GetTransform().Position() + engine::Vector3{0.0f, 1.3f, 0.0f} : engine::Vector3{};
}

// The pair is cured first, then the initial count. Having no live quest manager gives nullopt,
// which callers can tell apart from a level with none cured yet.
std::optional<std::pair<int, int>> GameView::CureCount() const {
    game::QuestManager* quests = game::QuestManager::Instance();
    if (!quests || !quests->IsActiveAndEnabled()) return std::nullopt;
    return std::pair{quests->Cured(), quests->InitialCount()};
}

// Climbs from the object itself towards the root, so a collider deep in a body leads to the health
// of its owner.
character::CharacterHealth* GameView::HealthOf(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->Parent())
        if (auto* h = o->GetComponent<character::CharacterHealth>()) return h;
    return nullptr;
}

bool GameView::IsOwn(const engine::SceneObject& object, const engine::SceneObject* player) {
    return player && (&object == player || object.IsDescendantOf(*player));
}

// Follows a ray to the point and lets the first collider that is not the player's own decide. This
// needs the hits in order from near to far, since whatever comes later in the list is not looked
// at.
bool GameView::ClearLine(const engine::Vector3& from, const engine::SceneObject& target, const engine::Vector3& at) const {
    const engine::Vector3 d = at - from;
    const float distance = d.Magnitude();
    // Too short to give a direction; dividing by this distance below would blow up.
    if (distance < 1e-3f) return true;
    // Kept between calls to save allocations. Each call on the same thread reuses it, so no
    // reference into it may be kept.
    static thread_local std::vector<engine::RaycastHit> hits;
    // The ray runs half a unit past the point, so a surface slightly behind it is still met: a
    // point 10 away is tested to 10.5.
    engine::Physics::RaycastAll(from, d * (1.0f / distance), distance + 0.5f, hits);
    const engine::SceneObject* player = Player();
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        const engine::SceneObject& o = hit.collider->Object();
        // The ray starts at or inside the player's body, whose own colliders would otherwise block
        // each line.
        if (IsOwn(o, player)) continue;
        return &o == &target || o.IsDescendantOf(target) || HealthOf(o) == HealthOf(target);
    }
    // Meeting nothing is not a clear line: the ray has to reach the target itself.
    return false;
}

// Lists the working robots that the compass, a marker or plain sight gives away. One that is
// hidden from all three is left out, so the result can be empty while robots remain in the level.
std::vector<RobotSighting> GameView::Robots() const {
    std::vector<RobotSighting> out;
    const engine::Vector3 eyes = Eyes();
    for (game::Robot* robot : engine::World::Get().FindObjectsOfType<game::Robot>()) {
        engine::SceneObject& o = robot->Object();
        auto* health = o.GetComponent<character::CharacterHealth>();
        if (robot->IsRobotDisabled() || (health && !health->IsAlive())) continue;
        RobotSighting s;
        s.robot = &o;
        s.position = o.GetTransform().Position();
        // Moves the point from the object's origin to the middle of the body, where the sight line
        // is aimed. The centre is added as it is, without rotation or scale: an origin at height 2
        // with a centre of 0.9 gives 2.9.
        if (auto* mover = o.GetComponent<engine::CharacterMover>()) s.position = s.position + mover->center;
        else s.position.y += 0.9f;
        if (auto* poi = o.GetComponent<compass::PointOfInterest>()) s.onCompass = poi->IsCounted();
        // A robot is marked while the object its field refers to is active, parents included.
        if (engine::SceneObject* marker = ReferencedObject(*robot, "_target")) s.marked = marker->ActiveInHierarchy();
        s.inSight = Player() && ClearLine(eyes, o, s.position);
        if (s.onCompass || s.marked || s.inSight) out.push_back(s);
    }
    return out;
}

// Collects the places that are usable right now, so closed portals and switched-off triggers are
// missing. An object can be listed twice under different kinds, for instance an open portal that
// is also a compass point.
std::vector<Place> GameView::Places() const {
    std::vector<Place> out;
    engine::World& world = engine::World::Get();
    auto add = [&](PlaceKind kind, engine::SceneObject& o) {
        out.push_back({kind, &o, o.GetTransform().Position(), o.Name()});
    };
    for (game::LevelPortal* portal : world.FindObjectsOfType<game::LevelPortal>())
        if (portal->IsActiveAndEnabled() && portal->IsOpen()) add(PlaceKind::Portal, portal->Object());
    for (game::LevelEndVolume* end : world.FindObjectsOfType<game::LevelEndVolume>())
        if (end->IsActiveAndEnabled() && HasLiveTrigger(end->Object())) add(PlaceKind::EndVolume, end->Object());
    // Every active object, for the quest's volumes that are known by their type's name.
    for (engine::SceneObject* root : world.Roots()) {
        std::vector<engine::Behaviour*> behaviours;
        root->GetComponentsInChildren(behaviours);
        for (engine::Behaviour* b : behaviours) {
            // Type() can be null, so it is tested before the name is read.
            if (!b->IsActiveAndEnabled() || !b->Type()) continue;
            const std::string& type = b->Type()->name;
            if (type == QUEST_GIVER_TYPE && HasLiveTrigger(b->Object())) add(PlaceKind::QuestGiver, b->Object());
            else if (type == BOARDING_TYPE && HasLiveTrigger(b->Object())) add(PlaceKind::Boarding, b->Object());
            else if (type == HEALTH_PICKUP_TYPE && HasLiveTrigger(b->Object())) add(PlaceKind::HealthPickup, b->Object());
        }
    }
    for (compass::PointOfInterest* poi : compass::PointOfInterest::All()) {
        // Robots are left to Robots(), which reports their compass state itself.
        if (!poi->IsCounted() || poi->Object().GetComponent<game::Robot>()) continue;
        add(PlaceKind::CompassPoint, poi->Object());
        // add() has just pushed this entry with the object's name, and the point's own label
        // replaces it when there is one.
        out.back().label = poi->label.empty() ? poi->Object().Name() : poi->label;
    }
    return out;
}

// The result points into the given vector, so it must not outlive it or be used after the vector
// changes. Null means no place of that kind, and on a tie the earlier entry stays.
const Place* GameView::Nearest(const std::vector<Place>& places, PlaceKind kind, const engine::Vector3& from) {
    const Place* best = nullptr;
    float bestDistance = 0.0f;
    for (const Place& p : places) {
        if (p.kind != kind) continue;
        // Squared distances order the same way as real ones and save the root: 5 and 6 units
        // compare as 25 and 36.
        const float d = (p.position - from).SqrMagnitude();
        if (!best || d < bestDistance) best = &p, bestDistance = d;
    }
    return best;
}

// Controls that are not live keep their default empty rectangles, which BotInput takes as nothing
// to touch. The first live stick and look pad win.
TouchLayout GameView::Touch(const InputBindings& bindings) const {
    TouchLayout layout;
    engine::World& world = engine::World::Get();
    for (character::TouchJoystick* stick : world.FindObjectsOfType<character::TouchJoystick>()) {
        if (!stick->IsActiveAndEnabled()) continue;
        layout.stick = ToPixels(stick->Rect());
        layout.stickRadius = stick->radius;
        break;
    }
    for (character::TouchLookPad* pad : world.FindObjectsOfType<character::TouchLookPad>()) {
        if (!pad->IsActiveAndEnabled()) continue;
        layout.lookPad = ToPixels(pad->Rect());
        break;
    }
    const auto fire = bindings.TouchElement(inputmap::Actions::Fire1);
    const auto aim = bindings.TouchElement(inputmap::Actions::Fire2);
    const auto jump = bindings.TouchElement(inputmap::Actions::Jump);
    for (character::TouchButton* button : world.FindObjectsOfType<character::TouchButton>()) {
        if (!button->IsActiveAndEnabled()) continue;
        // Three separate tests rather than a chain, so one button bound to two actions fills both
        // rectangles. If two live buttons share an element, the later one overwrites the earlier.
        if (fire && button->button == *fire) layout.fire = ToPixels(button->Rect());
        if (aim && button->button == *aim) layout.aim = ToPixels(button->Rect());
        if (jump && button->button == *jump) layout.jump = ToPixels(button->Rect());
    }
    return layout;
}

}  // namespace autoplay
