#pragma once
// Plays a video clip into a texture.
//
// Timing: playback advances on the unscaled frame time (real seconds, clamped like every frame
// time), so pausing the game with the time scale does not freeze a cut-scene video. The frame
// shown is floor(time * frame rate). Without a decoder (headless) only the frame index moves;
// with one (see VideoDecoder.h) each new frame is decoded into targetTexture, which is created
// at the video's size when none is set.
//
// Sequence:
//   Play() from stopped: on the player's next frame update Frame() becomes 0 and `started` is
//     raised; time runs from the update after that.
//   SetFrame(n): on the next update the player is at frame n and `seekCompleted` is raised
//     (time does not advance in that update). From stopped or finished it ends up paused there.
//   The end (frame count reached): looping players wrap to the start, others stop on the last
//     frame (IsPlaying() false, Frame() the last); `loopPointReached` is raised either way.
//     Play() after a finish starts over.
//   Stop(): back to frame -1 and time 0. A clip with an unknown frame count (0) plays until
//     stopped.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/Texture.h"
#include "engine/core/Callbacks.h"
#include "engine/scene/Behaviour.h"
#include "engine/video/VideoClip.h"

namespace engine {

template <class T>
class TypeBuilder;
class VideoDecoder;

class VideoPlayer : public Behaviour {
public:
    static void Reflect(TypeBuilder<VideoPlayer>& t);
    VideoPlayer();
    ~VideoPlayer() override;

    std::shared_ptr<VideoClip> clip;
    bool playOnAwake = true;  // starts on the player's first frame
    bool isLooping = false;
    std::shared_ptr<Texture> targetTexture;

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return _state == State::Playing || _state == State::Starting; }
    bool IsPaused() const { return _state == State::Paused; }

    // -1 until playback has started (and after Stop).
    int64_t Frame() const { return _frame; }
    int64_t FrameCount() const { return clip ? clip->FrameCount() : 0; }
    double FrameRate() const { return clip ? clip->FrameRate() : 0.0; }
    // Seconds into the clip.
    double Time() const { return _time; }
    // Clamped to the clip's frames; completes on the next frame update (seekCompleted).
    void SetFrame(int64_t frame);
    void SetTime(double seconds);

    Notification<VideoPlayer&> started;
    Notification<VideoPlayer&> seekCompleted;
    Notification<VideoPlayer&> loopPointReached;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    enum class State { Stopped, Starting, Playing, Paused, Finished };

    void OpenDecoder();
    void ShowFrame();
    int64_t FrameAt(double seconds) const;

    State _state = State::Stopped;
    int64_t _frame = -1;
    int64_t _pendingSeek = -1;
    int64_t _shownFrame = -1;
    double _time = 0.0;
    bool _pauseAfterStart = false;
    std::unique_ptr<VideoDecoder> _decoder;
    std::vector<uint8_t> _pixels;
    bool _decodeWarned = false;
};

}  // namespace engine
