#pragma once
// A small fight for the gameplay tests: the game's types, content written on the spot (sounds
// are short generated clips), characters made from template text, and lookups of the sounds the
// character package is playing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/math/Quaternion.h"
#include "game/GameFixture.h"

namespace gametest {

class FightTest : public GameTest {
protected:
    // A WAV of `seconds` of silence, 8 kHz mono: enough for lengths and one-shots.
    void WriteClip(const std::string& path, double seconds) {
        const uint32_t rate = 8000;
        const uint32_t samples = static_cast<uint32_t>(seconds * rate + 0.5);
        std::string wav = "RIFF";
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
        auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
        u32(36 + samples * 2);
        wav += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        wav += "data";
        u32(samples * 2);
        wav.append(samples * 2, '\0');
        content_.Write(path, wav);
    }

    // Builds the object that `json` ({"root": ...}) describes, with its fields set the way content
    // sets them, at a pose.
    engine::SceneObject* Spawn(const std::string& json, const engine::Vector3& position = {},
                               const engine::Quaternion& rotation = engine::Quaternion::Identity()) {
        auto made = engine::Template::FromText(json, "test template " + std::to_string(++spawned_));
        EXPECT_NE(made, nullptr);
        templates_.push_back(made);
        return made ? engine::Instantiate(*made, position, rotation) : nullptr;
    }

    // The sources now playing `clipName` (the clip's file stem) anywhere in the world.
    static std::vector<engine::AudioSource*> Playing(const std::string& clipName) {
        std::vector<engine::AudioSource*> out;
        for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>(true))
            if (source->clip && source->clip->Name() == clipName && source->IsPlaying()) out.push_back(source);
        return out;
    }

private:
    std::vector<std::shared_ptr<engine::Template>> templates_;
    int spawned_ = 0;
};

}  // namespace gametest
