/*
 * Polls a beam through a chain of one-shot scheduler events and returns the object to the pool
 * when the beam is out. Enabling starts the chain, each check either extends it or ends it, and
 * disabling cuts it.
 */
#include "game/gameplay/LineRendererPooler.h"

#include "engine/content/Reflection.h"
#include "engine/render/LineRenderer.h"
#include "packages/character/ObjectPool.h"

namespace game {

void LineRendererPooler::Reflect(engine::TypeBuilder<LineRendererPooler>& t) { t.Field("_destroyAfterSec", &LineRendererPooler::_destroyAfterSec); }

void LineRendererPooler::OnWake() {
    _gameObject.Reset(&Object());
    m_LineRenderer.Reset(Object().GetComponentInChildren<engine::LineRenderer>(true));
}

void LineRendererPooler::OnEnabled() { ScheduleCheck(); }

void LineRendererPooler::OnDisabled() { character::Scheduler::Cancel(m_PoolEvent); }

bool LineRendererPooler::CheckPending() const { return character::Scheduler::IsPending(m_PoolEvent); }

void LineRendererPooler::ScheduleCheck() {
    // Cancelling first leaves at most one check pending.
    character::Scheduler::Cancel(m_PoolEvent);
    m_PoolEvent = character::Scheduler::Schedule(_destroyAfterSec, [this] { PoolCheck(); }, this);
}

void LineRendererPooler::PoolCheck() {
    m_PoolEvent = {};
    const engine::LineRenderer* beam = m_LineRenderer.Get();
    // No line renderer counts as spent. At 2 s per check, a beam that goes out at 2.5 s is
    // returned at 4 s.
    if (beam && beam->Object().ActiveInHierarchy()) {
        ScheduleCheck();
        return;
    }
    if (engine::SceneObject* self = _gameObject.Get()) character::ObjectPool::Return(self);
}

}  // namespace game
