#pragma once
// Doors that open while a body stands in their trigger volume and close when it leaves, played by
// animation. Each plays the sound of the audio source on its own object as it moves.
//
//   Door_01        two wings on clip players: forwards on entry, backwards from the end on exit
//   Door_02        the same with one wing
//   Animation_door an animator with the bool "Open", and a sound for opening and one for closing
//
// The clip-player doors answer only to bodies tagged "GameController" (exactly; the town's
// walking character), the animator door to bodies tagged "Player", or to every body with
// skipCheckForTag.
#include <memory>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Animator;
class AudioClip;
class ClipPlayer;
class Collider;
}  // namespace engine

namespace game {

class Door_01 : public engine::Behaviour {
public:
    static constexpr const char* OPENER_TAG = "GameController";
    static void Reflect(engine::TypeBuilder<Door_01>& t);

    void OnBodyEnter(engine::Collider& other) override;
    void OnBodyExit(engine::Collider& other) override;

private:
    engine::Ref<engine::ClipPlayer> WingLeft;
    engine::Ref<engine::ClipPlayer> WingRight;
};

class Door_02 : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<Door_02>& t);

    void OnBodyEnter(engine::Collider& other) override;
    void OnBodyExit(engine::Collider& other) override;

private:
    engine::Ref<engine::ClipPlayer> Wing;
};

class Animation_door : public engine::Behaviour {
public:
    static constexpr const char* OPENER_TAG = "Player";
    static constexpr const char* OPEN_PARAMETER = "Open";
    static void Reflect(engine::TypeBuilder<Animation_door>& t);

    void OnBodyEnter(engine::Collider& other) override;
    void OnBodyExit(engine::Collider& other) override;

protected:
    void OnFirstFrame() override;

private:
    bool Qualifies(const engine::Collider& other) const;
    void Move(bool open);

    engine::Ref<engine::Animator> anim;
    std::shared_ptr<engine::AudioClip> doorOpenClip;
    std::shared_ptr<engine::AudioClip> doorCloseClip;
    bool skipCheckForTag = false;
};

}  // namespace game
