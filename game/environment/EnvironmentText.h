#pragma once
// The text forms that the environment props write into their diagnostic lines and labels, so
// every prop writes a number, a vector or an object the same way.
#include <string>
#include <string_view>

#include "engine/math/Vector.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace game {

// A number in its shortest general form: whole values without a fraction ("512" for 512.0),
// others with as many digits as it takes to read back the same float ("0.21").
std::string NumberText(float value);
void AppendNumber(std::string& out, float value);

// "(x, y, z)" with two decimals, as vectors read in the log.
std::string VectorText(const engine::Vector3& v);
// "(x, y, z, w)" with two decimals.
std::string VectorText(float x, float y, float z, float w);

// A component as the log names it: "Object (Type)"; "null" for none.
std::string ComponentText(const engine::Component* component);

}  // namespace game
