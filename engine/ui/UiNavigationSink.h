#pragma once
// Where directional menu input goes; the input-mapping layer feeds one of these (UiSystem is one).
// Directions follow NavigationEvent: dy +1 is up.

namespace engine {

class UiNavigationSink {
public:
    virtual ~UiNavigationSink() = default;
    virtual void Navigate(int dx, int dy) = 0;
    virtual void Submit() = 0;
    virtual void Cancel() = 0;
};

}  // namespace engine
