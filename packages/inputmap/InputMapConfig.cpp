#include "packages/inputmap/InputMapConfig.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Key.h"
#include "packages/inputmap/Actions.h"

namespace inputmap {
namespace {

using Json = nlohmann::json;

constexpr std::string_view LOG_CONTEXT = "InputMap";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A short rendering of a JSON value for messages, so a bad entry can be found in the file.
std::string Shown(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

class Parser {
public:
    Parser(std::string_view source, LoadReport& report) : _source(source), _report(report) {}

    void Problem(const std::string& where, const std::string& what) {
        std::string message = _source;
        if (!where.empty()) message += ": " + where;
        message += ": " + what;
        engine::Log::Error(message, LOG_CONTEXT);
        _report.problems.push_back(std::move(message));
    }

    // Fields starting with "_" are notes for people and are skipped.
    void CheckFields(const Json& object, const std::string& where, std::initializer_list<std::string_view> known) {
        for (const auto& [key, value] : object.items()) {
            if (!key.empty() && key[0] == '_') continue;
            bool found = false;
            for (std::string_view k : known) found = found || k == key;
            if (!found) Problem(where, "unknown field " + Quoted(key) + " (ignored)");
        }
    }

    void Parse(const Json& root, InputMapConfig& config) {
        CheckFields(root, "top level", {"stickDeadZone", "triggerDeadZone", "customControllers", "maps"});
        ReadDeadZone(root, "stickDeadZone", config.stickDeadZone);
        ReadDeadZone(root, "triggerDeadZone", config.triggerDeadZone);

        if (root.contains("customControllers")) {
            const Json& list = root["customControllers"];
            if (!list.is_array()) {
                Problem("customControllers", "must be a list");
            } else {
                for (size_t i = 0; i < list.size(); ++i) ReadCustomController(list[i], Index("customControllers", i), config);
            }
        }

        if (!root.contains("maps")) {
            Problem("top level", "has no \"maps\": no input is mapped");
            return;
        }
        const Json& maps = root["maps"];
        if (!maps.is_array()) {
            Problem("maps", "must be a list");
            return;
        }
        for (size_t i = 0; i < maps.size(); ++i) ReadMap(maps[i], Index("maps", i), config);
    }

private:
    static std::string Index(std::string_view list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

    void ReadDeadZone(const Json& root, const char* field, float& out) {
        if (!root.contains(field)) return;
        const Json& value = root[field];
        if (!value.is_number() || !(value.get<double>() >= 0.0 && value.get<double>() <= 0.95)) {
            Problem(field, "must be a number from 0 to 0.95, not " + Shown(value) + "; using " + std::to_string(out));
            return;
        }
        out = value.get<float>();
    }

    std::optional<int> ReadInt(const Json& value) {
        if (!value.is_number_integer()) return std::nullopt;
        const auto v = value.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    }

    void ReadCustomController(const Json& entry, const std::string& where, InputMapConfig& config) {
        if (!entry.is_object()) {
            Problem(where, "must be an object, not " + Shown(entry));
            return;
        }
        CheckFields(entry, where, {"name", "sourceId", "typeGuid", "axes", "buttons"});
        CustomControllerDefinition definition;
        if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty()) {
            Problem(where, "needs a \"name\"; controller skipped");
            return;
        }
        definition.name = entry["name"].get<std::string>();
        const std::string here = where + " (" + Quoted(definition.name) + ")";
        std::optional<int> sourceId = entry.contains("sourceId") ? ReadInt(entry["sourceId"]) : std::optional<int>(0);
        if (!sourceId) {
            Problem(here, "\"sourceId\" must be an integer; controller skipped");
            return;
        }
        definition.sourceId = *sourceId;
        for (const CustomControllerDefinition& other : config.customControllers) {
            if (other.name == definition.name || other.sourceId == definition.sourceId) {
                Problem(here, "has the same name or sourceId as an earlier controller; controller skipped");
                return;
            }
        }
        if (entry.contains("typeGuid")) {
            if (entry["typeGuid"].is_string()) definition.typeGuid = entry["typeGuid"].get<std::string>();
            else Problem(here, "\"typeGuid\" must be text (ignored)");
        }
        std::set<int> ids;
        std::set<std::string> names;
        ReadElements(entry, "axes", here, definition.axes, ids, names);
        ReadElements(entry, "buttons", here, definition.buttons, ids, names);
        config.customControllers.push_back(std::move(definition));
    }

    void ReadElements(const Json& entry, const char* field, const std::string& where, std::vector<CustomElement>& out,
                      std::set<int>& ids, std::set<std::string>& names) {
        if (!entry.contains(field)) return;
        const Json& list = entry[field];
        if (!list.is_array()) {
            Problem(where + "." + field, "must be a list");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string here = where + "." + Index(field, i);
            const Json& element = list[i];
            std::optional<int> id = element.is_object() && element.contains("id") ? ReadInt(element["id"]) : std::nullopt;
            if (!id || !element.contains("name") || !element["name"].is_string()) {
                Problem(here, "needs an integer \"id\" and a \"name\"; element skipped");
                continue;
            }
            CheckFields(element, here, {"id", "name"});
            const std::string name = element["name"].get<std::string>();
            if (!ids.insert(*id).second || !names.insert(name).second) {
                Problem(here, "repeats an earlier element's id or name; element skipped");
                continue;
            }
            out.push_back(CustomElement{*id, name});
        }
    }

    std::optional<int> ReadPlayer(const Json& value) {
        if (value.is_string()) {
            if (value == "Player0") return Players::Player0;
            if (value == "System") return Players::System;
        } else if (std::optional<int> id = ReadInt(value); id && (*id == Players::Player0 || *id == Players::System)) {
            return id;
        }
        return std::nullopt;
    }

    static std::optional<ControllerType> ReadControllerType(const Json& value) {
        if (!value.is_string()) return std::nullopt;
        for (ControllerType type : {ControllerType::Keyboard, ControllerType::Mouse, ControllerType::Joystick, ControllerType::Custom}) {
            if (value.get<std::string>() == ControllerTypeName(type)) return type;
        }
        return std::nullopt;
    }

    std::optional<int> ReadCategory(const Json& value) {
        if (value.is_string()) {
            if (value == "Default") return ActionCategories::Default;
            if (value == "System") return ActionCategories::System;
        } else if (std::optional<int> id = ReadInt(value); id && (*id == ActionCategories::Default || *id == ActionCategories::System)) {
            return id;
        }
        return std::nullopt;
    }

    void ReadMap(const Json& entry, const std::string& where, InputMapConfig& config) {
        if (!entry.is_object()) {
            Problem(where, "must be an object, not " + Shown(entry) + "; map skipped");
            return;
        }
        CheckFields(entry, where, {"player", "controller", "customController", "category", "layout", "bindings"});
        ControllerMap map;
        std::optional<int> player = entry.contains("player") ? ReadPlayer(entry["player"]) : std::nullopt;
        if (!player) {
            Problem(where, "\"player\" must be \"Player0\" or \"System\"; map skipped");
            return;
        }
        map.player = *player;
        std::optional<ControllerType> type = entry.contains("controller") ? ReadControllerType(entry["controller"]) : std::nullopt;
        if (!type) {
            Problem(where, "\"controller\" must be \"Keyboard\", \"Mouse\", \"Joystick\" or \"Custom\"; map skipped");
            return;
        }
        map.controller = *type;
        const CustomControllerDefinition* custom = nullptr;
        if (map.controller == ControllerType::Custom) {
            if (entry.contains("customController") && entry["customController"].is_string()) {
                map.customController = entry["customController"].get<std::string>();
                for (const CustomControllerDefinition& d : config.customControllers) {
                    if (d.name == map.customController) custom = &d;
                }
            }
            if (!custom) {
                Problem(where, "\"customController\" must name one of \"customControllers\"; map skipped");
                return;
            }
        } else if (entry.contains("customController")) {
            Problem(where, "\"customController\" only applies to Custom maps (ignored)");
        }
        if (entry.contains("category")) {
            std::optional<int> category = ReadCategory(entry["category"]);
            if (category) map.category = *category;
            else Problem(where, "unknown category " + Shown(entry["category"]) + "; using Default");
        }
        if (entry.contains("layout") && entry["layout"] != "Default" && entry["layout"] != Layouts::Default) {
            Problem(where, "unknown layout " + Shown(entry["layout"]) + "; using Default");
        }
        map.layout = Layouts::Default;

        const std::string label = where + " (" + std::string(ControllerTypeName(map.controller)) + ")";
        if (!entry.contains("bindings") || !entry["bindings"].is_array()) {
            Problem(label, "needs a list of \"bindings\"; map skipped");
            return;
        }
        const Json& bindings = entry["bindings"];
        for (size_t i = 0; i < bindings.size(); ++i) {
            ReadBinding(bindings[i], label + "." + Index("bindings", i), map, custom);
        }
        config.maps.push_back(std::move(map));
    }

    // --- bindings ---

    std::optional<int> ReadAction(const Json& value) {
        std::optional<ActionInfo> action;
        if (value.is_string()) action = FindAction(value.get_ref<const std::string&>());
        else if (std::optional<int> id = ReadInt(value)) action = FindAction(*id);
        return action ? std::optional<int>(action->id) : std::nullopt;
    }

    // The element a digital source names on this kind of controller, or empty (and a problem).
    std::optional<std::pair<BindingSource, int>> DigitalElement(const Json& value, ControllerType type,
                                                                const CustomControllerDefinition* custom, const std::string& where) {
        switch (type) {
            case ControllerType::Keyboard:
                if (value.is_string()) {
                    if (auto key = engine::ParseKey(value.get_ref<const std::string&>())) return std::pair{BindingSource::Key, static_cast<int>(*key)};
                }
                Problem(where, "unknown key " + Shown(value));
                return std::nullopt;
            case ControllerType::Mouse: {
                std::optional<int> button = ReadInt(value);
                if (value == "Left") button = 0;
                if (value == "Right") button = 1;
                if (value == "Middle") button = 2;
                if (button && *button >= 0 && *button < engine::MOUSE_BUTTON_COUNT) return std::pair{BindingSource::MouseButton, *button};
                Problem(where, "unknown mouse button " + Shown(value) + " (0-2, Left, Right or Middle)");
                return std::nullopt;
            }
            case ControllerType::Joystick:
                if (value.is_string()) {
                    if (auto button = engine::ParseGamepadButton(value.get_ref<const std::string&>())) {
                        return std::pair{BindingSource::GamepadButton, static_cast<int>(*button)};
                    }
                }
                Problem(where, "unknown gamepad button " + Shown(value));
                return std::nullopt;
            case ControllerType::Custom:
                if (auto id = CustomElementId(value, custom->buttons)) return std::pair{BindingSource::CustomButton, *id};
                Problem(where, Quoted(custom->name) + " has no button " + Shown(value));
                return std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<std::pair<BindingSource, int>> AxisElement(const Json& value, ControllerType type,
                                                             const CustomControllerDefinition* custom, const std::string& where) {
        switch (type) {
            case ControllerType::Keyboard:
                Problem(where, "a keyboard has no axes: use a \"positive\"/\"negative\" key pair");
                return std::nullopt;
            case ControllerType::Mouse:
                if (value == "X") return std::pair{BindingSource::MouseAxis, static_cast<int>(MouseAxis::X)};
                if (value == "Y") return std::pair{BindingSource::MouseAxis, static_cast<int>(MouseAxis::Y)};
                if (value == "Wheel") return std::pair{BindingSource::MouseAxis, static_cast<int>(MouseAxis::Wheel)};
                Problem(where, "unknown mouse axis " + Shown(value) + " (X, Y or Wheel)");
                return std::nullopt;
            case ControllerType::Joystick:
                if (value.is_string()) {
                    if (auto axis = engine::ParseGamepadAxis(value.get_ref<const std::string&>())) {
                        return std::pair{BindingSource::GamepadAxis, static_cast<int>(*axis)};
                    }
                }
                Problem(where, "unknown gamepad axis " + Shown(value));
                return std::nullopt;
            case ControllerType::Custom:
                if (auto id = CustomElementId(value, custom->axes)) return std::pair{BindingSource::CustomAxis, *id};
                Problem(where, Quoted(custom->name) + " has no axis " + Shown(value));
                return std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<int> CustomElementId(const Json& value, const std::vector<CustomElement>& elements) {
        for (const CustomElement& e : elements) {
            if ((value.is_string() && value.get<std::string>() == e.name) || ReadInt(value) == e.id) return e.id;
        }
        return std::nullopt;
    }

    void ReadBinding(const Json& entry, const std::string& where, ControllerMap& map, const CustomControllerDefinition* custom) {
        if (!entry.is_object()) {
            Problem(where, "must be an object, not " + Shown(entry) + "; binding skipped");
            return;
        }
        CheckFields(entry, where, {"action", "key", "button", "axis", "positive", "negative", "sign", "scale", "invert", "range"});
        std::optional<int> action = entry.contains("action") ? ReadAction(entry["action"]) : std::nullopt;
        if (!action) {
            Problem(where, entry.contains("action") ? "unknown action " + Shown(entry["action"]) + "; binding skipped"
                                                    : "needs an \"action\"; binding skipped");
            return;
        }
        const std::string here = where + " (" + std::string(ActionName(*action)) + ")";

        const bool isKeyboard = map.controller == ControllerType::Keyboard;
        const char* digitalField = isKeyboard ? "key" : "button";
        const bool hasSingle = entry.contains(digitalField);
        const bool hasAxis = entry.contains("axis");
        const bool hasPair = entry.contains("positive") || entry.contains("negative");
        if (hasSingle + hasAxis + hasPair != 1) {
            Problem(here, std::string("needs exactly one of \"") + digitalField + "\", \"axis\" or a \"positive\"/\"negative\" pair; binding skipped");
            return;
        }
        if (isKeyboard && entry.contains("button")) Problem(here, "keyboard bindings name a \"key\", not a \"button\"");

        Binding binding;
        binding.action = *action;

        if (hasAxis) {
            auto element = AxisElement(entry["axis"], map.controller, custom, here);
            if (!element) return;
            binding.source = element->first;
            binding.element = element->second;
            if (!ReadAxisOptions(entry, here, binding)) return;
            if (entry.contains("sign")) Problem(here, "\"sign\" applies to keys and buttons; axes use \"invert\" (ignored)");
            map.bindings.push_back(binding);
            return;
        }

        if (entry.contains("scale") || entry.contains("invert") || entry.contains("range")) {
            Problem(here, "\"scale\", \"invert\" and \"range\" apply to axes only (ignored)");
        }
        if (hasSingle) {
            auto element = DigitalElement(entry[digitalField], map.controller, custom, here);
            if (!element) return;
            binding.source = element->first;
            binding.element = element->second;
            if (entry.contains("sign")) {
                if (entry["sign"] == "negative") binding.sign = -1.0f;
                else if (entry["sign"] != "positive") Problem(here, "\"sign\" must be \"positive\" or \"negative\"; using positive");
            }
            map.bindings.push_back(binding);
            return;
        }

        if (entry.contains("sign")) Problem(here, "\"sign\" has no meaning in a positive/negative pair (ignored)");
        std::vector<Binding> pair;
        for (const char* side : {"positive", "negative"}) {
            if (!entry.contains(side)) continue;
            auto element = DigitalElement(entry[side], map.controller, custom, here + "." + side);
            if (!element) return;  // half a pair would steer one way only: skip it whole
            Binding b = binding;
            b.source = element->first;
            b.element = element->second;
            b.sign = std::string_view(side) == "positive" ? 1.0f : -1.0f;
            pair.push_back(b);
        }
        map.bindings.insert(map.bindings.end(), pair.begin(), pair.end());
    }

    bool ReadAxisOptions(const Json& entry, const std::string& where, Binding& binding) {
        if (entry.contains("scale")) {
            const Json& scale = entry["scale"];
            if (!scale.is_number() || !std::isfinite(scale.get<double>())) {
                Problem(where, "\"scale\" must be a number, not " + Shown(scale) + "; binding skipped");
                return false;
            }
            binding.scale = scale.get<float>();
        }
        if (entry.contains("invert")) {
            if (entry["invert"].is_boolean()) binding.invert = entry["invert"].get<bool>();
            else Problem(where, "\"invert\" must be true or false (ignored)");
        }
        if (entry.contains("range")) {
            const Json& range = entry["range"];
            if (range == "full") binding.range = AxisRange::Full;
            else if (range == "positive") binding.range = AxisRange::Positive;
            else if (range == "negative") binding.range = AxisRange::Negative;
            else {
                Problem(where, "\"range\" must be \"full\", \"positive\" or \"negative\", not " + Shown(range) + "; binding skipped");
                return false;
            }
        }
        return true;
    }

    std::string _source;
    LoadReport& _report;
};

}  // namespace

LoadReport ParseInputMapConfig(std::string_view text, std::string_view sourceName, InputMapConfig& out) {
    LoadReport report;
    Parser parser(sourceName, report);
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        // Find the line for the message: the exception-free parse does not say where it stopped.
        std::string detail = "not valid JSON";
        try {
            const Json again = Json::parse(text.begin(), text.end());
            detail = "not valid JSON (" + Shown(again) + ")";
        } catch (const Json::exception& e) {
            // Not only parse errors: a number beyond double range ("2e308") is an out_of_range.
            detail = e.what();
        }
        parser.Problem("", detail + "; nothing loaded");
        return report;
    }
    if (!root.is_object()) {
        parser.Problem("", "the top level must be an object; nothing loaded");
        return report;
    }
    InputMapConfig config;
    try {
        parser.Parse(root, config);
    } catch (const std::exception& e) {
        // Every read above checks its type first; this only guards against an oversight.
        parser.Problem("", std::string("could not be read: ") + e.what() + "; nothing loaded");
        return report;
    }
    out = std::move(config);
    report.loaded = true;
    return report;
}

LoadReport LoadInputMapConfigFile(const std::string& path, InputMapConfig& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LoadReport report;
        Parser(path, report).Problem("", "cannot be opened; nothing loaded");
        return report;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseInputMapConfig(text.str(), path, out);
}

}  // namespace inputmap
