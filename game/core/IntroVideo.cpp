/*
 * Starts the clip on wake and watches it each frame until it is time for the next scene. The frame
 * check, a completed seek and the skip button all end in LoadNextScene, where one flag lets the
 * first of them through.
 */
#include "game/core/IntroVideo.h"

#include "engine/content/Reflection.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"

namespace game {

void IntroVideo::Reflect(engine::TypeBuilder<IntroVideo>& t) {
    t.Field("_playerImage", &IntroVideo::_playerImage)
        .Field("_nextSceneName", &IntroVideo::_nextSceneName)
        .Method("SkipVideo", &IntroVideo::SkipVideo);
}

void IntroVideo::OnWake() {
    engine::VideoPlayer* player = Object().GetComponent<engine::VideoPlayer>();
    _videoPlayer.Reset(player);
    if (!player) return;
    // Both listeners are attached before Play, so a start reported during that call is not missed.
    player->started.AddListener(this, &IntroVideo::VideoStarted);
    player->seekCompleted.AddListener(this, &IntroVideo::VideoEnded);
    player->Play();
}

void IntroVideo::OnDestroyed() {
    if (engine::VideoPlayer* player = _videoPlayer.Get()) {
        player->started.RemoveListener(this, &IntroVideo::VideoStarted);
        player->seekCompleted.RemoveListener(this, &IntroVideo::VideoEnded);
    }
}

void IntroVideo::VideoStarted(engine::VideoPlayer& source) {
    engine::Image* image = _playerImage.Get();
    if (!image) return;
    image->color = engine::Color::White();
    if (!image->sprite && source.targetTexture) image->sprite = source.targetTexture;
}

void IntroVideo::VideoEnded(engine::VideoPlayer&) { LoadNextScene(); }

void IntroVideo::SkipVideo() { LoadNextScene(); }

void IntroVideo::OnFrame() {
    engine::VideoPlayer* player = _videoPlayer.Get();
    if (!player) return;
    // Remembers that playback has begun, so the frame check below still runs if the player stops
    // before the handover.
    if (player->IsPlaying()) _videoStartedPlaying = true;
    if (!player->IsPlaying() && !_videoStartedPlaying) return;
    const int64_t frame = player->Frame();
    if (frame < 0) return;  // started, but its first frame is not out yet
    const int64_t frameCount = player->FrameCount();
    // With 100 frames the limit is 95, so frame 96 is the first to pass. With a count of 0 the
    // limit is -5, and frame 0 already passes.
    if (frame > frameCount - FRAMES_LEFT_AT_HANDOVER) LoadNextScene();
}

void IntroVideo::LoadNextScene() {
    if (_nextSceneRequested) return;
    _nextSceneRequested = true;
    engine::Scenes::Load(_nextSceneName);
}

}  // namespace game
