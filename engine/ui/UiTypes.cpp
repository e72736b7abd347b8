/*
 * Fills the reflection registry with the UI enums and components. The enums get their text names
 * first, through RegisterEnum, and the component classes are then added to the one shared
 * TypeRegistry. A static flag makes a repeated call return before it touches either.
 */
#include "engine/ui/UiTypes.h"

#include "engine/content/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registering starts, so a nested call would also return at once instead of
    // adding everything twice.
    done = true;

    // The overlay mode is the sole value named here, so no other text maps to a render mode.
    RegisterEnum<CanvasRenderMode>({{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay}});
    RegisterEnum<NavigationMode>({{"Automatic", NavigationMode::Automatic},
                                  {"Horizontal", NavigationMode::Horizontal},
                                  {"Vertical", NavigationMode::Vertical},
                                  {"Explicit", NavigationMode::Explicit},
                                  {"None", NavigationMode::None}});
    RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                              {"UpperCenter", TextAnchor::UpperCenter},
                              {"UpperRight", TextAnchor::UpperRight},
                              {"MiddleLeft", TextAnchor::MiddleLeft},
                              {"MiddleCenter", TextAnchor::MiddleCenter},
                              {"MiddleRight", TextAnchor::MiddleRight},
                              {"LowerLeft", TextAnchor::LowerLeft},
                              {"LowerCenter", TextAnchor::LowerCenter},
                              {"LowerRight", TextAnchor::LowerRight}});

    // The strings are the names content uses for these components. Renaming a C++ class is
    // harmless as long as its string stays the same.
    TypeRegistry& r = TypeRegistry::Get();
    r.Register<RectLayout>("RectLayout");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<Selectable>("Selectable");
    r.Register<Button>("Button");
    r.Register<Toggle>("Toggle");
    r.Register<Slider>("Slider");
    r.Register<ScrollRect>("ScrollRect");
}

}  // namespace engine
