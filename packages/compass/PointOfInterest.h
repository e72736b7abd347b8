#pragma once
// A place the compass points at: a quest giver, the hovercraft, an exit. Lives on the scene
// object it marks; switching that object (or the component) off takes the point off the compass.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Texture;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace compass {

class PointOfInterest : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<PointOfInterest>& t);

    PointOfInterest();
    ~PointOfInterest() override;

    std::string id;
    std::string label;
    std::shared_ptr<engine::Texture> icon;
    engine::Color colour = engine::Color::White();
    bool shown = true;

    // Content path of the icon, empty without one.
    std::string IconPath() const;
    // Listed by compasses: shown, enabled and on an active object.
    bool IsCounted() const;

    // Every point that has woken and is not destroyed yet, counted or not, in waking order.
    static const std::vector<PointOfInterest*>& All();
    // Changes whenever a point joins or leaves All(): while it holds, an index into All() names
    // the same point as before, and that point has not been destroyed.
    static uint64_t AllVersion();

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    void Unlist();
    bool _listed = false;
};

}  // namespace compass
