/*
 * Copies the enabled lists of the render components into vectors the caller owns, and puts cameras
 * in drawing order. The vectors hold plain pointers that own nothing, so they must be refilled
 * after a component is disabled or destroyed.
 */
#include "engine/render/RenderScene.h"

#include "engine/render/Camera.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ReflectionProbe.h"

namespace engine {
namespace {

template <class T>
void Fill(std::vector<T*>& out) {
    // Clearing a vector keeps its capacity, which is what lets later frames refill it without
    // allocating.
    const auto& items = EnabledList<T>::Items();
    out.clear();
    out.insert(out.end(), items.begin(), items.end());
}

}  // namespace

void RenderScene::Collect(std::vector<Camera*>& out) { Fill(out); }
void RenderScene::Collect(std::vector<Light*>& out) { Fill(out); }
void RenderScene::Collect(std::vector<MeshRenderer*>& out) { Fill(out); }
void RenderScene::Collect(std::vector<LineRenderer*>& out) { Fill(out); }
void RenderScene::Collect(std::vector<ReflectionProbe*>& out) { Fill(out); }
void RenderScene::Collect(std::vector<ParticleEmitter*>& out) { Fill(out); }

void RenderScene::Collect(RenderLists& out) {
    Fill(out.cameras);
    Fill(out.lights);
    Fill(out.renderers);
    Fill(out.lines);
    Fill(out.probes);
    Fill(out.particles);
}

void RenderScene::SortByDepth(std::vector<Camera*>& cameras) {
    // Insertion sort: stable, in place, and camera counts are tiny.
    for (size_t i = 1; i < cameras.size(); ++i) {
        Camera* c = cameras[i];
        size_t j = i;
        // Strictly greater, so equal depths never pass each other: depths 1, 0, 0 become 0, 0, 1
        // with the two zeros in their former order.
        while (j > 0 && cameras[j - 1]->depth > c->depth) {
            cameras[j] = cameras[j - 1];
            --j;
        }
        cameras[j] = c;
    }
}

}  // namespace engine
