#pragma once
// What the renderer draws this frame: every enabled render component on an active object, in
// creation order. The lists are the caller's and are refilled in place, so once they have
// grown to the scene's size collecting allocates nothing.
#include <vector>

namespace engine {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleEmitter;
class ReflectionProbe;

struct RenderLists {
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> renderers;
    std::vector<LineRenderer*> lines;
    std::vector<ReflectionProbe*> probes;
    std::vector<ParticleEmitter*> particles;
};

class RenderScene {
public:
    static void Collect(RenderLists& out);
    static void Collect(std::vector<Camera*>& out);
    static void Collect(std::vector<Light*>& out);
    static void Collect(std::vector<MeshRenderer*>& out);
    static void Collect(std::vector<LineRenderer*>& out);
    static void Collect(std::vector<ReflectionProbe*>& out);
    static void Collect(std::vector<ParticleEmitter*>& out);

    // Draw order: increasing depth, creation order among equals. Sorts in place without
    // allocating.
    static void SortByDepth(std::vector<Camera*>& cameras);
};

}  // namespace engine
