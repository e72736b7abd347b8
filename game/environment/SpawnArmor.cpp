/*
 * Loads an armour template by name, puts a copy into the scene and keeps the class-wide current
 * name in step with it. Both the first frame and a selection go through Spawn, which reports a bad
 * name, a missing resource or a content error as a warning and a null result. A selection changes
 * the scene and the name only after Spawn has succeeded, because the next selection finds the copy
 * to remove by that name.
 */
#include "game/environment/SpawnArmor.h"

#include "engine/content/Asset.h"
#include "engine/content/ContentError.h"
#include "engine/content/Reflection.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameManager.h"
#include "game/environment/ObjectLookup.h"
#include "game/environment/OrbitCamera2.h"

namespace game {
namespace {

// Names come from buttons and scripted calls: only plain names may pick a file.
bool IsPlainName(const std::string& name) {
    // The name becomes part of a file path. With dots and slashes refused it cannot lead out of
    // RESOURCE_FOLDER.
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

void SpawnArmor::Reflect(engine::TypeBuilder<SpawnArmor>& t) { t.Field("current", &SpawnArmor::current).Method("SelectAlien", &SpawnArmor::SelectAlien); }

engine::SceneObject* SpawnArmor::Spawn(const std::string& name) {
    if (!IsPlainName(name)) {
        engine::Log::Warning("\"" + name + "\" is not an armour name (letters, digits, '_' and '-' only); the armour shown stays", Object().Path());
        return nullptr;
    }
    std::string error;
    std::shared_ptr<engine::Template> resource = engine::Assets::Load<engine::Template>(std::string(RESOURCE_FOLDER) + name + ".json", error);
    if (!resource) {
        engine::Log::Warning("no armour \"" + name + "\": " + error + "; the armour shown stays", Object().Path());
        return nullptr;
    }
    // A template that loaded can still fail while its objects are built. Only content errors are
    // turned into a warning; other exceptions pass through to the caller.
    try {
        return engine::Instantiate(*resource);
    } catch (const engine::ContentError& e) {
        engine::Log::Warning("armour \"" + name + "\" could not be made: " + e.what() + "; the armour shown stays", Object().Path());
        return nullptr;
    }
}

engine::SceneObject* SpawnArmor::Current() const { return current.Get(); }

void SpawnArmor::OnFirstFrame() {
    const std::string& name = GameManager::currentName;
    // A copy already in the scene is adopted, so the stand does not get a second one on top of it.
    if (engine::SceneObject* shown = FindObjectNamed(name + CLONE_SUFFIX)) {
        current.Reset(shown);
        return;
    }
    current.Reset(Spawn(name));
}

void SpawnArmor::SelectAlien(const std::string& name) {
    if (name != GameManager::currentName) {
        // The new one first: a name without a resource must not leave the stand empty.
        engine::SceneObject* spawned = Spawn(name);
        if (!spawned) return;
        // The old copy is looked up by the current name, so this must come before the name
        // changes. The comparison with the new copy keeps it from being destroyed if the lookup
        // returns it, as when its root carries the old name.
        if (engine::SceneObject* old = FindObjectNamed(GameManager::currentName + CLONE_SUFFIX); old && old != spawned) engine::Destroy(old);
        current.Reset(spawned);
        GameManager::currentName = name;
        return;
    }
    engine::Toggle* autoReset = FindBelow<engine::Toggle>(CANVAS_NAME, 1);
    if (autoReset && autoReset->IsOn()) OrbitCamera2::setReset = true;
}

}  // namespace game
