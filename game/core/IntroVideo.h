#pragma once
// Plays the intro clip of a start-up screen and then loads the scene named to follow it.
//
// It takes the video player on its own object when it wakes and starts it. The image that shows
// the clip keeps the colour the designer gave it (black, so nothing flashes before the first
// frame) until the player reports that playback started; then it turns opaque white, so the
// clip shows untinted from its first frame on. The image is given the player's texture then if
// it has none of its own.
//
// The next scene is asked for on the fourth-last frame (frames counted from 0), before the player
// reaches its end and stops on a frozen picture; also when a seek completes, and by SkipVideo (a
// skip button). A clip whose frame count is unknown (0) moves on as soon as it plays. The scene is
// asked for once: a name that the build list does not know is reported once, not every frame.
#include <string>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Image;
class VideoPlayer;
}  // namespace engine

namespace game {

class IntroVideo : public engine::Behaviour {
public:
    // How many frames before the end the next scene is asked for: f > n - 5.
    static constexpr int64_t FRAMES_LEFT_AT_HANDOVER = 5;

    static void Reflect(engine::TypeBuilder<IntroVideo>& t);

    void SkipVideo();
    void VideoStarted(engine::VideoPlayer& source);
    void VideoEnded(engine::VideoPlayer& source);

    bool VideoStartedPlaying() const { return _videoStartedPlaying; }
    bool NextSceneRequested() const { return _nextSceneRequested; }

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void LoadNextScene();

    engine::Ref<engine::VideoPlayer> _videoPlayer;
    engine::Ref<engine::Image> _playerImage;
    std::string _nextSceneName;
    bool _videoStartedPlaying = false;
    bool _nextSceneRequested = false;
};

}  // namespace game
