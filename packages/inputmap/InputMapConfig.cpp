/*
 * Turns the JSON input configuration into an InputMapConfig, collecting problems along the way
 * instead of stopping at the first. Text goes through the JSON parser, then a Parser walks the
 * tree from the top level down to single bindings, and an entry it cannot use is left out while
 * its neighbours still load. Custom controllers are read before maps, because maps look them up by
 * name and their bindings by element. The caller's configuration is replaced only once the text
 * has parsed to an object. Callers choose how strict to be: LogProblems reports and carries on,
 * while CheckInputMapFile fails on any problem.
 */
#include "packages/inputmap/InputMapConfig.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <set>

#include "engine/content/FileText.h"
#include "engine/content/Json.h"
#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Key.h"
#include "packages/inputmap/Actions.h"

namespace inputmap {
namespace {

using engine::JsonValue;

constexpr std::string_view LOG_CONTEXT = "InputMap";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A short rendering of a JSON value for messages, so a bad entry can be found in the file.
std::string Shown(const JsonValue& value) {
    // Text over 60 characters is cut to 57 plus three dots, so the result stays at 60 and a large
    // nested value cannot flood a message.
    std::string text = value.Dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// The type is tested first, so the number 0 never matches the text "0".
bool IsText(const JsonValue& value, std::string_view text) { return value.IsString() && value.AsString() == text; }

// Walks one configuration and writes what it finds into the caller's report. It holds that report
// by reference, so the report must outlive the parser; the source name is copied.
class Parser {
public:
    Parser(std::string_view source, LoadReport& report) : _source(source), _report(report) {}

    // "input.json:12:9: maps[2].bindings[4] (Jump): unknown key \"Spcae\"", and what a forgiving
    // load does about it ("binding skipped").
    void Problem(engine::SourcePos at, const std::string& where, const std::string& what, std::string then = {}) {
        std::string message = engine::FormatPos(_source, at);
        // Problems that concern the whole file pass an empty location, and skipping it here avoids
        // a doubled colon.
        if (!where.empty()) message += ": " + where;
        message += ": " + what;
        _report.problems.push_back({std::move(message), std::move(then)});
    }
    void Problem(const JsonValue& at, const std::string& where, const std::string& what, std::string then = {}) {
        Problem(at.Pos(), where, what, std::move(then));
    }

    // Fills `config` from a root the caller has already found to be an object. Fields that are
    // absent keep the values `config` came with.
    void Parse(const JsonValue& root, InputMapConfig& config) {
        CheckFields(root, "top level", {"stickDeadZone", "triggerDeadZone", "customControllers", "maps"});
        ReadDeadZone(root, "stickDeadZone", config.stickDeadZone);
        ReadDeadZone(root, "triggerDeadZone", config.triggerDeadZone);

        if (const JsonValue* list = root.Find("customControllers")) {
            if (!list->IsArray()) {
                Problem(*list, "customControllers", "must be a list");
            } else {
                // These definitions have to be complete before the first map is read: maps hold
                // pointers into this list while their bindings are parsed, and adding to it would
                // invalidate them.
                for (size_t i = 0; i < list->Size(); ++i) ReadCustomController((*list)[i], Index("customControllers", i), config);
            }
        }

        const JsonValue* maps = root.Find("maps");
        if (!maps) {
            // A problem but not a failed load: the caller still receives a configuration, with
            // dead zones and controllers but no maps.
            Problem(root, "top level", "has no \"maps\": no input is mapped");
            return;
        }
        if (!maps->IsArray()) {
            Problem(*maps, "maps", "must be a list");
            return;
        }
        for (size_t i = 0; i < maps->Size(); ++i) ReadMap((*maps)[i], Index("maps", i), config);
    }

private:
    // Positions count from 0, so the third map is shown as "maps[2]".
    static std::string Index(std::string_view list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

    // Fields starting with "_" are notes for people and are skipped.
    void CheckFields(const JsonValue& object, const std::string& where, std::initializer_list<std::string_view> known) {
        for (const auto& [key, value] : object.Members()) {
            // The empty test guards key[0], since JSON allows an empty field name.
            if (!key.empty() && key[0] == '_') continue;
            bool found = false;
            for (std::string_view k : known) found = found || k == key;
            if (!found) Problem(value, where, "unknown field " + Quoted(key) + "", "ignored");
        }
    }

    // `out` already holds the default. A missing field leaves it silently, and a bad one leaves it
    // with a message naming the value kept.
    void ReadDeadZone(const JsonValue& root, const char* field, float& out) {
        const JsonValue* value = root.Find(field);
        if (!value) return;
        // Written as a negated range test so that NaN, which fails both comparisons, is refused as
        // well. Both ends are accepted: 0 and 0.95 pass, 1 does not.
        if (!value->IsNumber() || !(value->AsNumber() >= 0.0 && value->AsNumber() <= 0.95)) {
            Problem(*value, field, "must be a number from 0 to 0.95, not " + Shown(*value), "using " + std::to_string(out));
            return;
        }
        out = static_cast<float>(value->AsNumber());
    }

    static std::optional<int> ReadInt(const JsonValue& value) {
        // The range is tested before the cast, so 3000000000 gives an empty result instead of a
        // wrapped number.
        if (!value.IsInteger() || value.AsInt() < INT32_MIN || value.AsInt() > INT32_MAX) return std::nullopt;
        return static_cast<int>(value.AsInt());
    }

    // Builds the definition in a local and appends it as the last step, so a controller that is
    // refused leaves no trace in `config`. Maps naming such a controller are then skipped too,
    // because the lookup by name fails.
    void ReadCustomController(const JsonValue& entry, const std::string& where, InputMapConfig& config) {
        if (!entry.IsObject()) {
            Problem(entry, where, "must be an object, not " + Shown(entry));
            return;
        }
        CheckFields(entry, where, {"name", "sourceId", "typeGuid", "axes", "buttons"});
        CustomControllerDefinition definition;
        const JsonValue& name = entry.Get("name");
        if (!name.IsString() || name.AsString().empty()) {
            Problem(entry, where, "needs a \"name\"", "controller skipped");
            return;
        }
        definition.name = name.AsString();
        const std::string here = where + " (" + Quoted(definition.name) + ")";
        const JsonValue* sourceIdValue = entry.Find("sourceId");
        // A missing "sourceId" counts as 0. Two controllers that both omit it therefore clash in
        // the check below, and the second is skipped.
        std::optional<int> sourceId = sourceIdValue ? ReadInt(*sourceIdValue) : std::optional<int>(0);
        // Only a field that is present can lead here, since a missing one was given 0, so the
        // pointer used in the message is not null.
        if (!sourceId) {
            Problem(*sourceIdValue, here, "\"sourceId\" must be an integer", "controller skipped");
            return;
        }
        definition.sourceId = *sourceId;
        // Both have to be unique: maps find a controller by its name, and the source id becomes
        // the id of the CustomController built from the definition.
        for (const CustomControllerDefinition& other : config.customControllers) {
            if (other.name == definition.name || other.sourceId == definition.sourceId) {
                Problem(entry, here, "has the same name or sourceId as an earlier controller", "controller skipped");
                return;
            }
        }
        if (const JsonValue* guid = entry.Find("typeGuid")) {
            if (guid->IsString()) definition.typeGuid = guid->AsString();
            else Problem(*guid, here, "\"typeGuid\" must be text", "ignored");
        }
        // One pair of sets serves both lists, so an axis and a button may not share an id or a
        // name. Axes are read first and win: if an axis has id 3, a button with id 3 is skipped.
        std::set<int> ids;
        std::set<std::string> names;
        ReadElements(entry, "axes", here, definition.axes, ids, names);
        ReadElements(entry, "buttons", here, definition.buttons, ids, names);
        // Appended even when some elements were skipped or there are none; bindings that name a
        // missing element are refused later, one by one.
        config.customControllers.push_back(std::move(definition));
    }

    // Appends the usable elements of one list to `out` in file order, which becomes the order of
    // the values in CustomController. A missing list is allowed and means no elements.
    void ReadElements(const JsonValue& entry, const char* field, const std::string& where, std::vector<CustomElement>& out,
                      std::set<int>& ids, std::set<std::string>& names) {
        const JsonValue* list = entry.Find(field);
        if (!list) return;
        if (!list->IsArray()) {
            Problem(*list, where + "." + field, "must be a list");
            return;
        }
        for (size_t i = 0; i < list->Size(); ++i) {
            const std::string here = where + "." + Index(field, i);
            const JsonValue& element = (*list)[i];
            const JsonValue* idValue = element.Find("id");
            std::optional<int> id = idValue ? ReadInt(*idValue) : std::nullopt;
            // Both parts are required because a binding may name an element by either one.
            if (!id || !element.Get("name").IsString()) {
                Problem(element, here, "needs an integer \"id\" and a \"name\"", "element skipped");
                continue;
            }
            // Runs after the check above, so an element that is skipped for its id or name does
            // not add complaints about its other fields.
            CheckFields(element, here, {"id", "name"});
            const std::string name = element.Get("name").AsString();
            // An insert reports whether the entry was new, so testing and recording are one step.
            if (!ids.insert(*id).second || !names.insert(name).second) {
                Problem(element, here, "repeats an earlier element's id or name", "element skipped");
                continue;
            }
            out.push_back(CustomElement{*id, name});
        }
    }

    // Accepts the name or the number of the two known players: "System" and 9999999 mean the same,
    // while 1 gives nothing.
    static std::optional<int> ReadPlayer(const JsonValue& value) {
        if (IsText(value, "Player0")) return Players::Player0;
        if (IsText(value, "System")) return Players::System;
        if (std::optional<int> id = ReadInt(value); id && (*id == Players::Player0 || *id == Players::System)) return id;
        return std::nullopt;
    }

    // Goes by ControllerTypeName, so names are accepted here but numbers are not. A new controller
    // type has to be added to this list too, or the file cannot name it.
    static std::optional<ControllerType> ReadControllerType(const JsonValue& value) {
        for (ControllerType type : {ControllerType::Keyboard, ControllerType::Mouse, ControllerType::Joystick, ControllerType::Custom}) {
            if (IsText(value, ControllerTypeName(type))) return type;
        }
        return std::nullopt;
    }

    // Takes a name or its number, like ReadPlayer, but here a bad value is not fatal: the caller
    // falls back to the default category.
    static std::optional<int> ReadCategory(const JsonValue& value) {
        if (IsText(value, "Default")) return ActionCategories::Default;
        if (IsText(value, "System")) return ActionCategories::System;
        if (std::optional<int> id = ReadInt(value); id && (*id == ActionCategories::Default || *id == ActionCategories::System)) return id;
        return std::nullopt;
    }

    // The controller definition a Custom map names; null (and a problem) when it names none.
    const CustomControllerDefinition* ReadCustomControllerName(const JsonValue& entry, const std::string& where,
                                                               const InputMapConfig& config, ControllerMap& map) {
        // The returned pointer points into config.customControllers, so it holds only while that
        // list is left unchanged, as it is once maps are being read.
        const JsonValue& name = entry.Get("customController");
        if (name.IsString()) {
            map.customController = name.AsString();
            for (const CustomControllerDefinition& d : config.customControllers) {
                if (d.name == map.customController) return &d;
            }
        }
        // An absent field has no position of its own, so the message then points at the whole map
        // entry.
        Problem(name.IsNull() ? entry : name, where, "\"customController\" must name one of \"customControllers\"", "map skipped");
        return nullptr;
    }

    // Reads the header fields first and the bindings last. A bad player, controller, custom
    // controller name or binding list drops the map, since its bindings could not be placed; a bad
    // category or layout only falls back to the default.
    void ReadMap(const JsonValue& entry, const std::string& where, InputMapConfig& config) {
        if (!entry.IsObject()) {
            Problem(entry, where, "must be an object, not " + Shown(entry) + "", "map skipped");
            return;
        }
        CheckFields(entry, where, {"player", "controller", "customController", "category", "layout", "bindings"});
        ControllerMap map;
        std::optional<int> player = ReadPlayer(entry.Get("player"));
        if (!player) {
            // Points at the bad value when there is one and otherwise at the map that lacks it.
            Problem(entry.Has("player") ? entry.Get("player") : entry, where, "\"player\" must be \"Player0\" or \"System\"", "map skipped");
            return;
        }
        map.player = *player;
        std::optional<ControllerType> type = ReadControllerType(entry.Get("controller"));
        if (!type) {
            Problem(entry.Has("controller") ? entry.Get("controller") : entry, where,
                    "\"controller\" must be \"Keyboard\", \"Mouse\", \"Joystick\" or \"Custom\"", "map skipped");
            return;
        }
        map.controller = *type;
        // Stays null for keyboard, mouse and joystick maps. The element readers use it only in
        // their Custom cases, which are reached only after the lookup below has succeeded.
        const CustomControllerDefinition* custom = nullptr;
        if (map.controller == ControllerType::Custom) {
            custom = ReadCustomControllerName(entry, where, config, map);
            if (!custom) return;
        } else if (const JsonValue* name = entry.Find("customController")) {
            Problem(*name, where, "\"customController\" only applies to Custom maps", "ignored");
        }
        if (const JsonValue* category = entry.Find("category")) {
            // On an unknown category nothing is assigned, so the map keeps the category it was
            // constructed with.
            if (std::optional<int> id = ReadCategory(*category)) map.category = *id;
            else Problem(*category, where, "unknown category " + Shown(*category) + "", "using Default");
        }
        // ReadInt gives an empty result for text or fractions, and an empty optional is unequal to
        // any number. So "Default" and 0 pass, while "Other" and 1 are reported.
        if (const JsonValue* layout = entry.Find("layout"); layout && !IsText(*layout, "Default") && ReadInt(*layout) != Layouts::Default) {
            Problem(*layout, where, "unknown layout " + Shown(*layout) + "", "using Default");
        }
        map.layout = Layouts::Default;

        // Later messages carry the kind of device as well, such as maps[2] (Joystick).bindings[4],
        // because the same action can be bound in several maps.
        const std::string label = where + " (" + std::string(ControllerTypeName(map.controller)) + ")";
        const JsonValue& bindings = entry.Get("bindings");
        if (!bindings.IsArray()) {
            Problem(bindings.IsNull() ? entry : bindings, label, "needs a list of \"bindings\"", "map skipped");
            return;
        }
        for (size_t i = 0; i < bindings.Size(); ++i) {
            // A binding that fails reports itself and adds nothing to the map. The loop goes on,
            // and the map is kept even if no binding survives.
            ReadBinding(bindings[i], label + "." + Index("bindings", i), map, custom);
        }
        config.maps.push_back(std::move(map));
    }

    // --- bindings ---

    static std::optional<int> ReadAction(const JsonValue& value) {
        // Text is looked up by action name and an integer by identifier. Retired identifiers such
        // as 14 find nothing, so a binding to one is reported as an unknown action.
        std::optional<ActionInfo> action;
        if (value.IsString()) action = FindAction(value.AsString());
        else if (std::optional<int> id = ReadInt(value)) action = FindAction(*id);
        return action ? std::optional<int>(action->id) : std::nullopt;
    }

    using Element = std::optional<std::pair<BindingSource, int>>;

    // The element a digital source names on this kind of controller, or empty (and a problem).
    Element DigitalElement(const JsonValue& value, ControllerType type, const CustomControllerDefinition* custom, const std::string& where) {
        switch (type) {
            case ControllerType::Keyboard:
                if (value.IsString()) {
                    // Keys are accepted by name only; a number falls through to the message below.
                    if (auto key = engine::ParseKey(value.AsString())) return std::pair{BindingSource::Key, static_cast<int>(*key)};
                }
                Problem(value, where, "unknown key " + Shown(value));
                return std::nullopt;
            case ControllerType::Mouse: {
                // A number and a name cannot both apply, because ReadInt gives nothing for text.
                // "Right" becomes 1, and the range test then covers numbers from the file such as
                // -1 or 7.
                std::optional<int> button = ReadInt(value);
                if (IsText(value, "Left")) button = 0;
                if (IsText(value, "Right")) button = 1;
                if (IsText(value, "Middle")) button = 2;
                if (button && *button >= 0 && *button < engine::MOUSE_BUTTON_COUNT) return std::pair{BindingSource::MouseButton, *button};
                Problem(value, where, "unknown mouse button " + Shown(value) + " (0-2, Left, Right or Middle)");
                return std::nullopt;
            }
            case ControllerType::Joystick:
                if (value.IsString()) {
                    if (auto button = engine::ParseGamepadButton(value.AsString())) {
                        return std::pair{BindingSource::GamepadButton, static_cast<int>(*button)};
                    }
                }
                Problem(value, where, "unknown gamepad button " + Shown(value));
                return std::nullopt;
            case ControllerType::Custom:
                // The binding stores the element's id, not its position, matching what
                // CustomController takes in its getters.
                if (auto id = CustomElementId(value, custom->buttons)) return std::pair{BindingSource::CustomButton, *id};
                Problem(value, where, Quoted(custom->name) + " has no button " + Shown(value));
                return std::nullopt;
        }
        // Reached only for a value outside the enum, since each case above returns.
        return std::nullopt;
    }

    // The counterpart of DigitalElement for the "axis" field. The result pairs the kind of source
    // with a number whose meaning depends on that kind, so the two must be stored together.
    Element AxisElement(const JsonValue& value, ControllerType type, const CustomControllerDefinition* custom, const std::string& where) {
        switch (type) {
            case ControllerType::Keyboard:
                Problem(value, where, "a keyboard has no axes: use a \"positive\"/\"negative\" key pair");
                return std::nullopt;
            case ControllerType::Mouse:
                // Names are compared exactly, so "x" is refused. Unlike mouse buttons, mouse axes
                // cannot be given as numbers.
                if (IsText(value, "X")) return std::pair{BindingSource::MouseAxis, static_cast<int>(MouseAxis::X)};
                if (IsText(value, "Y")) return std::pair{BindingSource::MouseAxis, static_cast<int>(MouseAxis::Y)};
                if (IsText(value, "Wheel")) return std::pair{BindingSource::MouseAxis, static_cast<int>(MouseAxis::Wheel)};
                Problem(value, where, "unknown mouse axis " + Shown(value) + " (X, Y or Wheel)");
                return std::nullopt;
            case ControllerType::Joystick:
                if (value.IsString()) {
                    if (auto axis = engine::ParseGamepadAxis(value.AsString())) {
                        return std::pair{BindingSource::GamepadAxis, static_cast<int>(*axis)};
                    }
                }
                Problem(value, where, "unknown gamepad axis " + Shown(value));
                return std::nullopt;
            case ControllerType::Custom:
                if (auto id = CustomElementId(value, custom->axes)) return std::pair{BindingSource::CustomAxis, *id};
                Problem(value, where, Quoted(custom->name) + " has no axis " + Shown(value));
                return std::nullopt;
        }
        return std::nullopt;
    }

    static std::optional<int> CustomElementId(const JsonValue& value, const std::vector<CustomElement>& elements) {
        for (const CustomElement& e : elements) {
            // The JSON type decides which part can match: 3 matches only the id 3, and "3" only an
            // element named 3. Ids and names are unique within a controller, so the order of the
            // list does not matter.
            if (IsText(value, e.name) || ReadInt(value) == e.id) return e.id;
        }
        return std::nullopt;
    }

    // Settles the action and which of three forms the entry has, then hands over to the reader for
    // that form. Those readers add to the map themselves, and only after their own checks pass.
    void ReadBinding(const JsonValue& entry, const std::string& where, ControllerMap& map, const CustomControllerDefinition* custom) {
        if (!entry.IsObject()) {
            Problem(entry, where, "must be an object, not " + Shown(entry) + "", "binding skipped");
            return;
        }
        CheckFields(entry, where, {"action", "key", "button", "axis", "positive", "negative", "sign", "scale", "invert", "range"});
        const JsonValue* actionValue = entry.Find("action");
        std::optional<int> action = actionValue ? ReadAction(*actionValue) : std::nullopt;
        if (!action) {
            if (actionValue) Problem(*actionValue, where, "unknown action " + Shown(*actionValue) + "", "binding skipped");
            else Problem(entry, where, "needs an \"action\"", "binding skipped");
            return;
        }
        // From here on messages use the action's name, even where the file gave its number.
        const std::string here = where + " (" + std::string(ActionName(*action)) + ")";

        const bool isKeyboard = map.controller == ControllerType::Keyboard;
        // The same kind of binding goes by a different field on a keyboard, so a keyboard entry
        // with only "button" counts as having no source and is refused below.
        const char* digitalField = isKeyboard ? "key" : "button";
        const bool hasSingle = entry.Has(digitalField);
        const bool hasAxis = entry.Has("axis");
        // Either side is enough, and both together still count as one form.
        const bool hasPair = entry.Has("positive") || entry.Has("negative");
        // The bools add up as 0 or 1 each. A key alone gives 1 and passes; a key with an axis
        // gives 2 and an entry with only an action gives 0, and both are skipped.
        if (hasSingle + hasAxis + hasPair != 1) {
            Problem(entry, here, std::string("needs exactly one of \"") + digitalField + "\", \"axis\" or a \"positive\"/\"negative\" pair", "binding skipped");
            return;
        }
        // A stray "button" next to a valid keyboard source is reported, but the binding still
        // loads from that source.
        if (isKeyboard && entry.Has("button")) Problem(entry.Get("button"), here, "keyboard bindings name a \"key\", not a \"button\"");

        Binding binding;
        binding.action = *action;
        // The reader is chosen by the form found above; exactly one of the three flags is set
        // here.
        if (hasAxis) ReadAxisBinding(entry, here, binding, map, custom);
        else if (hasSingle) ReadDigitalBinding(entry, digitalField, here, binding, map, custom);
        else ReadPairBinding(entry, here, binding, map, custom);
    }

    void ReadAxisBinding(const JsonValue& entry, const std::string& where, Binding binding, ControllerMap& map,
                         const CustomControllerDefinition* custom) {
        Element element = AxisElement(entry.Get("axis"), map.controller, custom, where);
        if (!element) return;
        binding.source = element->first;
        binding.element = element->second;
        // Runs before the push, so a bad scale or range leaves the map as it was.
        if (!ReadAxisOptions(entry, where, binding)) return;
        // Checked last, so a binding that has already been skipped gets no extra message about its
        // sign.
        if (const JsonValue* sign = entry.Find("sign")) Problem(*sign, where, "\"sign\" applies to keys and buttons; axes use \"invert\"", "ignored");
        map.bindings.push_back(binding);
    }

    // Despite the refusal, the binding itself goes on. The first of the three options found
    // produces the message, which names them all, so an entry with two of them is reported once.
    void RefuseAxisOptions(const JsonValue& entry, const std::string& where) {
        for (const char* option : {"scale", "invert", "range"}) {
            if (const JsonValue* value = entry.Find(option)) {
                Problem(*value, where, "\"scale\", \"invert\" and \"range\" apply to axes only", "ignored");
                return;
            }
        }
    }

    void ReadDigitalBinding(const JsonValue& entry, const char* field, const std::string& where, Binding binding, ControllerMap& map,
                            const CustomControllerDefinition* custom) {
        RefuseAxisOptions(entry, where);
        Element element = DigitalElement(entry.Get(field), map.controller, custom, where);
        if (!element) return;
        binding.source = element->first;
        binding.element = element->second;
        if (const JsonValue* sign = entry.Find("sign")) {
            // Only "negative" changes anything: the input then pushes its action by -1. With a
            // missing or bad "sign" the binding keeps the sign it was constructed with.
            if (IsText(*sign, "negative")) binding.sign = -1.0f;
            else if (!IsText(*sign, "positive")) Problem(*sign, where, "\"sign\" must be \"positive\" or \"negative\"", "using positive");
        }
        map.bindings.push_back(binding);
    }

    // Turns one entry into up to two ordinary bindings of the same action with opposite signs, so
    // "positive": D and "negative": A become D with +1 and A with -1. A single side is accepted
    // and gives one binding.
    void ReadPairBinding(const JsonValue& entry, const std::string& where, const Binding& binding, ControllerMap& map,
                         const CustomControllerDefinition* custom) {
        RefuseAxisOptions(entry, where);
        if (const JsonValue* sign = entry.Find("sign")) Problem(*sign, where, "\"sign\" has no meaning in a positive/negative pair", "ignored");
        // The halves wait here until both sides have been resolved. Adding them straight to the
        // map would leave the first behind when the second fails.
        std::vector<Binding> pair;
        for (const char* side : {"positive", "negative"}) {
            const JsonValue* value = entry.Find(side);
            if (!value) continue;
            Element element = DigitalElement(*value, map.controller, custom, where + "." + side);
            if (!element) return;  // half a pair would steer one way only: skip it whole
            // Each side starts from its own copy of the shared binding, so the first side's
            // element and sign do not carry over to the second.
            Binding b = binding;
            b.source = element->first;
            b.element = element->second;
            // Wrapped in a string_view because comparing two char pointers would compare
            // addresses, not text.
            b.sign = std::string_view(side) == "positive" ? 1.0f : -1.0f;
            pair.push_back(b);
        }
        map.bindings.insert(map.bindings.end(), pair.begin(), pair.end());
    }

    // Applies the optional axis settings and returns false when the binding has to be dropped.
    // `binding` may be partly changed by then, so the caller must discard it. A bad "invert" is
    // merely ignored, while a bad "scale" or "range" is fatal.
    bool ReadAxisOptions(const JsonValue& entry, const std::string& where, Binding& binding) {
        if (const JsonValue* scale = entry.Find("scale")) {
            // Read before the type is known, but the test below checks IsNumber first, so the
            // value is not used for anything else.
            const double value = scale->AsNumber();
            // Zero silences the binding; beyond the limit a pixel of mouse motion or the noise
            // of a resting stick is a full turn, and a huge value overflows the float to infinity.
            if (!scale->IsNumber() || !std::isfinite(value) || value == 0.0 || std::fabs(value) > InputMapConfig::MAX_AXIS_SCALE) {
                Problem(*scale, where,
                        "\"scale\" must be a number other than 0 between -" + Shown(JsonValue::MakeNumber(InputMapConfig::MAX_AXIS_SCALE)) +
                            " and " + Shown(JsonValue::MakeNumber(InputMapConfig::MAX_AXIS_SCALE)) + ", not " + Shown(*scale),
                        "binding skipped");
                return false;
            }
            binding.scale = static_cast<float>(value);
        }
        if (const JsonValue* invert = entry.Find("invert")) {
            if (invert->IsBool()) binding.invert = invert->AsBool();
            else Problem(*invert, where, "\"invert\" must be true or false", "ignored");
        }
        // A missing range leaves the binding's own default in place.
        if (const JsonValue* range = entry.Find("range")) {
            if (IsText(*range, "full")) binding.range = AxisRange::Full;
            else if (IsText(*range, "positive")) binding.range = AxisRange::Positive;
            else if (IsText(*range, "negative")) binding.range = AxisRange::Negative;
            else {
                Problem(*range, where, "\"range\" must be \"full\", \"positive\" or \"negative\", not " + Shown(*range) + "", "binding skipped");
                return false;
            }
        }
        return true;
    }

    // An owned copy, as the constructor receives only a view and messages need the name for as
    // long as parsing lasts.
    std::string _source;
    LoadReport& _report;
};

}  // namespace

// Reads a whole configuration from text; `sourceName` is used only in messages. If the text is not
// valid JSON or its top level is not an object, `out` keeps its earlier contents, so a failed
// reload does not wipe a working configuration.
LoadReport ParseInputMapConfig(std::string_view text, std::string_view sourceName, InputMapConfig& out) {
    LoadReport report;
    // Created before the JSON is parsed so that syntax errors are reported in the same format as
    // later problems.
    Parser parser(sourceName, report);
    JsonValue root;
    engine::JsonError error;
    if (!engine::ParseJson(text, root, error)) {
        parser.Problem(error.pos, "", error.message + "", "nothing loaded");
        return report;
    }
    if (!root.IsObject()) {
        parser.Problem(root, "", "the top level must be an object", "nothing loaded");
        return report;
    }
    // Starts from a fresh configuration, so nothing from an earlier load mixes with this one.
    InputMapConfig config;
    parser.Parse(root, config);
    out = std::move(config);
    // Means that a configuration was delivered, not that it was free of problems; for that, look
    // at the problem list.
    report.loaded = true;
    return report;
}

// Reads the file and passes its text on. Messages name `sourceName` when given and otherwise the
// path.
LoadReport LoadInputMapConfigFile(const std::string& path, InputMapConfig& out, std::string_view sourceName) {
    const std::string name = sourceName.empty() ? path : std::string(sourceName);
    std::string text;
    std::string error;
    if (!engine::ReadFileText(path, text, error)) {
        LoadReport report;
        // The temporary parser only formats the message and writes it through its reference into
        // `report`, which is why the report is declared first. There is no text to point into, so
        // a default position is used.
        Parser(name, report).Problem(engine::SourcePos{}, "", error + "", "nothing loaded");
        return report;
    }
    return ParseInputMapConfig(text, name, out);
}

// The strict reading of the same loader: even a problem whose consequence is "ignored" makes the
// file fail. The configuration is thrown away, and `error` is written only on failure.
bool CheckInputMapFile(const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
    InputMapConfig config;
    const LoadReport report = LoadInputMapConfigFile(file.string(), config, contentPath);
    if (report.problems.empty()) return true;
    // Uses the message without its consequence, since "binding skipped" describes a forgiving load
    // and not this check.
    error = report.problems.front().message;
    // With four problems, the text is the first message followed by "(and 3 more problems)".
    if (report.problems.size() > 1) error += " (and " + std::to_string(report.problems.size() - 1) + " more problems)";
    return false;
}

// For callers that keep a partly usable configuration: each problem becomes its own error entry,
// including those that were only ignored.
void LogProblems(const LoadReport& report) {
    for (const LoadProblem& problem : report.problems) engine::Log::Error(problem.Describe(), LOG_CONTEXT);
}

// Joins the two parts with a semicolon, as in "unknown field; ignored", and leaves out the
// separator when no consequence was given.
std::string LoadProblem::Describe() const { return consequence.empty() ? message : message + "; " + consequence; }

}  // namespace inputmap
