#include "engine/audio/AudioMixer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::json;

std::string GroupLabel(size_t index, const std::string& name) {
    return "group " + std::to_string(index) + (name.empty() ? std::string() : " ('" + name + "')");
}

}  // namespace

float AudioMixer::DbToLinear(float dB) {
    if (!(dB > SILENCE_DB)) return 0.0f;
    return std::pow(10.0f, dB / 20.0f);
}

float AudioMixer::LinearToDb(float linear) {
    if (!(linear > 0.0f)) return SILENCE_DB;
    const float dB = 20.0f * std::log10(linear);
    return dB < SILENCE_DB ? SILENCE_DB : dB;
}

bool AudioMixer::LoadFromText(std::string_view text, AudioMixer& out, std::string& error) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        error = std::string("malformed JSON: ") + e.what();
        return false;
    }
    if (!root.is_object()) {
        error = "mixer must be a JSON object";
        return false;
    }
    const auto groupsIt = root.find("groups");
    if (groupsIt == root.end() || !groupsIt->is_array()) {
        error = "mixer needs a \"groups\" array";
        return false;
    }

    AudioMixer mixer;
    std::vector<std::string> parentNames;
    for (size_t i = 0; i < groupsIt->size(); ++i) {
        const Json& g = (*groupsIt)[i];
        if (!g.is_object()) {
            error = GroupLabel(i, {}) + " must be an object";
            return false;
        }
        const auto name = g.find("name");
        if (name == g.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
            error = GroupLabel(i, {}) + " needs a non-empty \"name\" string";
            return false;
        }
        AudioMixerGroup group;
        group.name = name->get<std::string>();
        if (mixer.FindGroup(group.name) >= 0) {
            error = GroupLabel(i, group.name) + ": duplicate group name";
            return false;
        }
        const auto volume = g.find("volume");
        if (volume != g.end()) {
            if (!volume->is_number()) {
                error = GroupLabel(i, group.name) + ": \"volume\" must be a number of dB";
                return false;
            }
            const double dB = volume->get<double>();
            if (dB > MAX_DB) {
                std::ostringstream message;
                message << GroupLabel(i, group.name) << ": volume " << dB << " dB is above the " << MAX_DB
                        << " dB ceiling";
                error = message.str();
                return false;
            }
            // Very quiet values are all silence; keep them finite as floats.
            group.volumeDb = static_cast<float>(std::max(dB, -1.0e6));
        }
        std::string parent;
        const auto parentIt = g.find("parent");
        if (parentIt != g.end() && !parentIt->is_null()) {
            if (!parentIt->is_string()) {
                error = GroupLabel(i, group.name) + ": \"parent\" must be a group name";
                return false;
            }
            parent = parentIt->get<std::string>();
        }
        parentNames.push_back(std::move(parent));
        mixer._groups.push_back(std::move(group));
    }

    for (size_t i = 0; i < mixer._groups.size(); ++i) {
        if (parentNames[i].empty()) continue;
        const int parent = mixer.FindGroup(parentNames[i]);
        if (parent < 0) {
            error = GroupLabel(i, mixer._groups[i].name) + ": unknown parent '" + parentNames[i] + "'";
            return false;
        }
        mixer._groups[i].parent = parent;
    }
    // Any walk up that takes more steps than there are groups has gone round a loop.
    for (size_t i = 0; i < mixer._groups.size(); ++i) {
        int at = mixer._groups[i].parent;
        for (size_t steps = 0; at >= 0; ++steps) {
            if (steps >= mixer._groups.size()) {
                error = GroupLabel(i, mixer._groups[i].name) + ": parent chain forms a cycle";
                return false;
            }
            at = mixer._groups[static_cast<size_t>(at)].parent;
        }
    }

    const auto exposedIt = root.find("exposed");
    if (exposedIt != root.end()) {
        if (!exposedIt->is_object()) {
            error = "\"exposed\" must be an object of parameter name to group name";
            return false;
        }
        for (const auto& [param, target] : exposedIt->items()) {
            if (param.empty()) {
                error = "exposed parameter with an empty name";
                return false;
            }
            if (!target.is_string()) {
                error = "exposed parameter '" + param + "' must name a group";
                return false;
            }
            const int group = mixer.FindGroup(target.get<std::string>());
            if (group < 0) {
                error = "exposed parameter '" + param + "' names unknown group '" + target.get<std::string>() + "'";
                return false;
            }
            mixer._parameters.push_back({param, group});
        }
    }

    out = std::move(mixer);
    return true;
}

bool AudioMixer::LoadFromFile(const std::string& path, AudioMixer& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = path + ": read failed";
        return false;
    }
    std::string why;
    if (!LoadFromText(text.str(), out, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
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

bool AudioMixer::SetFloat(std::string_view param, float dB) {
    const int index = FindParameter(param);
    return index >= 0 && SetGroupVolume(_parameters[static_cast<size_t>(index)].group, dB);
}

bool AudioMixer::GetFloat(std::string_view param, float& dB) const {
    const int index = FindParameter(param);
    if (index < 0) return false;
    dB = _groups[static_cast<size_t>(_parameters[static_cast<size_t>(index)].group)].volumeDb;
    return true;
}

bool AudioMixer::SetGroupVolume(int group, float dB) {
    if (group < 0 || group >= GroupCount() || std::isnan(dB)) return false;
    _groups[static_cast<size_t>(group)].volumeDb = dB > MAX_DB ? MAX_DB : dB;
    return true;
}

float AudioMixer::GroupGainLinear(int group) const {
    float gain = 1.0f;
    // Load refused cycles, so the walk ends at a root.
    for (int at = group; at >= 0 && at < GroupCount(); at = _groups[static_cast<size_t>(at)].parent) {
        gain *= DbToLinear(_groups[static_cast<size_t>(at)].volumeDb);
        if (gain == 0.0f) break;
    }
    return gain;
}

}  // namespace engine
