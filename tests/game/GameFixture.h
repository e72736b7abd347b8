#pragma once
// A small game on generated content for the game's tests: the build list of the real game (same
// names and build indices), persistent managers made by a bootstrap in every scene, a compact UI
// with every panel the flow shows, and a preference store in a temporary data directory.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Json.h"
#include "engine/content/Reflection.h"
#include "engine/core/DataDir.h"
#include "engine/core/Preferences.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LevelLoader.h"
#include "game/GameTypes.h"
#include "game/ui/panels/PanelsManager.h"
#include "support/EngineFixture.h"

namespace gametest {

// Sets a designer field through the reflection table, with the value written as in a scene
// file: what a designer could set, and nothing a class keeps to itself. References to objects
// are paths in the loaded world.
inline void SetField(engine::Component& component, const std::string& field, const std::string& json) {
    struct WorldPaths : engine::LoadContext {
        using LoadContext::LoadContext;
        engine::SceneObject* ResolveObject(const engine::JsonValue& path) override {
            engine::SceneObject* o = path.IsString() ? engine::World::Get().FindByPath(path.AsString()) : nullptr;
            if (!o) Fail(path, "no object at " + path.Dump());
            return o;
        }
    };
    const engine::FieldInfo* info = component.Type()->FindField(field);
    ASSERT_NE(info, nullptr) << component.Type()->name << " has no field " << field;
    engine::JsonValue value;
    std::string error;
    ASSERT_TRUE(engine::ParseJsonFor(json, "value", value, error)) << error;
    WorldPaths context("test");
    info->read(component, value, context);
}

// Build indices of the flow (as in the real build list).
inline const std::vector<std::string> BUILD = {"Logo", "TarnSplash", "MainMenu", "TransitionScene", "HQ", "HUB",
                                                "Level1", "Level2", "Level3", "GameWonScene", "OmbrikSplash"};

inline constexpr const char* MANAGERS = R"({"root": {"name": "Managers", "components": [
    {"type": "GameManager", "_gameSetup": "data/GameSetup.json"},
    {"type": "LevelLoader", "_loadingPanelTemplate": "templates/LoadingPanel.json"},
    {"type": "QuestManager"},
    {"type": "SoundManager", "_masterMixer": "audio/Main.mixer.json"},
    {"type": "InputManager"},
    {"type": "GoToNextScene"}]}})";

inline constexpr const char* LOADING_PANEL = R"({"root": {"name": "LoadingScreen", "components": [{"type": "Canvas"}], "children": [
    {"name": "LoadingPanel", "active": false,
     "components": [{"type": "LoadingPanel", "_panelName": "LoadingPanel", "_progressSlider": "LoadingScreen/LoadingPanel/Bar"}],
     "children": [{"name": "Bar", "components": [{"type": "RectLayout"}, {"type": "Slider", "minValue": 0, "maxValue": 1, "interactable": false}]}]}]}})";

inline constexpr const char* BOOTSTRAP = R"({"root": {"name": "Bootstrap", "components": [{"type": "ManagersLoader",
    "_managersTemplate": "templates/Managers.json", "_fpsCounterTemplate": "templates/FpsCounter.json",
    "_pauseMenuTemplate": "templates/PauseMenu.json", "_inputManagerTemplate": "templates/InputMapping.json"}]}})";

