/*
 * Points each new object's life token back at it and clears that pointer on release, which the
 * destructor repeats harmlessly.
 */
#include "engine/core/EngineObject.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextInstanceId{1};
}

EngineObject::EngineObject() : _life(std::make_shared<Life>()), _instanceId(g_nextInstanceId++) { _life->target = this; }

EngineObject::~EngineObject() { ReleaseLifeToken(); }

void EngineObject::ReleaseLifeToken() {
    if (_life) _life->target = nullptr;
}

}  // namespace engine
