#pragma once
// Ticks the robots' behaviour trees, one at a time, in cyclic sweeps: trees near the player
// often, trees far away seldom. However many robots a level holds, a frame ticks at most two
// trees (one close, one distant); the robots keep moving every frame from their trees' last
// decisions (their movement drivers).
//
// Each frame, the close part first, then the distant part:
//  - between sweeps a part pauses: it adds the frame time to its timer until the timer reaches
//    its pause time (close 0 s: no pause at all; distant 2 s), with its index at 0;
//  - then it sweeps: one tree per frame in list order, and once the index has reached the end of
//    its list a closing frame that ticks nothing and starts the next pause. The closing frame of
//    the distant part also splits the trees again by distance.
// Both parts start as if a sweep had just ended: the close trees are ticked from the first
// frame, the distant ones only after 2 s.
//
// The split (UpdateDistances) measures each tree's object against the player's position with
// squared distances: below minDistanceSquared (40 units) is close, anything else distant. It runs
// when the updater wakes and at the end of each distant sweep, so a robot that walks up to the
// player changes lists only then.
//
// The trees are those found on the updater's object and below it, active, when it wakes; later
// ones are not scheduled. A tree destroyed after that is neither measured nor ticked: the split
// forgets it and a sweep that meets it goes on to the next tree in the same frame.
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace behaviourtree {
class BehaviourTree;
}

namespace game {

class BehaviourUpdater : public engine::Behaviour {
public:
    using TreeRef = engine::Ref<behaviourtree::BehaviourTree>;

    static void Reflect(engine::TypeBuilder<BehaviourUpdater>& t);

    void UpdateDistances();

    const std::vector<TreeRef>& Behaviors() const { return behaviors; }
    const std::vector<TreeRef>& Close() const { return close; }
    const std::vector<TreeRef>& Distant() const { return distant; }
    int CurrentCloseIndex() const { return currentCloseIndex; }
    int CurrentDistantIndex() const { return currentDistantIndex; }
    void SetMinDistanceSquared(float value) { minDistanceSquared = value; }
    void SetCloseUpdateTime(float seconds) { closeUpdateTime = seconds; }
    void SetDistantUpdateTime(float seconds) { distantUpdateTime = seconds; }

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    // Ticks list[index] and the trees after it until one is still there; false when the end of
    // the list came first (index is then the list's size).
    static bool TickNext(std::vector<TreeRef>& list, int& index);

    std::vector<TreeRef> behaviors;
    std::vector<TreeRef> close;
    std::vector<TreeRef> distant;
    engine::Ref<engine::SceneObject> _playerTransorm;
    float minDistanceSquared = 1600.0f;
    float closeUpdateTime = 0.0f;
    float closeUpdateTimer = 0.0f;
    bool closeUpdateFinished = true;
    int currentCloseIndex = 0;
    float distantUpdateTime = 2.0f;
    float distantUpdateTimer = 0.0f;
    bool distantUpdateFinished = true;
    int currentDistantIndex = 0;
};

}  // namespace game
