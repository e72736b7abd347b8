// fuzz_replay TARGET PATH...: runs the inputs at PATH (files, or every file under a directory)
// through one fuzz target, the way a libFuzzer build does at its start, without needing clang.
// The test suite runs it on the committed corpora so every input that once found a fault keeps
// being checked. `fuzz_replay --list` names the targets.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace fuzz {
namespace {
std::vector<Target>& Targets() {
    static std::vector<Target> targets;
    return targets;
}

bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
}  // namespace

bool Register(const Target& target) {
    Targets().push_back(target);
    return true;
}

}  // namespace fuzz

int main(int argc, char** argv) {
    auto& targets = fuzz::Targets();
    std::sort(targets.begin(), targets.end(), [](const fuzz::Target& a, const fuzz::Target& b) { return std::strcmp(a.name, b.name) < 0; });
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const fuzz::Target& t : targets) std::printf("%s\n", t.name);
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET PATH...   (fuzz_replay --list names the targets)\n");
        return 2;
    }
    const auto target = std::find_if(targets.begin(), targets.end(), [&](const fuzz::Target& t) { return std::strcmp(t.name, argv[1]) == 0; });
    if (target == targets.end()) {
        std::fprintf(stderr, "fuzz_replay: no target \"%s\" (fuzz_replay --list names them)\n", argv[1]);
        return 2;
    }

    std::vector<std::filesystem::path> files;
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        const std::filesystem::path path = argv[i];
        if (std::filesystem::is_directory(path, ec)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else if (std::filesystem::exists(path, ec)) {
            files.push_back(path);
        } else {
            std::fprintf(stderr, "fuzz_replay: %s not found\n", argv[i]);
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "fuzz_replay: no inputs under the paths given\n");
        return 2;
    }

    target->setup();
    std::vector<uint8_t> bytes;
    for (const auto& file : files) {
        if (!fuzz::ReadFile(file, bytes)) {
            std::fprintf(stderr, "fuzz_replay: cannot read %s\n", file.c_str());
            return 2;
        }
        // Named before it runs, so a crash says which input did it.
        std::fprintf(stderr, "%s\n", file.c_str());
        std::fflush(stderr);
        target->oneInput(bytes.data(), bytes.size());
    }
    std::printf("%s: %zu inputs replayed\n", target->name, files.size());
    return 0;
}
