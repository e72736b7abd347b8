#pragma once
// An on/off switch: flipped by a click or submit while interactable. onValueChanged runs only when
// the value really changes; the optional graphic (a check mark) is enabled while on.
#include "engine/core/Callbacks.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    static void Reflect(TypeBuilder<Toggle>& t);

    Callbacks<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEvent& e) override;
    void OnSubmit() override;

protected:
    void OnEnabled() override;

private:
    void Set(bool on, bool notify);
    void RefreshGraphic();

    bool _isOn = false;
};

}  // namespace engine
