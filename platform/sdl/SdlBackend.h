#pragma once
// The window backend: an SDL2 window with a GLES 3.0 context, real time from the performance
// counter, device input, the sound card, and the renderer. Engine::Run drives it like the headless
// backend.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/input/Platform.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/WindowModes.h"

struct SDL_Window;

namespace platform {

class AudioOutput;
class Renderer;
class SdlInput;

// The engine's name for what SDL_GetPlatform() says ("Linux", "Windows", "Android", ...); none for
// a platform the engine has no name for.
std::optional<engine::RuntimePlatform> PlatformFromSdlName(std::string_view sdlName);

struct WindowOptions {
    std::string title = "Ironbloom";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool audio = true;
    bool hidden = false;          // tests: no window on the desktop
    bool touchEmulation = false;  // the mouse acts as a finger
    bool gameClockAudio = false;  // recording or replaying a session: see AudioOutput::SetFollowGameClock
    // Whether the game's size and vertical-sync requests (the options screen) reach the window:
    // off when the command line fixed the size, or frame times are being measured.
    bool followResolution = true;
    bool followVsync = true;
};

class SdlBackend : public engine::Backend {
public:
    // The exit status of a run that could not get a window with GLES 3.0.
    static constexpr int EXIT_NO_GRAPHICS = 3;
    // Longest step handed to the game: a stall (window drag, debugger) is not one giant leap.
    static constexpr double MAX_FRAME_SECONDS = 0.25;

    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False, with a reason, when there is no window or no GLES 3.0 context to be had.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();

    // Off while a recorded session replays: device events and the window's shortcuts no longer
    // reach the game, nor does the window's size (the replay sets the recorded one); closing the
    // window still ends the run.
    void SetLiveInput(bool live);

    double NextFrameSeconds() override;
    void PollInput() override;
    void Present() override;
    bool QuitRequested() const override;

    // The frame presented next is kept for CapturedFrame() (read back before the swap).
    void CaptureNextFrame() { _captureNext = true; }
    const Image& CapturedFrame() const { return _captured; }
    // Once `seconds` of play have passed, saves that frame to `file` and ends the run. The clock is
    // the unscaled one: a won level or a pause stops game time, and their screens are shot too.
    void ScreenshotAt(std::filesystem::path file, double seconds);
    // Forgets a quit asked for by a timed shot or the window, so the same window plays on.
    void ClearQuit() { _quit = false; }
    bool ScreenshotTaken() const { return _screenshotTaken; }
    // Empty unless the last save failed.
    const std::string& ScreenshotError() const { return _screenshotError; }

    // Milliseconds between the ends of `frames` frames that only clear the window and swap: the
    // floor under any frame on this machine's GL, printed beside a measured scene's figure.
    std::vector<double> MeasureEmptyFrames(int frames);

    SDL_Window* Window() const { return _window; }
    // The drawable size in pixels, as last reported to the engine.
    int Width() const { return _width; }
    int Height() const { return _height; }
    Renderer& GetRenderer() { return *_renderer; }
    SdlInput& Input() { return *_input; }

private:
    // Saves the next presented frame as a PNG (F12 does this into the data directory).
    void RequestScreenshot(std::filesystem::path file);
    void UpdateSize();
    void SaveScreenshot(const std::filesystem::path& file);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL_GLContext
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<SdlInput> _input;
    std::unique_ptr<AudioOutput> _audio;
    int _width = 1, _height = 1;
    WindowModes _modes;
    bool _quit = false;
    bool _liveInput = true;
    uint64_t _lastCounter = 0;
    bool _captureNext = false;
    Image _captured;
    std::vector<std::filesystem::path> _pendingShots;
    std::filesystem::path _timedShot;
    double _timedShotAt = -1;
    bool _screenshotTaken = false;
    std::string _screenshotError;
};

}  // namespace platform
