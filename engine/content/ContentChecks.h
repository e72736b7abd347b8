#pragma once
// Content files that code reads by a path of its own rather than through a scene: the input
// maps, the term table. The package that reads such a file registers a check for it, and the
// engine's start-up check of the content runs every one after the scenes, so a broken file
// stops the start with file:line:column just like a broken scene. Without this such a file
// was only read once the game was running, and a mistake in it gave a game without controls
// or without texts that still exited 0.
//
// Checks are read-only: they parse and judge the file, and change nothing the game uses.
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class ContentChecks {
public:
    // Gets the file under the content root and its content path; returns false with
    // "contentPath:line:column: message" (or "contentPath: message" where no place applies).
    using Check = std::function<bool(const std::filesystem::path& file, const std::string& contentPath, std::string& error)>;

    // Registering a content path again replaces its check.
    static void Add(const std::string& contentPath, Check check);
    // Every check in the order added. A registered file that is not there is broken content
    // too: the reader that asked for it has nothing to read.
    static bool RunAll(std::string& error);
    static void Clear();
};

}  // namespace engine
