/*
 * Spreads the ticking of behaviour trees over frames with two independent cursors, one per
 * distance list. OnWake gathers the trees and makes the first split; OnFrame then advances each
 * cursor by at most one tick. The end of a distant sweep rebuilds both lists.
 */
#include "game/gameplay/BehaviourUpdater.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "game/gameplay/PlayerCharacter.h"
#include "packages/behaviourtree/BehaviourTree.h"

namespace game {

void BehaviourUpdater::Reflect(engine::TypeBuilder<BehaviourUpdater>& t) {
    t.Field("minDistanceSquared", &BehaviourUpdater::minDistanceSquared)
        .Field("closeUpdateTime", &BehaviourUpdater::closeUpdateTime)
        .Field("distantUpdateTime", &BehaviourUpdater::distantUpdateTime)
        .Field("currentCloseIndex", &BehaviourUpdater::currentCloseIndex)
        .Field("currentDistantIndex", &BehaviourUpdater::currentDistantIndex);
}

void BehaviourUpdater::OnWake() {
    behaviors.clear();
    for (behaviourtree::BehaviourTree* tree : Object().GetComponentsInChildren<behaviourtree::BehaviourTree>()) behaviors.emplace_back(tree);
    // Either list may have to hold every tree, so later splits need no new memory.
    close.reserve(behaviors.size());
    distant.reserve(behaviors.size());
    // Looked up only here: if no player exists yet, all trees stay distant.
    if (PlayerCharacter* player = PlayerCharacter::Instance()) _playerTransorm.Reset(&player->Object());
    UpdateDistances();
}

void BehaviourUpdater::UpdateDistances() {
    close.clear();
    distant.clear();
    // Must precede the loop below, which dereferences each tree unchecked.
    std::erase_if(behaviors, [](const TreeRef& tree) { return !tree; });
    const engine::SceneObject* player = _playerTransorm.Get();
    for (const TreeRef& tree : behaviors) {
        // Without a player nothing is near.
        const bool near = player && (tree->GetTransform().Position() - player->GetTransform().Position()).SqrMagnitude() < minDistanceSquared;
        (near ? close : distant).push_back(tree);
    }
}

bool BehaviourUpdater::TickNext(std::vector<TreeRef>& list, int& index) {
    while (index < static_cast<int>(list.size())) {
        behaviourtree::BehaviourTree* tree = list[static_cast<size_t>(index)].Get();
        // Advanced before the tick, so a destroyed tree is passed over and the next call starts
        // behind the ticked one.
        ++index;
        if (tree) {
            tree->Tick();
            return true;
        }
    }
    return false;
}

void BehaviourUpdater::OnFrame() {
    const float deltaTime = engine::Time::DeltaTime();

    // A pause time of 0 makes this false at once. Two close trees then run as tick, tick, closing
    // frame, tick.
    if (closeUpdateFinished && closeUpdateTimer < closeUpdateTime) {
        closeUpdateTimer += deltaTime;
        currentCloseIndex = 0;
    } else {
        closeUpdateFinished = false;
        closeUpdateTimer = 0.0f;
        if (!TickNext(close, currentCloseIndex)) {
            closeUpdateFinished = true;
            currentCloseIndex = 0;
        }
    }

    if (distantUpdateFinished && distantUpdateTimer < distantUpdateTime) {
        // At 0.5 s per frame, four frames fill the 2 s and the fifth ticks the first distant tree.
        distantUpdateTimer += deltaTime;
        currentDistantIndex = 0;
        // Leaves the whole method, so the distant part has to stay last.
        return;
    }
    distantUpdateFinished = false;
    distantUpdateTimer = 0.0f;
    if (!TickNext(distant, currentDistantIndex)) {
        distantUpdateFinished = true;
        currentDistantIndex = 0;
        // The close cursor is not reset here; it goes on at its old index in the rebuilt list, and
        // TickNext's bounds check covers a shorter one.
        UpdateDistances();
    }
}

}  // namespace game
