/*
 * Adds both text components to the engine's global type registry, each under a string equal to its
 * class name.
 */
#include "packages/richtext/RichTextTypes.h"

#include "engine/content/Reflection.h"
#include "packages/richtext/RichText.h"
#include "packages/richtext/TextMesh3D.h"

namespace richtext {

void RegisterRichTextTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<RichText>("RichText");
    registry.Register<TextMesh3D>("TextMesh3D");
}

}  // namespace richtext
