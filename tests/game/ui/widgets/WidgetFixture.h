/*
 * Prepares content on disk, starts a scene from it and drives that scene with simulated input, so
 * a widget test only has to supply its own objects. SetUp writes the files and loads the terms,
 * and the test then calls StartWith before it looks anything up. Pad input needs ConnectPad first.
 * StartWith and Sounds share a marker into the sound pool, so each call to Sounds reports only
 * what is new. TearDown resets the static state that would otherwise reach the next test.
 */
#pragma once
// The game's flow fixture plus what menu widgets need: managers with the option-row manager, the
// button cooldown and a sound manager with its two interface clips, a term table in both
// languages, and a pad. Scenes are built from the UI objects each test gives, on one canvas.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/UiSystem.h"
#include "game/settings/SoundManager.h"
#include "game/ui/widgets/ButtonCooldownHandler.h"
#include "game/ui/widgets/ButtonGroupManager.h"
#include "packages/localization/LocalizationManager.h"
#include "game/GameFixture.h"

namespace widgettest {

// The mixer and the two sounds named here are files that SetUp writes, so a path has to be changed
// in both places.
inline constexpr const char* WIDGET_MANAGERS = R"({"root": {"name": "Managers", "components": [
    {"type": "GameManager", "_gameSetup": "data/GameSetup.json"},
    {"type": "LevelLoader", "_loadingPanelTemplate": "templates/LoadingPanel.json"},
    {"type": "QuestManager"},
    {"type": "SoundManager", "_masterMixer": "audio/Main.mixer.json", "_hoverButtonSound": "sounds/hover.wav", "_buttonTickSound": "sounds/tick.wav"},
    {"type": "InputManager"},
    {"type": "ButtonGroupManager"},
    {"type": "ButtonCooldownHandler"}]}})";

// The two language names read the same in both columns, so switching the language does not change
// them, while Low and High do change.
inline constexpr const char* WIDGET_TERMS =
    "Key,English,Arabic\n"
    "Low,Low,منخفض\n"
    "High,High,مرتفع\n"
    "LanguageEnglish,English,English\n"
    "LanguageArabic,العربية,العربية\n";

// Connecting, stick and button calls all address the pad by this number, so they have to agree on
// it.
inline constexpr int PAD = 1;

class WidgetTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Written after the base has set up, so that this list of managers is the one in place
        // when StartWith starts the scene.
        content_.Write("templates/Managers.json", WIDGET_MANAGERS);
        content_.Write("audio/Main.mixer.json", R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"},
            {"name": "UI", "parent": "Master"}, {"name": "InGame", "parent": "Master"}, {"name": "Sfx", "parent": "InGame"},
            {"name": "Ambient", "parent": "InGame"}], "exposed": {"MusicVolume": "Music", "UiMasterVolume": "UI",
            "InGameMasterVolume": "InGame", "SfxVolume": "Sfx", "AmbientVolume": "Ambient"}})");
        WriteTone("sounds/hover.wav");
        WriteTone("sounds/tick.wav");
        WriteTone("sounds/click.wav");
        content_.Write("localization/terms.csv", WIDGET_TERMS);
        // The table has to be on disk by now. A failed assertion in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(localization::LocalizationManager::Initialize());
        localization::LocalizationManager::SetCurrentLanguage("English");
    }
    void TearDown() override {
        GameTest::TearDown();
        localization::LocalizationManager::Reset();
        // These values are static and outlive the scene. A cooldown left on would swallow the next
        // test's first press, and a tiny time scale would stall its game time.
        game::ButtonCooldownHandler::SetButtonCooldown(false);
        game::ButtonGroupManager::selectedButtonGroup.Reset();
        game::ButtonGroupManager::valueChangeType = game::ValueChangeType::Continuous;
        engine::Time::SetTimeScale(1.0f);
    }

    void WriteTone(const std::string& path) {
        // 2400 samples at 48000 a second make a constant tone of a twentieth of a second, in mono.
        auto clip = engine::AudioClip::FromSamples(path, std::vector<float>(2400, 0.25f), 1, 48000);
        std::string error;
        // The clip goes into a subfolder that may not exist yet; creating one that already exists
        // does nothing.
        std::filesystem::create_directories((content_.Root() / path).parent_path());
        ASSERT_TRUE(engine::AudioClip::WriteWav((content_.Root() / path).string(), *clip, error)) << error;
    }

    // "MainMenu" holding the bootstrap and a canvas "UI" with `objects` (a JSON list's items).
    void StartWith(const std::string& objects, const std::string& scene = "MainMenu") {
        Scene(scene, R"({"objects": [{"template": "templates/Bootstrap.json"},
            {"name": "UI", "components": [{"type": "Canvas"}], "children": [)" + objects + "]}]}");
        Start(scene);
        // Sounds played while the scene started are skipped, because counting begins at the slot
        // reached by now.
        last_ = game::SoundManager::Instance() ? game::SoundManager::Instance()->CurrentAudioSourceIndex() : 0;
    }

    void ConnectPad() {
        engine::InputDevices::ConnectJoystick(PAD, "Xbox Wireless Controller", engine::JoystickKind::XboxOne);
        Frame();
    }
    // No frame is run, and the axis keeps its value until it is set again.
    void Stick(float x) { engine::InputDevices::SetJoystickAxis(PAD, engine::GamepadAxis::LeftStickX, x); }
    void PadPress(engine::GamepadButton button) {
        // The press and the release get a frame each, so a widget that looks once a frame sees the
        // button down.
        engine::InputDevices::QueueJoystickButton(PAD, button, true);
        Frame();
        engine::InputDevices::QueueJoystickButton(PAD, button, false);
        Frame();
    }

    // The interface sounds started since the last call, by clip name ("tick", "hover", "click").
    // Call at least every fifth sound: the pool has five slots.
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        game::SoundManager* sound = game::SoundManager::Instance();
        if (!sound) return out;
        const int now = sound->CurrentAudioSourceIndex();
        // The index names the slot the next sound will take, so reading starts at last_ and stops
        // before now, wrapping at the end of the pool. From 3 to 1 this reads slots 3, 4 and 0.
        for (int i = last_; i != now; i = (i + 1) % game::SoundManager::POOL_SIZE) {
            const auto& clip = sound->PoolSource(i)->clip;
            out.push_back(clip ? std::filesystem::path(clip->Path()).stem().string() : "none");
        }
        last_ = now;
        return out;
    }

    template <class T>
    static T* Get(const std::string& path) {
        engine::SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static void Select(const std::string& path) { engine::UiSystem::Get().SetSelected(Get<engine::Selectable>(path)); }

    int last_ = 0;
};

}  // namespace widgettest
