// The touch controller's identifiers, as game code names them, against the input configuration
// the on-screen controls feed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/Json.h"
#include "game/input/InputConsts.h"

namespace {

namespace Touch = game::InputConsts::CustomController::TouchControls;

// Parses the shipped input.json, finds the touch controller by name, then compares its ids with
// the constants. The ASSERT on parsing stops the test with the parser's own message, since nothing
// below means much without the config.
TEST(InputConstsTest, TheTouchControllerIsTheOneTheShippedInputMapsDefine) {
    engine::JsonValue config;
    engine::JsonError error;
    ASSERT_TRUE(engine::ParseJsonFile(std::filesystem::path(IB_SOURCE_CONTENT_DIR) / "input.json", config, error)) << error.Describe();
    const engine::JsonValue* touch = nullptr;
    // The loop runs on after a match, so if two controllers shared the name the last one would be
    // checked.
    for (const engine::JsonValue& c : config.Get("customControllers").Items())
        if (c.Get("name").AsString() == Touch::name) touch = &c;
    // Must be an ASSERT: the lines below dereference the pointer, which stays null when no
    // controller has that name.
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->Get("sourceId").AsInt(), Touch::sourceId);
    EXPECT_EQ(touch->Get("typeGuid").AsString(), Touch::typeGuid);

    struct Element {
        const char* list;
        const char* name;
        int id;
    };
    // A constant that gets no row here is not compared with the configuration, so a new control
    // needs its own row.
    const Element elements[] = {{"axes", "MoveHorizontal", Touch::Axis::MoveHorizontal}, {"axes", "MoveVertical", Touch::Axis::MoveVertical},
                                {"axes", "LookX", Touch::Axis::LookX},                   {"axes", "LookY", Touch::Axis::LookY},
                                {"buttons", "ChangeCamera", Touch::Button::ChangeCamera}, {"buttons", "Aim", Touch::Button::Aim},
                                {"buttons", "Jump", Touch::Button::Jump},                 {"buttons", "Fire", Touch::Button::Fire},
                                {"buttons", "Crouch", Touch::Button::Crouch}};
    for (const Element& e : elements) {
        bool found = false;
        // Name and id must match in the same item. If the ids of Aim and Jump were swapped, both
        // numbers would still be in the list, yet both rows would fail.
        for (const engine::JsonValue& item : touch->Get(e.list).Items())
            found = found || (item.Get("name").AsString() == e.name && item.Get("id").AsInt() == e.id);
        EXPECT_TRUE(found) << e.list << " " << e.name << " = " << e.id;
    }
}

}  // namespace
