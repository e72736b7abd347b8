/*
 * Translates key presses into ThemeManager calls and puts the interior into a known state after
 * each scene load. The load listener lives only while the handler is enabled, and the manager it
 * finds is the one OnFrame uses afterwards. The isSceneLightsOn flag, set before the first frame,
 * decides which group of keys answers.
 */
#include "game/environment/UIKeys.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputDevices.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/SceneObject.h"
#include "game/environment/ThemeManager.h"

namespace game {

void UIKeys::Reflect(engine::TypeBuilder<UIKeys>& t) {
    t.Field("ScifiThemeManager", &UIKeys::ScifiThemeManager).Field("isSceneLightsOn", &UIKeys::isSceneLightsOn).Field("isAlarmOn", &UIKeys::isAlarmOn);
}

// Any scene name other than the lit one counts as dark, so T then loads the lit scene.
void UIKeys::OnFirstFrame() { isSceneLightsOn = engine::Scenes::ActiveScene().name == LIGHTS_ON_SCENE; }

void UIKeys::OnEnabled() { engine::Scenes::SceneLoaded().AddListener(this, &UIKeys::OnSceneLoaded); }

void UIKeys::OnDisabled() { engine::Scenes::SceneLoaded().RemoveListener(this, &UIKeys::OnSceneLoaded); }

// Callers must check for null. The warning flag is never cleared, so repeated presses and loads do
// not flood the log.
ThemeManager* UIKeys::Manager() {
    ThemeManager* manager = ScifiThemeManager.Get();
    if (!manager && !_reportedMissing) {
        _reportedMissing = true;
        engine::Log::Warning("no ThemeManager below the demonstration keys: the theme, dirt and alarm keys do nothing", Object().Path());
    }
    return manager;
}

void UIKeys::OnSceneLoaded(const engine::SceneInfo& scene) {
    ScifiThemeManager.Reset(Object().GetComponentInChildren<ThemeManager>(true));
    ThemeManager* manager = Manager();
    if (!manager) return;
    // The theme goes first because it writes the dirt properties too and would overwrite a grade
    // set before it.
    manager->setTheme(0);
    manager->setWarningLights(false);
    if (scene.name == LIGHTS_OFF_SCENE) {
        // The integer literal selects the grade overload; 3.0f would be taken as a dirt strength.
        manager->setDirtAmount(3);
        manager->setTorch(true);
        isAlarmOn = false;
    }
}

void UIKeys::OnFrame() {
    using engine::InputDevices;
    using engine::Key;
    if (InputDevices::GetKeyDown(Key::T)) engine::Scenes::Load(isSceneLightsOn ? LIGHTS_OFF_SCENE : LIGHTS_ON_SCENE);

    if (isSceneLightsOn) {
        constexpr Key THEME_KEYS[] = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4};
        constexpr Key DIRT_KEYS[] = {Key::Alpha5, Key::Alpha6, Key::Alpha7};
        for (int i = 0; i < 4; ++i)
            if (InputDevices::GetKeyDown(THEME_KEYS[i]))
                if (ThemeManager* manager = Manager()) manager->setTheme(i);
        // Grades start at 1: key 5 is index 0 and gives grade 1.
        for (int i = 0; i < 3; ++i)
            if (InputDevices::GetKeyDown(DIRT_KEYS[i]))
                if (ThemeManager* manager = Manager()) manager->setDirtAmount(i + 1);
    } else if (InputDevices::GetKeyDown(Key::Z)) {
        if (ThemeManager* manager = Manager()) {
            // Both calls use the old flag, so it must flip last. From false: lights on, torch off,
            // then the flag becomes true.
            manager->setWarningLights(!isAlarmOn);
            manager->setTorch(isAlarmOn);
            isAlarmOn = !isAlarmOn;
        }
    }

    if (InputDevices::GetKeyDown(Key::Escape)) engine::Screen::SetFullScreen(false);
}

}  // namespace game
