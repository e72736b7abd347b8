#pragma once
// A plain 2D value for pointer positions and deltas. The input layer keeps its own small type so
// it builds on core alone; it carries the same two fields as the math module's vector, so moving
// over to that later is a one-line alias.
namespace engine {

struct InputVector2 {
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const InputVector2&) const = default;
};

}  // namespace engine
