/*
 * Looks up the named node in the model until it is found, keeps a reference to it, and from then
 * on copies its position and rotation, but not its scale, onto this object.
 */
#include "engine/render/NodeFollower.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/render/Model.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void NodeFollower::Reflect(TypeBuilder<NodeFollower>& t) { t.Field("model", &NodeFollower::_model).Field("node", &NodeFollower::_node); }

bool NodeFollower::Follow() {
    if (!_target) {
        Model* model = _model.Get();
        SceneObject* node = model ? model->FindNode(_node) : nullptr;
        if (!node) {
            // A model without nodes gives no warning, and since nothing is cached the search runs
            // again on the next call.
            if (!_warned && model && model->NodeCount() > 0) {
                _warned = true;
                Log::Warning("the model has no node \"" + _node + "\" to follow", Object().Path());
            }
            return false;
        }
        _target.Reset(node);
    }
    const Transform& from = _target->GetTransform();
    Transform& to = GetTransform();
    to.SetPosition(from.Position());
    to.SetRotation(from.Rotation());
    return true;
}

void NodeFollower::OnLateFrame() { Follow(); }

}  // namespace engine
