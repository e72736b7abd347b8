/*
 * Carries the game's frames, time, input and sound through one SDL window. Open builds things in
 * dependency order: video driver, window, GL context, then renderer, input and audio; Close takes
 * them down so that GL objects die before their context. Each frame, PollInput drains SDL's event
 * queue into SdlInput and the engine, and Present renders, reads back any wanted screenshot, and
 * swaps. Screenshots are only queued when asked for and are written during Present. PollInput
 * needs a successful Open first, since it uses the input object unchecked, while Present does
 * nothing without a window.
 */
#include "platform/sdl/SdlBackend.h"

#include <SDL2/SDL.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "engine/ui/UiScreen.h"
#include "engine/video/VideoDecoder.h"
#include "platform/sdl/AudioOutput.h"
#ifdef IB_HAVE_FFMPEG
#include "platform/sdl/FfmpegVideoDecoder.h"
#endif
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlInput.h"

namespace platform {

// The match is exact and case-sensitive. For a name not listed the result is empty, and Open then
// leaves the engine's current platform as it was.
std::optional<engine::RuntimePlatform> PlatformFromSdlName(std::string_view name) {
    using P = engine::RuntimePlatform;
    if (name == "Linux") return P::LinuxPlayer;
    if (name == "Windows") return P::WindowsPlayer;
    if (name == "Mac OS X" || name == "macOS") return P::OSXPlayer;
    if (name == "iOS") return P::IPhonePlayer;
    if (name == "Android") return P::Android;
    if (name == "Emscripten") return P::WebGL;
    return std::nullopt;
}

namespace {

// A variable that is set but empty counts as unset, so callers need only test for null. The
// returned text belongs to the environment; don't free or keep it.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// On a Linux desktop SDL tries every video driver it has, the off-screen one last, which
// always works: with no display server the game would run unseen and look hung. Unless the
// player chose a driver (SDL_VIDEODRIVER), we ask only for the display servers the session
// names, and none named is an error. Other systems have one way to a screen and are left be.
bool ChooseVideoDrivers(std::string& error) {
#if defined(__linux__) && !defined(__ANDROID__)
    if (NonEmptyEnv("SDL_VIDEODRIVER")) return true;
    std::string drivers;
    // With both variables set the hint becomes "x11,wayland"; with one set it names that driver
    // alone. This has to run before SDL_Init, which is where the video driver gets picked.
    if (NonEmptyEnv("DISPLAY")) drivers = "x11";
    if (NonEmptyEnv("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) {
        error = "no window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless to play without one";
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
#else
    (void)error;
#endif
    return true;
}

// The drivers that draw nowhere a player can see, used only when asked for by name.
bool DrawsNowhere(const char* driver) { return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0); }

}  // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { Close(); }

bool SdlBackend::Open(const WindowOptions& options, std::string& error) {
    // A second call while the window is open succeeds at once and ignores the new options; call
    // Close first to change them.
    if (_window) return true;
    // Touches are fingers only, and the mouse is the mouse: each reaches the game once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!ChooseVideoDrivers(error)) return false;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no window: ") + SDL_GetError();
        // When the player chose no driver, the message also names the displays that were tried,
        // for example "DISPLAY=:0 or WAYLAND_DISPLAY=wayland-0", because a stale variable looks
        // just like a missing server. With SDL_VIDEODRIVER set those variables need not matter, so
        // they are left out.
        if (!NonEmptyEnv("SDL_VIDEODRIVER")) {
            std::string named;
            for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
                if (const char* value = NonEmptyEnv(var)) named += std::string(named.empty() ? "" : " or ") + var + "=" + value;
            }
            if (!named.empty()) error += " (is a display server running at " + named + "?)";
        }
        SDL_Quit();
        return false;
    }
    // Catches systems where ChooseVideoDrivers set no hint and SDL fell through to an unseen
    // driver. The driver's name goes into the message before SDL_Quit, after which there is no
    // current driver to ask.
    if (DrawsNowhere(SDL_GetCurrentVideoDriver()) && !NonEmptyEnv("SDL_VIDEODRIVER")) {
        error = std::string("no window: SDL found no display, only its ") + SDL_GetCurrentVideoDriver() + " driver; run with --headless to play without one";
        SDL_Quit();
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (engine::Screen::FullScreen()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, options.width),
                               std::max(1, options.height), flags);
    // SDL_Quit is called here directly because Close does so only when there is a window. Later
    // failures have one and go through Close.
    if (!_window) {
        error = std::string("no window: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);  // some drivers offer only 16-bit depth
        _context = SDL_GL_CreateContext(_window);
    }
    if (!_context) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    engine::Log::Info(std::string("graphics: ") + (version ? version : "?") + " on " +
                          (reinterpret_cast<const char*>(glGetString(GL_RENDERER)) ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : "?"),
                      "Window");
    ApplySwapInterval(options.vsync ? engine::VSyncMode::On : engine::VSyncMode::Off);
    _modes.Opened(_window, engine::Screen::FullScreen(), options.vsync, options.followResolution, options.followVsync);

    _renderer = std::make_unique<Renderer>();
    if (!_renderer->Init(error)) {
        error = "renderer: " + error;
        Close();
        return false;
    }
    _input = std::make_unique<SdlInput>();
    _input->SetWindow(_window);
    _input->SetTouchEmulation(options.touchEmulation);
    // Passes on a SetLiveInput call made before Open, when there was no input object yet to tell.
    _input->SetLive(_liveInput);
    SdlInput::LoadControllerMappings(engine::DataDir() / "gamecontrollerdb.txt");

    // The object is made even when sound is off or the device fails to open, because Present calls
    // Pump on it without a null check. Missing sound is only a warning, unlike a missing window or
    // context.
    _audio = std::make_unique<AudioOutput>();
    _audio->SetFollowGameClock(options.gameClockAudio);
    if (options.audio) {
        std::string audioError;
        if (!_audio->Open(audioError)) engine::Log::Warning(audioError + "; the game runs silent", "Audio");
    }
#ifdef IB_HAVE_FFMPEG
    FfmpegVideoDecoder::InstallForPlayers();
#endif
    if (auto platform = PlatformFromSdlName(SDL_GetPlatform())) engine::Platform::OverrideCurrent(*platform);
    // Must follow the creation of _input, which UpdateSize uses unchecked.
    UpdateSize();
    // Zero marks "no frame yet", so the time spent loading before the first frame is not counted
    // as play.
    _lastCounter = 0;
    _quit = false;
    return true;
}

// Can be called repeatedly and after a half-finished Open, since each part is checked before it is
// released. The window test on the first line keeps a backend that never opened from touching the
// engine's video decoders when it is destroyed.
void SdlBackend::Close() {
    if (_window) engine::VideoDecoders::Install({});
    if (_audio) _audio->Close();
    _audio.reset();
    if (_input) _input->CloseControllers();
    _input.reset();
    if (_context && _window) SDL_GL_MakeCurrent(_window, _context);
    _renderer.reset();  // GL objects go while their context is current
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    _context = nullptr;
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_Quit();
    }
}

