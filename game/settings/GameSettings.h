#pragma once
// The player's options as one record, and its one-line stored form under the preference key
// "Settings": the fourteen fields below in this order, joined by "_", for example the defaults
//
//     0_0_0_1_1_1_1_False_False_True_True_True_True_True
//
// Integers in plain decimal, floats in at most seven significant digits with a point, booleans as
// "True" / "False". Lines already on players' devices rely on this order and form: never reorder
// or insert fields; a new setting goes after the last one.
//
// Reading is all or nothing: a line that is short or has a piece that does not parse leaves the
// record at its defaults and says why, so a damaged line can never leave half of the player's
// settings from the line and half from the defaults. A float is read with a point or a comma as
// its decimal separator, so lines written where the system used a comma keep working. Pieces after
// the fourteenth are ignored (a later version may have added fields).
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class GameSettings {
public:
    static constexpr const char* SETTINGS_SAVE_TAG = "Settings";
    static constexpr int FIELD_COUNT = 14;
    static constexpr char SEPARATOR = '_';

    std::string Serialize() const;
    // False, with `error` saying which piece and why, when the line cannot be read; the record
    // then holds the defaults.
    bool DeSerialize(std::string_view settings, std::string* error = nullptr);

    bool operator==(const GameSettings&) const = default;

    int32_t resolution = 0;
    int32_t screenMode = 0;
    int32_t vSync = 0;
    float musicVolume = 1.0f;
    float sfxVolume = 1.0f;
    float ambientVolume = 1.0f;
    float cameraSensitivity = 1.0f;
    bool invertX = false;
    bool invertY = false;
    bool enableHdr = true;
    bool enablePostProcessing = true;
    bool enableShadows = true;
    bool enableFog = true;
    bool enableHighRes = true;
};

}  // namespace game
