#pragma once
// What the engine needs from the machine it runs on: a clock, input, and somewhere to present.
// The headless backend steps a simulated clock at a fixed frame time, takes scripted input and
// lets each background load finish reading before the next frame (see HeadlessBackend.cpp); the
// window backend (platform/) talks to real devices.
namespace engine {

class Backend {
public:
    virtual ~Backend() = default;
    // Seconds since the previous frame (the first frame: one frame time).
    virtual double NextFrameSeconds() = 0;
    // Feeds this frame's device events into the engine's input state.
    virtual void PollInput() = 0;
    // Shows the frame (nothing to do headless).
    virtual void Present() {}
    virtual bool QuitRequested() const { return false; }
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(double frameSeconds = 1.0 / 60.0) : _frameSeconds(frameSeconds) {}
    double NextFrameSeconds() override { return _frameSeconds; }
    void PollInput() override;
    void SetFrameSeconds(double seconds) { _frameSeconds = seconds; }
    double FrameSeconds() const { return _frameSeconds; }

private:
    double _frameSeconds;
};

}  // namespace engine
