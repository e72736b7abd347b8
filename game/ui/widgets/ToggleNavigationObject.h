#pragma once
// A button that lights a set of highlight objects when clicked and tells its tab group which
// index is current now, which un-highlights the group's other tabs.
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/ui/Button.h"

namespace game {

class ToggleGroupHandler;

class ToggleNavigationObject : public engine::Button {
public:
    static void Reflect(engine::TypeBuilder<ToggleNavigationObject>& t);

    void SetSelectableIndex(int index) { _selectionIndex = index; }
    void Initialize() {}
    void UnSelect();
    virtual void SetHighlighted(bool highlight);

    bool GetIsHighlighted() const { return _isHighlighted; }

protected:
    void OnWake() override;

private:
    void OnClicked();

    engine::Ref<ToggleGroupHandler> groupHandler;
    bool _isHighlighted = false;
    int _selectionIndex = 0;
    std::vector<engine::Ref<engine::SceneObject>> highlightObjects;
};

}  // namespace game
