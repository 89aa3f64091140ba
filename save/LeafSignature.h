#pragma once
// The signature of a saved subtree: HMAC-SHA1 over the subtree's leaves
// ("key=value", or the value alone where no key is above it; identity tags left
// out with everything under them), sorted in the en-US culture-aware order and
// each followed by "|". Characters outside ASCII are signed as "?" (two for a
// character beyond the basic plane). The text is never built whole.
//
// Any thread; the document must not change during the call.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/crypto/Crypto.h"
#include "engine/Json.h"

namespace Moorfield::GenericStore {

// The raw MAC of the subtree's leaves under the key, which is asked for once
// the leaves are gathered (so a document that can't be signed fails as such).
Core::Bytes SignLeaves(const Engine::Json& node, const std::function<std::string()>& signingKey);

// Walks the subtree's leaves in document order: emit(key or null, value text)
// for every string, number and boolean.
void VisitLeaves(const std::string* key, const Engine::Json& node,
                 const std::function<void(const std::string*, std::string_view)>& emit);

// UTF-8 text as the ASCII bytes that are signed.
void AppendAscii(std::string& out, std::string_view text);

}  // namespace Moorfield::GenericStore
