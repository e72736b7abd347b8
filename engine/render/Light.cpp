/*
 * Registers a light's fields for reflection, with `type` going under the name "lightType", and
 * keeps the light in the enabled list from OnEnabled until OnDisabled or, if still attached, its
 * destructor.
 */
#include "engine/render/Light.h"

#include "engine/content/Reflection.h"
#include "engine/render/EnabledList.h"

namespace engine {

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows);
}

Light::~Light() {
    if (IsAttached()) EnabledList<Light>::Remove(this);
}

void Light::OnEnabled() { EnabledList<Light>::Add(this); }
void Light::OnDisabled() { EnabledList<Light>::Remove(this); }

}  // namespace engine
