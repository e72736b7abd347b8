#pragma once
// The rich-text package's names for the engine's UTF-8 helpers (engine/core/Utf8.h), which
// every layer shares.
#include "engine/core/Utf8.h"

namespace richtext {

using engine::AppendUtf8;
using engine::AppendValidUtf8;
using engine::DecodeUtf8;
using engine::EncodeUtf8;
using engine::IsValidUtf8;
using engine::REPLACEMENT_CHARACTER;

}  // namespace richtext
