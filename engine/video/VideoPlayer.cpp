/*
 * Runs playback as a small state machine driven by OnFrame. Play, Pause and SetFrame mostly record
 * what is wanted; the next OnFrame moves the frame, shows it and raises the notification. Time is
 * the master while playing and the frame index is derived from it, whereas a seek sets the frame
 * and derives the time. The decoder is optional: if it is absent or fails to open, states, frames
 * and notifications carry on without pictures.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& t) {
    t.Field("clip", &VideoPlayer::clip)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("targetTexture", &VideoPlayer::targetTexture)
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop);
}

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

// At 30 frames per second, a summed time of 0.0999999 gives 2.999997, which the slack lifts to
// frame 3.
int64_t VideoPlayer::FrameAt(double seconds) const {
    // A hair of slack so frame times summed in floats land on the frame they add up to.
    return static_cast<int64_t>(std::floor(seconds * FrameRate() + 1e-4));
}

void VideoPlayer::Play() {
    if (!clip) {
        Log::Warning("VideoPlayer.Play: no clip", IsAttached() ? Object().Path() : "");
        return;
    }
    // A paused player resumes where it was, while a stopped or finished one starts over. A decoder
    // already opened by SetFrame is reused.
    switch (_state) {
        case State::Stopped:
        case State::Finished:
            _state = State::Starting;
            _pauseAfterStart = false;
            if (!_decoder) OpenDecoder();
            break;
        case State::Paused: _state = State::Playing; break;
        case State::Starting: _pauseAfterStart = false; break;
        case State::Playing: break;
    }
}

void VideoPlayer::Pause() {
    if (_state == State::Playing) _state = State::Paused;
    // The start still happens, with frame 0 shown and started raised, but the player goes to
    // Paused instead of Playing. A Play before that update cancels the request.
    if (_state == State::Starting) _pauseAfterStart = true;
}

void VideoPlayer::Stop() {
    _state = State::Stopped;
    _frame = -1;
    _shownFrame = -1;
    _pendingSeek = -1;
    _time = 0.0;
    _pauseAfterStart = false;
    // Dropping the decoder makes the next Play or SetFrame open the file afresh.
    _decoder.reset();
}

void VideoPlayer::SetFrame(int64_t frame) {
    if (!clip) return;
    if (frame < 0) frame = 0;
    // With 150 frames, a request for 200 becomes 149. An unknown count sets no upper limit.
    if (clip->FrameCount() > 0 && frame >= clip->FrameCount()) frame = clip->FrameCount() - 1;
    _pendingSeek = frame;
    if (!_decoder) OpenDecoder();
}

void VideoPlayer::SetTime(double seconds) {
    if (clip) SetFrame(FrameAt(seconds > 0.0 ? seconds : 0.0));
}

void VideoPlayer::OpenDecoder() {
    if (!clip || !VideoDecoders::Installed()) return;
    std::filesystem::path file;
    std::string error;
    if (!Assets::Resolve(clip->File(), file, error)) {
        Log::Warning("video \"" + clip->File() + "\": " + error, IsAttached() ? Object().Path() : "");
        return;
    }
    std::unique_ptr<VideoDecoder> decoder = VideoDecoders::Create();
    VideoInfo info = clip->Info();
    if (!decoder || !decoder->Open(file.string(), info)) {
        Log::Warning("video \"" + clip->File() + "\" cannot be opened; counting frames without pictures",
                     IsAttached() ? Object().Path() : "");
        return;
    }
    // The clip is shared, so its other holders see the decoder's values too.
    clip->SetInfo(info);
    _decoder = std::move(decoder);
    _decodeWarned = false;
}

void VideoPlayer::ShowFrame() {
    // A frame already shown is not decoded again, so a 30 fps clip updated 60 times a second
    // decodes each picture once.
    if (!_decoder || !clip || _frame < 0 || _frame == _shownFrame) return;
    const int w = clip->Width(), h = clip->Height();
    if (w <= 0 || h <= 0) return;
    _pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    // The decoder may resize the buffer, so its size is checked again before it goes to the
    // texture. After a failure _shownFrame stays as it was, so the next update tries again, but
    // the warning is logged once per opened decoder.
    if (!_decoder->DecodeFrame(_frame, _pixels) || _pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4u) {
        if (!_decodeWarned) Log::Warning("video \"" + clip->File() + "\": frame " + std::to_string(_frame) + " did not decode", Object().Path());
        _decodeWarned = true;
        return;
    }
    _shownFrame = _frame;
    if (!targetTexture) {
        targetTexture = Texture::FromPixels(w, h, std::move(_pixels));
    } else {
        targetTexture->SetPixels(w, h, std::move(_pixels));
    }
    // A moved-from vector has unspecified contents; clearing gives the next resize a known start.
    _pixels.clear();
}

void VideoPlayer::OnFirstFrame() {
    if (playOnAwake && clip && _state == State::Stopped) Play();
}

void VideoPlayer::OnFrame() {
    if (!clip) return;
    // Listeners may call back into the player: each step re-reads the state after raising.
    if (_state == State::Starting) {
        // The new state is set before started is raised, so a Stop or Pause from a listener is not
        // overwritten.
        _state = _pauseAfterStart ? State::Paused : State::Playing;
        _pauseAfterStart = false;
        _frame = 0;
        _time = 0.0;
        ShowFrame();
        started.Raise(*this);
        // A seek requested before the start, or by a started listener, is completed in this same
        // update.
        if (_pendingSeek < 0) return;
    }
    if (_pendingSeek >= 0) {
        _frame = _pendingSeek;
        _pendingSeek = -1;
        _time = static_cast<double>(_frame) / FrameRate();
        if (_state == State::Stopped || _state == State::Finished) _state = State::Paused;
        ShowFrame();
        seekCompleted.Raise(*this);
        return;
    }
    if (_state != State::Playing) return;
    _time += engine::Time::UnscaledDeltaTime();
    const int64_t count = clip->FrameCount();
    // For 150 frames at 30 fps the length is 5 s. At 5.02 s FrameAt gives 150: a looping player
    // keeps the 0.02 s left over and shows frame 0, others stay at 5 s on frame 149.
    if (count > 0 && FrameAt(_time) >= count) {
        const double length = clip->Length();
        if (isLooping) {
            _time = std::fmod(_time, length);
            _frame = FrameAt(_time);
        } else {
            _time = length;
            _frame = count - 1;
            _state = State::Finished;
        }
        ShowFrame();
        loopPointReached.Raise(*this);
        return;
    }
    _frame = FrameAt(_time);
    ShowFrame();
}

}  // namespace engine