// Reads the size in pixels and in window units, which differ on high-density displays: a 1280-wide
// window with a 2560-pixel drawable hands SetScreen a scale of 2. Sizes are kept at 1 or more, so
// a collapsed window never gives a zero width or height. During a replay _width and _height still
// follow the real window, and only the engine's own screen size is left alone.
void SdlBackend::UpdateSize() {
    int w = 1, h = 1, pw = 1;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    SDL_GetWindowSize(_window, &pw, nullptr);
    _width = std::max(1, w);
    _height = std::max(1, h);
    if (_liveInput) {
        engine::Screen::SetSize(_width, _height);
        engine::UiScreen::SetSize(_width, _height);
    }
    _input->SetScreen(_width, _height, pw > 0 ? static_cast<float>(_width) / static_cast<float>(pw) : 1.0f);
}

// The first call after Open has nothing to measure from and returns 1/60 s. Later ones return the
// time since the previous call, so call it once per frame; a 2 s stall comes back as 0.25.
double SdlBackend::NextFrameSeconds() {
    const uint64_t now = SDL_GetPerformanceCounter();
    double seconds = 1.0 / 60.0;
    if (_lastCounter != 0) seconds = static_cast<double>(now - _lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    return std::clamp(seconds, 0.0, MAX_FRAME_SECONDS);
}

void SdlBackend::SetLiveInput(bool live) {
    _liveInput = live;
    if (_input) _input->SetLive(live);
}

void SdlBackend::PollInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // In a replay the `continue` keeps events from both the shortcuts and SdlInput::Handle,
        // leaving just quit and resize.
        if (!_liveInput) {
            if (e.type == SDL_QUIT) _quit = true;
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) UpdateSize();
            continue;
        }
        switch (e.type) {
            case SDL_QUIT: _quit = true; break;
            case SDL_APP_LOWMEMORY: engine::Platform::LowMemory().Raise(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSize();
                break;
            case SDL_KEYDOWN:
                // Key repeats are skipped, or holding F11 would flip full screen over and over.
                // The event still goes on to SdlInput::Handle below, shortcut or not.
                if (!e.key.repeat) {
                    const SDL_Scancode sc = e.key.keysym.scancode;
                    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                    if (sc == SDL_SCANCODE_F11 || (alt && sc == SDL_SCANCODE_RETURN)) engine::Screen::SetFullScreen(!engine::Screen::FullScreen());
                    if (sc == SDL_SCANCODE_F12) RequestScreenshot(NextScreenshotPath(engine::DataDir()));
                }
                break;
            default: break;
        }
        _input->Handle(e);
    }
    // Runs once the queue is empty, so a full-screen toggle from this batch of events is already
    // recorded in engine::Screen. The size is read again when the window was changed.
    if (_modes.Apply(_window)) UpdateSize();
    _input->Update();
    engine::InputDevices::BeginFrame();
}

