#pragma once
// What one tick of a node reports back to its parent.
namespace behaviourtree {

enum class Status { Success, Failure, Running };

constexpr const char* StatusName(Status status) {
    switch (status) {
        case Status::Success: return "Success";
        case Status::Failure: return "Failure";
        case Status::Running: return "Running";
    }
    return "?";
}

}  // namespace behaviourtree
