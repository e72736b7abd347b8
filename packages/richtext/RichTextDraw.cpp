/*
 * Builds the renderer's list of rich texts from two sources: the UI draw list, whose order is
 * kept, and then the active 3D texts. Each item points at the component's parsed runs and font and
 * copies the placement and colour values. Texts that parse to no runs are dropped in both passes.
 */
#include "packages/richtext/RichTextDraw.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "packages/richtext/RichText.h"
#include "packages/richtext/TextMesh3D.h"

namespace richtext {

// The static list is shared by all calls of this overload, so they must not overlap.
void RichTextDraw::Collect(std::vector<RichTextDrawItem>& out) {
    // Reused so a steady frame does not allocate for the list itself.
    static std::vector<engine::UiDrawItem> uiItems;
    engine::UiSystem::Get().CollectDrawables(uiItems);
    Collect(uiItems, out);
}

void RichTextDraw::Collect(const std::vector<engine::UiDrawItem>& uiItems, std::vector<RichTextDrawItem>& out) {
    out.clear();
    for (const engine::UiDrawItem& ui : uiItems) {
        // The UI list mixes all kinds of graphics; the cast picks out the rich texts and passes
        // over the rest, including items with a null source.
        const auto* richText = dynamic_cast<const RichText*>(ui.source);
        if (!richText) continue;
        const ParsedText& parsed = richText->Parsed();
        if (parsed.runs.empty()) continue;
        RichTextDrawItem& item = out.emplace_back();
        item.space = RichTextSpace::Screen;
        item.parsed = &parsed;
        item.font = richText->font.get();
        // Run sizes stay in canvas units; the scale travels beside them, so a change of canvas
        // size needs no new parse.
        item.sizeScale = engine::RectLayout::ScaleOf(richText->Object());
        item.alignment = richText->alignment;
        item.rightToLeft = richText->isRightToLeftText;
        item.wrap = richText->enableWordWrapping;
        item.tint = richText->Tint();
        item.alpha = engine::CanvasGroup::EffectiveAlpha(richText->Object());
        item.rect = ui.rect;
        item.clipped = ui.clipped;
        item.clip = ui.clip;
        item.canvasSortOrder = ui.canvasSortOrder;
        item.source = richText;
    }
    for (const TextMesh3D* mesh : TextMesh3D::Active()) {
        // Written as a negation so that a NaN alpha is skipped too.
        if (!(mesh->color.a > 0)) continue;
        const ParsedText& parsed = mesh->Parsed();
        if (parsed.runs.empty()) continue;
        RichTextDrawItem& item = out.emplace_back();
        item.space = RichTextSpace::World;
        item.parsed = &parsed;
        item.font = mesh->font.get();
        item.sizeScale = mesh->unitsPerPoint;
        item.alignment = mesh->alignment;
        item.rightToLeft = mesh->isRightToLeftText;
        // World items have no rect to wrap in. Tint, alpha and the clip fields keep their
        // defaults, so alpha 1 leaves the fading to the run's own colour.
        item.wrap = false;
        item.world = mesh->GetTransform().LocalToWorld();
        item.source = mesh;
    }
}

}  // namespace richtext