// Every panel the flow shows; the screens with buttons select their first one.
inline constexpr const char* GAME_UI = R"({"root": {"name": "UI", "components": [
    {"type": "Canvas"}, {"type": "PanelsManager", "_screenFade": "UI/Fade"}], "children": [
  {"name": "Hud", "components": [{"type": "RectLayout"}, {"type": "InGameUiPanel", "_panelName": "IngameUi", "_questPanel": "UI/Hud/Quest"},
     {"type": "PauseGameButton"}],
   "children": [{"name": "Quest", "active": false, "components": [{"type": "RectLayout"}]},
                {"name": "PauseButton", "components": [{"type": "RectLayout"}, {"type": "Button",
                   "onClick": [{"target": "UI/Hud", "component": "PauseGameButton", "method": "PasueGame"}]}]}]},
  {"name": "Pause", "active": false, "components": [{"type": "RectLayout"}, {"type": "PausePanel", "_panelName": "PauseMenu",
     "_firstSelectedUi": "UI/Pause/Continue", "_continueButton": "UI/Pause/Continue", "_restartButton": "UI/Pause/Restart",
     "_optionsButton": "UI/Pause/Options", "_howToPlayButton": "UI/Pause/HowToPlay", "_backToMainMenuButton": "UI/Pause/MainMenu"}],
   "children": [{"name": "Continue", "components": [{"type": "RectLayout"}, {"type": "Button"}]},
                {"name": "Restart", "components": [{"type": "RectLayout"}, {"type": "Button"}]},
                {"name": "Options", "components": [{"type": "RectLayout"}, {"type": "Button"}]},
                {"name": "HowToPlay", "components": [{"type": "RectLayout"}, {"type": "Button"}]},
                {"name": "MainMenu", "components": [{"type": "RectLayout"}, {"type": "Button"}]}]},
  {"name": "Options", "active": false, "components": [{"type": "RectLayout"}, {"type": "Panel", "_panelName": "Options", "_firstSelectedUi": "UI/Options/Back"}],
   "children": [{"name": "Back", "components": [{"type": "RectLayout"}, {"type": "Button"}]}]},
  {"name": "HowToPlay", "active": false, "components": [{"type": "RectLayout"}, {"type": "Panel", "_panelName": "HowToPlay"}]},
  {"name": "Win", "active": false, "components": [{"type": "RectLayout"}, {"type": "WinScreenPanel", "_panelName": "WinScreen",
     "_firstSelectedUi": "UI/Win/Next", "_restartButton": "UI/Win/Restart", "_nextlevel": "UI/Win/Next"}],
   "children": [{"name": "Next", "components": [{"type": "RectLayout"}, {"type": "Button"}]},
                {"name": "Restart", "components": [{"type": "RectLayout"}, {"type": "Button"}]}]},
  {"name": "Lose", "active": false, "components": [{"type": "RectLayout"}, {"type": "DeathScreenPanel", "_panelName": "LoseScreen",
     "_restartButton": "UI/Lose/Restart", "_backToMainMenuButton": "UI/Lose/MainMenu"}],
   "children": [{"name": "Restart", "components": [{"type": "RectLayout"}, {"type": "Button"}]},
                {"name": "MainMenu", "components": [{"type": "RectLayout"}, {"type": "Button"}]}]},
  {"name": "Story", "active": false, "components": [{"type": "RectLayout"}, {"type": "Panel", "_panelName": "StoryPanel"}],
   "children": [{"name": "Continue", "components": [{"type": "RectLayout"}, {"type": "Button"}]}]},
  {"name": "Menu", "active": false, "components": [{"type": "RectLayout"}, {"type": "Panel", "_panelName": "MainMenu"}]},
  {"name": "Fade", "components": [{"type": "RectLayout"}, {"type": "CanvasGroup"}, {"type": "FadeFromBlack", "_blackImageCG": "UI/Fade", "_fadeTime": 1}]}
]}})";

// The default scene: the bootstrap first (so the managers exist before anything asks for them),
// then the UI.
inline const std::string DEFAULT_SCENE = R"({"objects": [{"template": "templates/Bootstrap.json"}, {"template": "templates/GameUI.json"}]})";

class GameTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::RegisterTypes();
        dataDir_ = content_.Root().parent_path() / (content_.Root().filename().string() + "-data");
        std::filesystem::create_directories(dataDir_);
        engine::SetDataDir(dataDir_);

        std::ifstream input(std::string(IB_SOURCE_CONTENT_DIR) + "/input.json");
        std::stringstream text;
        text << input.rdbuf();
        content_.Write("input.json", text.str());
        content_.Write("data/GameSetup.json", R"({"_gameLevels": [{"levelName": "One", "levelBuildIndex": 6},
            {"levelName": "Two", "levelBuildIndex": 7}, {"levelName": "Three", "levelBuildIndex": 8}]})");
        content_.Write("audio/Main.mixer.json", R"({"groups": [{"name": "Master"}, {"name": "InGame", "parent": "Master"}],
            "exposed": {"InGameMasterVolume": "InGame"}})");
        content_.Write("templates/Managers.json", MANAGERS);
        content_.Write("templates/LoadingPanel.json", LOADING_PANEL);
        content_.Write("templates/Bootstrap.json", BOOTSTRAP);
        content_.Write("templates/PauseMenu.json", R"({"root": {"name": "PauseMenu", "components": [{"type": "PauseMenuHandler"}]}})");
        content_.Write("templates/InputMapping.json", R"({"root": {"name": "InputMapping", "components": [{"type": "InputMappingManager"}]}})");
        content_.Write("templates/FpsCounter.json", R"({"root": {"name": "FpsCounter", "components": [{"type": "FpsCounter"}]}})");
        content_.Write("templates/GameUI.json", GAME_UI);
    }
    void TearDown() override {
        // Generated content that does not load, or flow that logs an error, fails the test.
        if (!allowErrors_) {
            EXPECT_EQ(Errors(), "");
        }
        EngineTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // The game as a new process would find it: nothing of the last run left in memory, the same
    // content and data directory (so saved preferences are read again), no pads connected.
    void Restart() {
        engine::ResetProcessState();
        engine::Assets::SetContentRoot(content_.Root());
        engine::SetDataDir(dataDir_);
    }

    // Writes a scene (replacing the default one) before Build().
    void Scene(const std::string& name, const std::string& json) { scenes_[name] = json; }

    // Writes every scene of the build list and reads it.
    void Build() {
        std::string list;
        for (const std::string& name : BUILD) {
            auto it = scenes_.find(name);
            content_.Write("scenes/" + name + ".json", it != scenes_.end() ? it->second : DEFAULT_SCENE);
            list += (list.empty() ? "\"" : ", \"") + name + "\"";
        }
        content_.Write("build.json", "{\"scenes\": [" + list + "]}");
        std::string error;
        ASSERT_TRUE(engine::Scenes::LoadBuildList(error)) << error;
        built_ = true;
    }

    // Builds (once) and starts the run in `scene`, then runs its first frame.
    void Start(const std::string& scene) {
        if (!built_) Build();
        std::string error;
        ASSERT_TRUE(engine::Scenes::LoadNow(engine::Scenes::BuildIndexOf(scene), error)) << error;
        Frame();
    }

    // Frames as the game loop runs them: devices first, then the world.
    void Frame(int n = 1, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            engine::InputDevices::BeginFrame();
            engine::World::Get().Tick(seconds);
        }
    }
    void Seconds(double seconds, double frame = 1.0 / 60.0) { Frame(static_cast<int>(seconds / frame + 0.5), frame); }

    // Runs frames until `done` holds. Before each frame a background load in flight is given
    // the time to finish reading its scene, so the flow moves on as fast in game time however
    // fast the worker thread is. False if it did not happen within `maxSeconds` of game time.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30.0) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.0); ++i) {
            if (done()) return true;
            engine::Scenes::WaitForBackgroundLoads(std::chrono::seconds(10));
            Frame();
        }
        return done();
    }
    bool RunUntilScene(const std::string& name, double maxSeconds = 30.0) {
        return RunUntil([&] { return engine::Scenes::ActiveScene().name == name; }, maxSeconds);
    }

    // A key pressed for one frame and released on the next.
    void PressKey(engine::Key key) {
        engine::InputDevices::QueueKey(key, true);
        Frame();
        engine::InputDevices::QueueKey(key, false);
        Frame();
    }

    // Input from one device family, then long enough for the input manager's next device poll.
    void UseKeyboard() {
        PressKey(engine::Key::F);
        Seconds(0.55);
    }
    void UseMouse() {
        engine::InputDevices::QueueMouseMove(100, 100);
        Frame();
        engine::InputDevices::QueueMouseMove(200, 150);
        Frame();
        Seconds(0.55);
    }
    void UsePad(int id) {
        engine::InputDevices::QueueJoystickButton(id, engine::GamepadButton::North, true);
        Frame();
        engine::InputDevices::QueueJoystickButton(id, engine::GamepadButton::North, false);
        Frame();
        Seconds(0.55);
    }

    static game::GameManager& Gm() { return *game::GameManager::Instance(); }
    static game::PanelsManager& Panels() { return *game::PanelsManager::Instance(); }
    static engine::SceneObject* Find(const std::string& path) { return engine::World::Get().FindByPath(path); }
    // The panels shown, by object name.
    static std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (game::Panel* p : Panels().AllPanels())
            if (p->IsPanelShown()) out.push_back(p->Object().Name());
        return out;
    }
    static engine::SceneObject* Selected() {
        engine::Selectable* s = engine::UiSystem::Get().Selected();
        return s ? &s->Object() : nullptr;
    }
    std::string Errors() const {
        std::string out;
        for (const engine::LogLine& line : log_.Lines())
            if (line.level == engine::LogLevel::Error) out += engine::Log::Format(line) + "\n";
        return out;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    testsupport::TempContent content_;
    std::filesystem::path dataDir_;
    std::map<std::string, std::string> scenes_;
    bool built_ = false;
    bool allowErrors_ = false;
};

}  // namespace gametest
