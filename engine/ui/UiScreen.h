#pragma once
// The size of the screen the UI lays out on, in pixels. Headless runs keep the default 1280x720;
// the window backend sets the real size on start and on every resize.

namespace engine {

class UiScreen {
public:
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    static int Width();
    static int Height();
    // Ignores (with a warning) a size that is not positive in both directions.
    static void SetSize(int width, int height);
};

}  // namespace engine