// Two sources end the run: this window's own flag and the engine's request. ClearQuit resets only
// the first.
bool SdlBackend::QuitRequested() const { return _quit || engine::Platform::QuitRequested(); }

void SdlBackend::RequestScreenshot(std::filesystem::path file) { _pendingShots.push_back(std::move(file)); }

// Setting a new shot also clears the taken flag, so one window can serve several timed shots in
// turn. A negative time never fires, which is how the field starts out.
void SdlBackend::ScreenshotAt(std::filesystem::path file, double seconds) {
    _timedShot = std::move(file);
    _timedShotAt = seconds;
    _screenshotTaken = false;
}

// Writes the frame Present has just captured, so several files queued for one frame share a single
// readback. The outcome goes to the log and _screenshotError; a later success clears an earlier
// error.
void SdlBackend::SaveScreenshot(const std::filesystem::path& file) {
    if (_captured.Empty()) _captured = ReadFramebuffer(_width, _height);
    std::string error;
    if (SavePng(_captured, file, error)) {
        _screenshotError.clear();
        engine::Log::Info("screenshot saved to " + file.string(), "Window");
    } else {
        _screenshotError = error;
        engine::Log::Error("screenshot: " + error, "Window");
    }
}

// Each sample runs from one swap's return to the next, so it includes any wait for vertical sync.
// At 1,000,000 ticks a second, 16,700 ticks give 16.7 ms. Without a window, or for a count of zero
// or less, the list is empty.
std::vector<double> SdlBackend::MeasureEmptyFrames(int frames) {
    std::vector<double> ms;
    if (!_window || frames <= 0) return ms;
    ms.reserve(static_cast<size_t>(frames));
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    for (int i = 0; i < frames; ++i) {
        glViewport(0, 0, _width, _height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(_window);
        const uint64_t now = SDL_GetPerformanceCounter();
        ms.push_back(static_cast<double>(now - last) * 1000.0 / ticks);
        last = now;
    }
    return ms;
}

void SdlBackend::Present() {
    if (!_window) return;
    CursorOverlay cursor;
    cursor.show = _input->PointerPosition(cursor.x, cursor.y);
    _renderer->Render(_width, _height, cursor);

    // True on the first frame at or after the requested time, and only once per ScreenshotAt call.
    const bool timed = _timedShotAt >= 0 && !_screenshotTaken && engine::Time::UnscaledTime() >= _timedShotAt;
    if (_captureNext || timed || !_pendingShots.empty()) {
        // The readback has to come before the swap, because the back buffer's contents are
        // undefined afterwards.
        _captured = ReadFramebuffer(_width, _height);
        _captureNext = false;
        for (const auto& file : _pendingShots) SaveScreenshot(file);
        _pendingShots.clear();
        if (timed) {
            SaveScreenshot(_timedShot);
            // Set even if the save failed, so the run ends rather than trying again every frame;
            // ScreenshotError tells the two cases apart.
            _screenshotTaken = true;
            _quit = true;
        }
    }
    // Done ahead of the swap, which may block until the next vertical sync.
    _audio->Pump();
    SDL_GL_SwapWindow(_window);
}

}  // namespace platform
