#pragma once
// A mixer asset: a tree of named groups, each with a volume in dB, and named parameters that
// game code turns (an options slider sets "MusicVolume", a pause menu ducks "Sfx").
// A sound routed to a group is scaled by that group and every group above it.
#include <cassert>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonValue;

struct AudioMixerGroup {
    std::string name;
    int parent = -1;  // index into the mixer's groups, -1 for a root
    float volumeDb = 0.0f;
};

class AudioMixer {
public:
    // At or below this a group is silent, not merely quiet, so muting by slider is exact.
    static constexpr float SILENCE_DB = -80.0f;
    // Boost ceiling: keeps a chain of loud groups from overflowing into infinite gain.
    static constexpr float MAX_DB = 24.0f;

    static float DbToLinear(float dB);      // SILENCE_DB or below (and NaN) -> 0
    static float LinearToDb(float linear);  // 0 or below -> SILENCE_DB, never lower

    // Text form (read by the engine's JSON reader, so comments are allowed):
    //   { "groups": [ {"name": "Master"}, {"name": "Music", "parent": "Master", "volume": -3} ],
    //     "exposed": { "MusicVolume": "Music" } }
    // Parents may be listed after their children. A volume above MAX_DB, an unknown key, a
    // missing or cyclic parent are errors. On any error `out` is left as it was and `error`
    // reads "name:line:column: message", `name` being what the file is known by.
    static bool LoadFromText(std::string_view json, const std::string& name, AudioMixer& out, std::string& error);
    static bool LoadFromFile(const std::filesystem::path& file, const std::string& name, AudioMixer& out, std::string& error);

    int FindGroup(std::string_view name) const;  // -1 when absent
    int GroupCount() const { return static_cast<int>(_groups.size()); }
    const AudioMixerGroup& Group(int index) const {
        assert(index >= 0 && index < GroupCount());
        return _groups[static_cast<size_t>(index)];
    }

    // Exposed parameters set and read the volume (dB) of the group they name. Unknown names
    // and NaN are refused; values above MAX_DB are held at MAX_DB, -infinity is silence.
    bool SetFloat(std::string_view param, float dB);
    bool GetFloat(std::string_view param, float& dB) const;
    bool HasParameter(std::string_view param) const { return FindParameter(param) >= 0; }

    // Product of the linear gains of `group` and all its ancestors; 1 for an index that names
    // no group, so an unrouted sound plays as authored.
    float GroupGainLinear(int group) const;

private:
    struct Parameter {
        std::string name;
        int group;
    };

    int FindParameter(std::string_view name) const;
    bool SetGroupVolume(int group, float dB);

    static bool FromDocument(const JsonValue& root, const std::string& name, AudioMixer& out, std::string& error);
    // The steps of loading; each throws ContentError at the value it refuses.
    static AudioMixer ReadDocument(const JsonValue& root, const std::string& name);
    void ReadGroups(const JsonValue& groups, const std::string& name);
    void LinkParents(const JsonValue& groups, const std::string& name);
    void RefuseCycles(const JsonValue& groups, const std::string& name) const;
    void ReadExposed(const JsonValue& exposed, const std::string& name);

    std::vector<AudioMixerGroup> _groups;
    std::vector<Parameter> _parameters;
};

}  // namespace engine
