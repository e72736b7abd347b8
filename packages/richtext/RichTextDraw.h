#pragma once
// What the renderer needs to draw the rich texts: the UI ones in the UI's drawing order, then
// the 3D ones in the world.
//
// A UI rich text also stands in the UI's own draw list (UiSystem::CollectDrawables) as a text
// item without text whose `source` is the RichText; a renderer that walks that list draws the
// matching item of this list there, so rich texts keep their place between images.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiRect.h"
#include "packages/richtext/RichTextParser.h"
#include "packages/richtext/TextAlignment.h"

namespace engine {
class Behaviour;
}

namespace richtext {

class FontAsset;

enum class RichTextSpace { Screen, World };

struct RichTextDrawItem {
    RichTextSpace space = RichTextSpace::Screen;
    // Owned by the component; valid until its text changes or it is destroyed, so use it within
    // the frame it was collected in.
    const ParsedText* parsed = nullptr;
    const FontAsset* font = nullptr;  // null: the renderer's default font
    // Screen: pixels per unit of run size (the canvas scale). World: world units per unit.
    float sizeScale = 1.0f;
    TextAlignment alignment;
    bool rightToLeft = false;  // runs are already in display order; for the renderer's layout choices
    bool wrap = true;

    // Screen texts: the selection tint and the canvas groups' effective alpha.
    engine::Color tint = engine::Color::White();
    float alpha = 1.0f;
    engine::UiRect rect;
    bool clipped = false;  // draw only inside `clip` (a scroll view's viewport)
    engine::UiRect clip;
    int canvasSortOrder = 0;

    // World texts: the object's local-to-world transform.
    engine::Matrix4 world;

    const engine::Behaviour* source = nullptr;  // the RichText or TextMesh3D

    // The colour to draw a run in: its own colour, tinted and faded.
    engine::Color ColorOf(const TextRun& run) const {
        return {run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * tint.a * alpha};
    }
};

class RichTextDraw {
public:
    RichTextDraw() = delete;

    // Replaces `out` with every visible rich text: the UI ones (collected from the UI's draw
    // list, so only those the UI would draw), then the active 3D texts. Texts without any
    // visible run are left out.
    static void Collect(std::vector<RichTextDrawItem>& out);
    // The same from a UI draw list the caller has collected this frame already.
    static void Collect(const std::vector<engine::UiDrawItem>& uiItems, std::vector<RichTextDrawItem>& out);
};

}  // namespace richtext
