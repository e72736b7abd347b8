#pragma once
// On a pooled beam object (a laser's flash with its beams): hands the object back to the object
// pool once its beam is spent.
//
// While the object is enabled, a check runs every _destroyAfterSec seconds on the scheduler's
// fixed-step timeline (so a paused game keeps its beams): as long as the line renderer's own
// object is still active (the beam still shows) the check comes again; once it has gone out,
// the pooler's object goes back to the pool. Disabling the pooler cancels the pending check.
// The beam is usually a part of the flash that fades on its own (a MuzzleFlash on the beam's
// object), so the line renderer is looked for on the pooler's object and below it.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"
#include "packages/character/Scheduler.h"

namespace engine {
template <class T>
class TypeBuilder;
class LineRenderer;
}  // namespace engine

namespace game {

class LineRendererPooler : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<LineRendererPooler>& t);

    float DestroyAfterSec() const { return _destroyAfterSec; }
    bool CheckPending() const;
    // The check itself; the scheduler runs it.
    void PoolCheck();

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void ScheduleCheck();

    float _destroyAfterSec = 2.0f;
    engine::Ref<engine::SceneObject> _gameObject;
    engine::Ref<engine::LineRenderer> m_LineRenderer;
    character::ScheduledEvent m_PoolEvent;
};

}  // namespace game
