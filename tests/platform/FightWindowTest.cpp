// Level1 in a real window, played with a (virtual) pad: walking up the yard with the left stick
// and pulling the right trigger shows the laser's beam and hurts the guard ahead. With
// IB_TEST_SHOTS set to a directory, the frames are saved there to look at.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "packages/character/CharacterHealth.h"
#include "platform/sdl/Screenshot.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

// Pixels of the player's laser: pale cyan, far bluer and greener than red.
int LaserPixels(const platform::Image& image) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int r = image.At(x, y, 0), g = image.At(x, y, 1), b = image.At(x, y, 2);
            if (g > 200 && b > 200 && r < g - 25) ++n;
        }
    return n;
}

class FightWindowTest : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        pad_ = &AttachPad("Fight Test Pad");
        Drain();
        StartGame("Level1", "English");
    }
    // Frames until `seconds` of game time have passed (the window runs on the real clock).
    void Play(double seconds, const std::function<void(const platform::Image&)>& each = {}) {
        const double until = engine::Time::GameTime() + seconds;
        for (int i = 0; i < 2000 && engine::Time::GameTime() < until; ++i) {
            if (each) {
                each(Shot());
            } else {
                Drain(1);
            }
        }
    }
    platform::Image Keep(const std::string& name, const platform::Image& shot) {
        if (const char* dir = std::getenv("IB_TEST_SHOTS")) {
            std::string error;
            platform::SavePng(shot, std::filesystem::path(dir) / (name + ".png"), error);
        }
        return shot;
    }
    static float Health(const char* path) {
        engine::SceneObject* o = engine::World::Get().FindByPath(path);
        return o ? o->GetComponent<character::CharacterHealth>()->Value() : -1.0f;
    }

    VirtualPad* pad_ = nullptr;
};

TEST_F(FightWindowTest, ThePadsTriggerFiresTheLaserWhoseBeamShowsAndHurtsTheGuardAhead) {
    Play(0.5);
    const int calm = LaserPixels(Keep("fight-start", Shot()));
    // Up the yard for three quarters of a second, then let the guard come into view.
    pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    Play(0.75);
    pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Play(1.0);
    const float guard = Health("Robots/Robot 1");
    ASSERT_GT(guard, 0.0f);

    pad_->SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    int most = 0;
    platform::Image brightest;
    Play(1.5, [&](const platform::Image& shot) {
        // Only while the guard stands: once cured, the glow of what it drops is cyan too.
        if (Health("Robots/Robot 1") <= 0.0f) return;
        const int n = LaserPixels(shot);
        if (n > most) {
            most = n;
            brightest = shot;
        }
    });
    pad_->SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    if (most > 0) Keep("fight-beam", brightest);
    // At the test window's size the beam and its glow cover some dozens of pixels.
    EXPECT_GT(most, calm + 25) << "no frame showed the beam (" << calm << " such pixels before firing)";
    EXPECT_LT(Health("Robots/Robot 1"), guard);
    Play(1.0);
    Keep("fight-after", Shot());
}

}  // namespace
}  // namespace platformtest
