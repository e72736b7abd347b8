/*
 * Looks up, in the loaded input maps, the physical control that stands for an action. Load or Set
 * fills the configuration first; until then the lookups have only a default one to search.
 * Keyboard, mouse and pad lookups go through Map to find the first player's map for that device
 * and then scan its bindings in order, while touch scans the custom maps itself. A lookup that
 * finds nothing returns an empty optional.
 */
#include "app/autoplay/InputBindings.h"

#include "packages/inputmap/Actions.h"
#include "packages/inputmap/InputMappingManager.h"

namespace autoplay {

using inputmap::Binding;
using inputmap::BindingSource;
using inputmap::ControllerType;

bool InputBindings::Load(const std::filesystem::path& contentDir, std::string& error) {
    const std::filesystem::path file = contentDir / inputmap::InputMappingManager::DEFAULT_MAP_FILE;
    inputmap::LoadReport report = inputmap::LoadInputMapConfigFile(file.string(), _config);
    if (!report.loaded) {
        // The first problem stands for all of them; the path is named only when the loader gave no
        // reason. On success error is left untouched.
        error = report.problems.empty() ? "cannot read " + file.string() : report.problems.front().Describe();
        return false;
    }
    return true;
}

const inputmap::ControllerMap* InputBindings::Map(ControllerType type) const {
    // The first matching map is the only one searched, so a second one for the same controller is
    // not consulted. The pointer goes into _config and must not be kept across Load or Set.
    for (const inputmap::ControllerMap& m : _config.maps)
        if (m.player == inputmap::Players::Player0 && m.controller == type) return &m;
    return nullptr;
}

std::optional<engine::Key> InputBindings::Key(int action, bool negative) const {
    const inputmap::ControllerMap* map = Map(ControllerType::Keyboard);
    if (!map) return std::nullopt;
    const float wanted = negative ? -1.0f : 1.0f;
    // The source is checked before the cast, since element is a key only for key bindings. The
    // sign must equal 1 or -1 exactly.
    for (const Binding& b : map->bindings)
        if (b.action == action && b.source == BindingSource::Key && b.sign == wanted) return static_cast<engine::Key>(b.element);
    return std::nullopt;
}

std::optional<int> InputBindings::MouseButton(int action) const {
    const inputmap::ControllerMap* map = Map(ControllerType::Mouse);
    if (!map) return std::nullopt;
    for (const Binding& b : map->bindings)
        if (b.action == action && b.source == BindingSource::MouseButton) return b.element;
    return std::nullopt;
}

namespace {

// Which way an axis binding's stick or trigger has to go for the action to read `wanted`.
float AxisSign(const Binding& b, float wanted) {
    float sign = b.range == inputmap::AxisRange::Negative ? -1.0f : 1.0f;
    // A full axis can go either way, so it starts from the wanted side; a half axis keeps its own.
    // Inversion and a negative scale each flip the result: full range, wanted 1, inverted, scale
    // -0.5 gives 1, then -1, then 1 again.
    if (b.range == inputmap::AxisRange::Full) sign = wanted;
    if (b.invert) sign = -sign;
    if (b.scale < 0) sign = -sign;
    return sign;
}

}  // namespace

std::optional<PadControl> InputBindings::Pad(int action, bool negative) const {
    const inputmap::ControllerMap* map = Map(ControllerType::Joystick);
    if (!map) return std::nullopt;
    const float wanted = negative ? -1.0f : 1.0f;
    // Buttons and axes compete in one pass, so whichever matching binding comes first wins; one
    // that cannot give the wanted side is passed over and the search goes on.
    for (const Binding& b : map->bindings) {
        if (b.action != action) continue;
        if (b.source == BindingSource::GamepadButton && b.sign == wanted) {
            PadControl c;
            c.button = static_cast<engine::GamepadButton>(b.element);
            return c;
        }
        // A half-range axis only ever reads one way: it cannot press the other side.
        if (b.source == BindingSource::GamepadAxis && (b.range == inputmap::AxisRange::Full || !negative)) {
            PadControl c;
            c.isAxis = true;
            c.axis = static_cast<engine::GamepadAxis>(b.element);
            c.sign = AxisSign(b, wanted);
            return c;
        }
    }
    return std::nullopt;
}

std::optional<PadControl> InputBindings::PadAxis(int action) const {
    const inputmap::ControllerMap* map = Map(ControllerType::Joystick);
    if (!map) return std::nullopt;
    for (const Binding& b : map->bindings) {
        // Half-range axes are skipped because an analogue action has to read both ways from one
        // control.
        if (b.action != action || b.source != BindingSource::GamepadAxis || b.range != inputmap::AxisRange::Full) continue;
        PadControl c;
        c.isAxis = true;
        c.axis = static_cast<engine::GamepadAxis>(b.element);
        // Asked for the positive side, so sign tells which way to push for a positive reading: -1
        // for an axis that is only inverted.
        c.sign = AxisSign(b, 1.0f);
        return c;
    }
    return std::nullopt;
}

std::optional<int> InputBindings::TouchElement(int action) const {
    // Goes on to later custom maps when an earlier one lacks the action, which Map, stopping at
    // the first, would not do.
    for (const inputmap::ControllerMap& m : _config.maps) {
        if (m.player != inputmap::Players::Player0 || m.controller != ControllerType::Custom) continue;
        for (const Binding& b : m.bindings)
            if (b.action == action && (b.source == BindingSource::CustomButton || b.source == BindingSource::CustomAxis)) return b.element;
    }
    return std::nullopt;
}

}  // namespace autoplay
