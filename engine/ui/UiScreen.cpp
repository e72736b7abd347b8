/*
 * Keeps one process-wide screen size, which SetSize replaces as a pair or leaves wholly untouched
 * when either side is zero or negative.
 */
#include "engine/ui/UiScreen.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
int g_width = UiScreen::DEFAULT_WIDTH;
int g_height = UiScreen::DEFAULT_HEIGHT;
}  // namespace

int UiScreen::Width() { return g_width; }
int UiScreen::Height() { return g_height; }

void UiScreen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("ignoring screen size " + std::to_string(width) + "x" + std::to_string(height), "UI");
        return;
    }
    g_width = width;
    g_height = height;
}

}  // namespace engine
