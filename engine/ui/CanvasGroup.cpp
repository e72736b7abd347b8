/*
 * Answers what the enabled groups on an object and its ancestors add up to, by walking up the
 * parents on each call. Nothing is cached, so a changed group or a new parent counts at the next
 * query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha).Field("interactable", &CanvasGroup::interactable).Field("blocksPointer", &CanvasGroup::blocksPointer);
}

namespace {
template <class F>
void ForEachGroup(const SceneObject& object, F&& f) {
    std::vector<CanvasGroup*> groups;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        // The vector is reused from level to level, so it must be emptied or groups of lower
        // objects would be applied again.
        groups.clear();
        o->GetComponents(groups);
        for (CanvasGroup* g : groups)
            if (g->Enabled()) f(*g);
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float a = 1.0f;
    // Each alpha is clamped before multiplying, so a group at 2 cannot cancel a parent at 0.5.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= MathUtil::Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsPointer(const SceneObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksPointer; });
    return ok;
}

}  // namespace engine
