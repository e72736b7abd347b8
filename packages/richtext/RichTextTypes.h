#pragma once

namespace richtext {

// Registers RichText and TextMesh3D for content; safe to call more than once.
void RegisterRichTextTypes();

}  // namespace richtext
