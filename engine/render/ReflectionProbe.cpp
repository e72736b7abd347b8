/*
 * Binds the probe's settings to content and keeps the probe in the shared enabled list that
 * RenderScene reads: it joins when enabled and leaves when disabled, or when destroyed while still
 * attached.
 */
#include "engine/render/ReflectionProbe.h"

#include "engine/content/Reflection.h"
#include "engine/render/EnabledList.h"

namespace engine {

void ReflectionProbe::Reflect(TypeBuilder<ReflectionProbe>& t) {
    t.Field("refreshMode", &ReflectionProbe::refreshMode)
        .Field("size", &ReflectionProbe::size)
        .Field("resolution", &ReflectionProbe::resolution)
        .Field("intensity", &ReflectionProbe::intensity);
}

ReflectionProbe::~ReflectionProbe() {
    if (IsAttached()) EnabledList<ReflectionProbe>::Remove(this);
}

void ReflectionProbe::OnEnabled() { EnabledList<ReflectionProbe>::Add(this); }
void ReflectionProbe::OnDisabled() { EnabledList<ReflectionProbe>::Remove(this); }

}  // namespace engine
