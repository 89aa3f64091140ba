#pragma once
// The signature of a saved subtree: HMAC-SHA1 over the subtree's leaves
// ("key=value", or the value alone where no key is above it; identity tags left
// out with everything under them), sorted in the en-US culture-aware order (ICU's
// collator) and each followed by "|"; a real is signed with the shortest digits
// that read back as the same double. Characters outside ASCII are signed as "?"
// (two for a character beyond the basic plane). The signed text is never joined
// in one piece: it goes to the MAC a piece, or a name group, at a time.
// Files signed before carry the older rule (LeafRule::Folded): letters folded,
// every other byte by its value, reals to 15 digits.
//
// Any thread; the document must not change during the call.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/crypto/Crypto.h"
#include "engine/Json.h"

namespace Moorfield::GenericStore {

enum class LeafRule { Collated, Folded };

// The raw MAC of the subtree's leaves under the key, which is asked for once
// the leaves are gathered (so a document that can't be signed fails as such).
Core::Bytes SignLeaves(const Engine::Json& node, const std::function<std::string()>& signingKey,
                       LeafRule rule = LeafRule::Collated);

// The same for a subtree given as JSON text, read where it lies (no tree is
// built): the MAC SignLeaves gives of the engine's parse of the text.
Core::Bytes SignLeavesOfText(std::string_view json, const std::function<std::string()>& signingKey);

// The signatures of several subtrees given as JSON text, on up to `threads`
// threads (the caller's among them): the texts are read in runs of records by
// every thread, then each name group is sorted and written out by whichever
// thread takes it once its text is read, and each text's MAC is run over the
// groups in their order by whichever thread finds the next one written. The
// same signatures as one thread gives. `alongside`, when given, runs on the
// caller's thread while the others begin (the caller signs once it returns);
// what it throws is thrown once the signing has stopped.
std::vector<Core::Bytes> SignLeavesOfTexts(const std::vector<std::string_view>& texts,
                                           const std::function<std::string()>& signingKey, unsigned threads,
                                           const std::function<void()>& alongside = {});

// The text of the value of a top-level member of a JSON object's text (the last
// of that name, as the engine's parse keeps it); none when there is none. The
// text must be JSON.
std::optional<std::string_view> MemberText(std::string_view json, std::string_view name);

// Walks the subtree's leaves in document order: emit(key or null, value text)
// for every string, number and boolean, as the current rule signs them.
void VisitLeaves(const std::string* key, const Engine::Json& node,
                 const std::function<void(const std::string*, std::string_view)>& emit);

// UTF-8 text as the ASCII bytes that are signed.
void AppendAscii(std::string& out, std::string_view text);

}  // namespace Moorfield::GenericStore
