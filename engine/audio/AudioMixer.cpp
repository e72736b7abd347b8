/*
 * Loads a tree of volume groups from JSON and works out how loud a sound routed to one of them
 * should be. ReadDocument fills a fresh mixer in steps that build on one another: groups, then
 * parent links, then the cycle check, then exposed parameters. A step that refuses something
 * throws ContentError, which FromDocument turns into false and a message. Afterwards, setting a
 * parameter changes the stored dB of its group, and GroupGainLinear multiplies gains up the parent
 * chain on each call, so a change takes effect at the next query.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/content/ContentError.h"
#include "engine/content/Json.h"

namespace engine {
namespace {

// Gives "group 2 ('Music')", or "group 2" while the name is not yet known. The index counts from
// zero.
std::string GroupLabel(size_t index, const std::string& name) {
    return "group " + std::to_string(index) + (name.empty() ? std::string() : " ('" + name + "')");
}

// Keys the file may hold, so a misspelt one is an error instead of a setting quietly lost.
void OnlyKeys(const JsonValue& object, std::initializer_list<std::string_view> known, const std::string& what,
              const std::string& name) {
    for (const auto& [key, value] : object.Members()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw ContentError(name, value.Pos(), what + ": unknown key \"" + key + "\"");
    }
}

}  // namespace

// Amplitude scale: 0 dB gives 1 and -20 dB gives 0.1. The negated test also sends NaN to 0, and
// -80 dB becomes exactly 0 rather than 0.0001.
float AudioMixer::DbToLinear(float dB) {
    if (!(dB > SILENCE_DB)) return 0.0f;
    return std::pow(10.0f, dB / 20.0f);
}

// The inverse of DbToLinear above the silence floor: 0.5 gives about -6 dB, while 0.00001 would be
// -100 dB and is raised to -80.
float AudioMixer::LinearToDb(float linear) {
    if (!(linear > 0.0f)) return SILENCE_DB;
    const float dB = 20.0f * std::log10(linear);
    return dB < SILENCE_DB ? SILENCE_DB : dB;
}

bool AudioMixer::LoadFromText(std::string_view text, const std::string& name, AudioMixer& out, std::string& error) {
    JsonValue root;
    return ParseJsonFor(text, name, root, error) && FromDocument(root, name, out, error);
}

bool AudioMixer::LoadFromFile(const std::filesystem::path& file, const std::string& name, AudioMixer& out,
                              std::string& error) {
    JsonValue root;
    return ParseJsonFileFor(file, name, root, error) && FromDocument(root, name, out, error);
}

bool AudioMixer::FromDocument(const JsonValue& root, const std::string& name, AudioMixer& out, std::string& error) {
    try {
        // The assignment happens only once ReadDocument has returned, so a throw leaves `out`
        // untouched. Exceptions other than ContentError pass through to the caller.
        out = ReadDocument(root, name);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
    return true;
}

AudioMixer AudioMixer::ReadDocument(const JsonValue& root, const std::string& name) {
    if (!root.IsObject()) throw ContentError(name, root.Pos(), "a mixer is an object with \"groups\"");
    OnlyKeys(root, {"groups", "exposed"}, "mixer", name);
    const JsonValue* groups = root.Find("groups");
    if (!groups || !groups->IsArray()) throw ContentError(name, root.Pos(), "a mixer needs a \"groups\" array");
    AudioMixer mixer;
    // The order matters: links need every group to have its index, the cycle check needs the
    // links, and exposed parameters look groups up by name. The order of the keys in the file is
    // therefore irrelevant.
    mixer.ReadGroups(*groups, name);
    mixer.LinkParents(*groups, name);
    mixer.RefuseCycles(*groups, name);
    if (const JsonValue* exposed = root.Find("exposed")) mixer.ReadExposed(*exposed, name);
    return mixer;
}

void AudioMixer::ReadGroups(const JsonValue& groups, const std::string& name) {
    for (size_t i = 0; i < groups.Size(); ++i) {
        const JsonValue& g = groups[i];
        if (!g.IsObject()) throw ContentError(name, g.Pos(), GroupLabel(i, {}) + " must be an object");
        const JsonValue& groupName = g.Get("name");
        if (!groupName.IsString() || groupName.AsString().empty())
            throw ContentError(name, g.Pos(), GroupLabel(i, {}) + " needs a non-empty \"name\" string");
        AudioMixerGroup group;
        group.name = groupName.AsString();
        const std::string label = GroupLabel(i, group.name);
        OnlyKeys(g, {"name", "parent", "volume"}, label, name);
        // The search covers just the groups read so far, so the later of two equal names is the
        // one reported. Unique names let later lookups stop at the first match.
        if (FindGroup(group.name) >= 0) throw ContentError(name, groupName.Pos(), label + ": duplicate group name");
        if (const JsonValue* volume = g.Find("volume")) {
            if (!volume->IsNumber()) throw ContentError(name, volume->Pos(), label + ": \"volume\" must be a number of dB");
            const double dB = volume->AsNumber();
            // A file that is too loud is an error, unlike SetGroupVolume, which caps the value: 30
            // dB is refused here but held at 24 there.
            if (dB > MAX_DB) {
                std::ostringstream message;
                message << label << ": volume " << dB << " dB is above the " << MAX_DB << " dB ceiling";
                throw ContentError(name, volume->Pos(), message.str());
            }
            // Very quiet values are all silence; keep them finite as floats.
            group.volumeDb = static_cast<float>(std::max(dB, -1.0e6));
        }
        // Only the type is checked here, because the parent may be listed further down;
        // LinkParents resolves the name.
        const JsonValue& parent = g.Get("parent");
        if (!parent.IsNull() && !parent.IsString())
            throw ContentError(name, parent.Pos(), label + ": \"parent\" must be a group name");
        // Each entry either adds one group or throws, so `_groups[i]` matches `groups[i]`.
        // LinkParents and RefuseCycles index both with the same `i`.
        _groups.push_back(std::move(group));
    }
}

void AudioMixer::LinkParents(const JsonValue& groups, const std::string& name) {
    for (size_t i = 0; i < _groups.size(); ++i) {
        const JsonValue& parent = groups[i].Get("parent");
        // A null or empty parent leaves the index at -1, which makes the group a root.
        if (!parent.IsString() || parent.AsString().empty()) continue;
        const int index = FindGroup(parent.AsString());
        if (index < 0)
            throw ContentError(name, parent.Pos(), GroupLabel(i, _groups[i].name) + ": unknown parent '" + parent.AsString() + "'");
        _groups[i].parent = index;
    }
}

void AudioMixer::RefuseCycles(const JsonValue& groups, const std::string& name) const {
    // Any walk up that takes more steps than there are groups has gone round a loop.
    for (size_t i = 0; i < _groups.size(); ++i) {
        int at = _groups[i].parent;
        for (size_t steps = 0; at >= 0; ++steps) {
            // With two groups naming each other, the walk from group 0 visits 1, then 0, and
            // throws at step 2. A sound chain of n groups has at most n - 1 ancestors and ends
            // before the limit. The group reported may merely hang below the loop.
            if (steps >= _groups.size())
                throw ContentError(name, groups[i].Get("parent").Pos(), GroupLabel(i, _groups[i].name) + ": parent chain forms a cycle");
            at = _groups[static_cast<size_t>(at)].parent;
        }
    }
}

void AudioMixer::ReadExposed(const JsonValue& exposed, const std::string& name) {
    if (!exposed.IsObject())
        throw ContentError(name, exposed.Pos(), "\"exposed\" must be an object of parameter name to group name");
    for (const auto& [param, target] : exposed.Members()) {
        if (param.empty()) throw ContentError(name, target.Pos(), "exposed parameter with an empty name");
        if (!target.IsString()) throw ContentError(name, target.Pos(), "exposed parameter '" + param + "' must name a group");
        const int group = FindGroup(target.AsString());
        if (group < 0)
            throw ContentError(name, target.Pos(), "exposed parameter '" + param + "' names unknown group '" + target.AsString() + "'");
        // Stores an index, so groups must keep their positions after loading. Several parameters
        // may name one group and then share its volume.
        _parameters.push_back({param, group});
    }
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < _groups.size(); ++i) {
        if (_groups[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AudioMixer::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Returns false both for an unknown name and for a NaN value. The index test must come first,
// because -1 would otherwise be used as a subscript.
bool AudioMixer::SetFloat(std::string_view param, float dB) {
    const int index = FindParameter(param);
    return index >= 0 && SetGroupVolume(_parameters[static_cast<size_t>(index)].group, dB);
}

// `dB` is left alone when the name is unknown. The value returned is the stored one, so setting 30
// reads back as 24.
bool AudioMixer::GetFloat(std::string_view param, float& dB) const {
    const int index = FindParameter(param);
    if (index < 0) return false;
    dB = _groups[static_cast<size_t>(_parameters[static_cast<size_t>(index)].group)].volumeDb;
    return true;
}

bool AudioMixer::SetGroupVolume(int group, float dB) {
    // NaN has to be refused explicitly, since it compares false with MAX_DB and would otherwise be
    // stored.
    if (group < 0 || group >= GroupCount() || std::isnan(dB)) return false;
    _groups[static_cast<size_t>(group)].volumeDb = dB > MAX_DB ? MAX_DB : dB;
    return true;
}

// Two nested groups at -6 dB give about 0.5 * 0.5 = 0.25. An index outside the groups skips the
// loop and returns 1.
float AudioMixer::GroupGainLinear(int group) const {
    float gain = 1.0f;
    // Load refused cycles, so the walk ends at a root.
    for (int at = group; at >= 0 && at < GroupCount(); at = _groups[static_cast<size_t>(at)].parent) {
        gain *= DbToLinear(_groups[static_cast<size_t>(at)].volumeDb);
        // Once a group is silent, no boost above it can bring the sound back, so the rest of the
        // walk is skipped.
        if (gain == 0.0f) break;
    }
    return gain;
}

}  // namespace engine
