/*
 * Formats numbers, vectors and components as text in local buffers and returns them as strings.
 * NumberText is a wrapper over AppendNumber, which adds to the end of the given string and leaves
 * its earlier content alone.
 */
#include "game/environment/EnvironmentText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/content/Reflection.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace game {

void AppendNumber(std::string& out, float value) {
    char buffer[64];
    // Whole numbers as integers up to where a float still counts in ones; beyond that (and for
    // fractions) the shortest text that reads back as the same float.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 16777216.0f) {
        // The cast loses nothing, since the value is whole and within range. Negative zero also
        // comes this way and is written "0".
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        out.append(buffer, end);
        return;
    }
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // On failure the range is empty, so nothing is appended.
    out.append(buffer, ec == std::errc() ? end : buffer);
}

std::string NumberText(float value) {
    std::string out;
    AppendNumber(out, value);
    return out;
}

std::string VectorText(const engine::Vector3& v) {
    char buffer[128];
    // Very large components are cut at the buffer's end; snprintf still terminates the text.
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z));
    return buffer;
}

std::string VectorText(float x, float y, float z, float w) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f, %.2f)", static_cast<double>(x), static_cast<double>(y), static_cast<double>(z),
                  static_cast<double>(w));
    return buffer;
}

std::string ComponentText(const engine::Component* component) {
    // A detached component is treated like a null one, because its object's name is read next.
    if (!component || !component->IsAttached()) return "null";
    const engine::TypeInfo* type = component->Type();
    return component->Object().Name() + " (" + (type ? type->name : std::string("Component")) + ")";
}

}  // namespace game
