/*
 * Gives the UI tests a canvas, helpers that put widgets on it, and records of what the widgets
 * did. Clicks collect in clicks_, selection and cancel hooks in the shared testsupport event list.
 * A test builds its widgets, registers the buttons it cares about with CountClicks, drives
 * UiSystem and compares the lists.
 */
#pragma once
// Builds small UIs in code: widgets anchored at the screen's top-left, so positions are pixels.
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "support/EngineFixture.h"

namespace uitest {

using namespace engine;

// A button that writes its selection hooks into the shared event list.
class RecordingButton : public Button {
public:
    std::string label = "button";
    void OnSelected() override {
        Button::OnSelected();
        testsupport::Events().push_back(label + ".selected");
    }
    void OnDeselected() override {
        Button::OnDeselected();
        testsupport::Events().push_back(label + ".deselected");
    }
    void OnCancel() override { testsupport::Events().push_back(label + ".cancel"); }
};

class UiTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterUiTypes();
        // Has to exist before the first Widget call, which falls back to it when no parent is
        // given.
        canvas_ = SceneObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
    }

    SceneObject* Widget(const std::string& name, Vector2 pos, Vector2 size, SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent ? parent : canvas_);
        // Position counts from the parent's top-left corner, so {10, 10} under a parent at {100,
        // 100} lands at 110, 110 on an unscaled canvas.
        o->AddComponent<RectLayout>()->SetFixed({0, 0}, pos, size);
        return o;
    }

    template <class T = RecordingButton>
    T* MakeButton(const std::string& name, Vector2 pos, Vector2 size = {100, 40}, SceneObject* parent = nullptr) {
        SceneObject* o = Widget(name, pos, size, parent);
        // The Image is what the pointer hits; the button has no other graphic.
        o->AddComponent<Image>();
        T* b = o->AddComponent<T>();
        // Other button types have no need of a label field, as this line is compiled for
        // RecordingButton only.
        if constexpr (std::is_same_v<T, RecordingButton>) b->label = name;
        return b;
    }

    // Each click of `b` adds its name to clicks_.
    void CountClicks(Button* b) {
        b->onClick.AddListener(Callback<>::Keyed(b, [this, b] { clicks_.push_back(b->Name()); }));
    }

    void Click(float x, float y) {
        // Press and release share one point, so both reach the same widget; the press also moves
        // the selection.
        UiSystem::Get().PointerDown(x, y);
        UiSystem::Get().PointerUp(x, y);
    }

    SceneObject* canvas_ = nullptr;
    std::vector<std::string> clicks_;
};

using Strings = std::vector<std::string>;

}  // namespace uitest
