#pragma once
// Turns the display rows' entries into window requests: the resolution row's entry names a size
// of _resolutions, the screen-mode row's entry a ScreenMode (windowed, full screen, exclusive full
// screen) and the vertical-sync row's entry a VSyncMode (on, off). The window follows before the
// next frame. An entry outside its list asks for nothing and says so.
//
// The rows' option texts are content beside this list: keep them in step (a content test does).
#include <vector>

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
template <class R>
class RecordBuilder;
}  // namespace engine

namespace game {

struct ScreenResolution {
    static void Reflect(engine::RecordBuilder<ScreenResolution>& r);
    int width = 1280;
    int height = 720;
};

class GraphicsManager : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<GraphicsManager>& t);
    static GraphicsManager* Instance();

    void SetResolution(int resolution);
    void SetScreenMode(int mode);
    void SetvSync(int value);

    const std::vector<ScreenResolution>& Resolutions() const { return _resolutions; }

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    std::vector<ScreenResolution> _resolutions{{1280, 720}};
};

}  // namespace game
