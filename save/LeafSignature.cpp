#include "save/LeafSignature.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <functional>
#include <memory>

#include "core/crypto/HmacSha1Stream.h"
#include "engine/Format.h"
#include "save/JSONParser.h"

namespace Moorfield::GenericStore {

namespace {

// The order of the signed leaves is the en-US culture-aware one, as far as
// saves need it: letters compare without case first, then, between texts that
// differ only in case, lower case comes before upper case at the first
// difference. The order is total and the same on every device and thread.
//
// Nearly every leaf is "key=value" under one of a few dozen property names. So
// leaves are grouped by their key folded to lower case, the groups ordered by
// "folded key=", and only the values sorted within a group: no key text is
// copied or compared per leaf, and the values are read where they lie in the
// document. A document where that grouping would not give the plain order (a
// leaf without a key, a key holding "=") is sorted as whole leaf texts.

constexpr unsigned char Fold(unsigned char c) {
    return unsigned(c - 'A') < 26u ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Up to eight bytes from `text`, folded, first byte highest, zero padded;
// `changed` is set when a letter was folded.
uint64_t FoldedWord(const char* text, size_t count, bool& changed) {
    uint64_t word = 0;
    if (count == 8)
        std::memcpy(&word, text, 8);
    else
        for (size_t i = 0; i < count; ++i)
            word |= uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
    // Upper-case ASCII letters get their 0x20 bit, eight bytes at a time.
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    const uint64_t low7 = word & (0x7F * kOnes);
    const uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;
    const uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * kOnes;
    const uint64_t upper = atLeastA & ~aboveZ & ~word & (0x80 * kOnes);
    word |= upper >> 2;
    changed |= upper != 0;
    if constexpr (std::endian::native == std::endian::little)
        word = __builtin_bswap64(word);
    return word;
}

// One leaf to sort: its text (in the document, or kept by the collector), and
// its first 16 folded bytes as two words, so most comparisons need no look at
// the text.
struct Leaf {
    uint64_t head0;
    uint64_t head1;
    const char* text;
    uint32_t length;
    uint32_t copies;  // the same leaf this many times in a row (a list of equal values)
    uint32_t key;     // the property name signed before the text, or kNoKey when the text holds it
    bool lowerOnly;   // no more than 16 bytes and no upper-case letter: the text is its folded form
};

constexpr uint32_t kNoKey = UINT32_MAX;

// A property name as signed ("name=", in ASCII), and its text for the case order.
struct KeyText {
    const std::string* original;
    std::string signedPrefix;
};

void SetHeads(Leaf& leaf) {
    bool folded = false;
    leaf.head0 = FoldedWord(leaf.text, std::min<size_t>(leaf.length, 8), folded);
    leaf.head1 =
        leaf.length > 8 ? FoldedWord(leaf.text + 8, std::min<size_t>(leaf.length - 8, 8), folded) : 0;
    leaf.lowerOnly = !folded && leaf.length <= 16;
}

unsigned HeadByte(const Leaf& leaf, size_t position) {
    const uint64_t word = position < 8 ? leaf.head0 : leaf.head1;
    return unsigned(word >> (56 - 8 * (position % 8))) & 0xFFu;
}

// Leaves whose folded texts are equal (so of equal length): the one with the
// lower-case letter at the first difference first. Within a group the names
// differ at most in case, and they come first in the text; one name has one id.
struct CaseOrder {
    const std::vector<KeyText>* keys;
    bool operator()(const Leaf& a, const Leaf& b) const {
        if (a.key != b.key)
            return *(*keys)[a.key].original > *(*keys)[b.key].original;
        return std::string_view(a.text, a.length) > std::string_view(b.text, b.length);
    }
};

// Of two leaves with equal folded texts: whether they are the same text.
bool SameText(const Leaf& a, const Leaf& b) {
    if (a.key != b.key)
        return false;
    return (a.lowerOnly && b.lowerOnly) || std::memcmp(a.text, b.text, a.length) == 0;
}

bool LeafLess(const Leaf& a, const Leaf& b, const CaseOrder& caseFirst) {
    if (a.head0 != b.head0)
        return a.head0 < b.head0;
    if (a.head1 != b.head1)
        return a.head1 < b.head1;
    const size_t shorter = std::min(a.length, b.length);
    for (size_t i = 16; i < shorter; ++i) {
        const unsigned char fa = Fold(static_cast<unsigned char>(a.text[i]));
        const unsigned char fb = Fold(static_cast<unsigned char>(b.text[i]));
        if (fa != fb)
            return fa < fb;
    }
    if (a.length != b.length)
        return a.length < b.length;
    return caseFirst(a, b);
}

// 0 for a leaf that ends before the position, else its folded byte + 1.
unsigned Symbol(const Leaf& leaf, size_t position) {
    if (position >= leaf.length)
        return 0;
    if (position < 16)
        return HeadByte(leaf, position) + 1;
    return unsigned(Fold(static_cast<unsigned char>(leaf.text[position]))) + 1;
}

// How far from `position` every leaf of [begin, end) has the same folded bytes
// (none ends before): the position of the first difference.
size_t SharedPrefix(const std::vector<Leaf>& leaves, size_t begin, size_t end, size_t position) {
    const Leaf& first = leaves[begin];
    size_t shortest = first.length;
    for (size_t i = begin + 1; i < end; ++i)
        shortest = std::min<size_t>(shortest, leaves[i].length);
    if (position >= shortest)
        return position;
    size_t shared;
    if (position < 16) {
        uint64_t differ0 = 0, differ1 = 0;
        for (size_t i = begin + 1; i < end; ++i) {
            differ0 |= leaves[i].head0 ^ first.head0;
            differ1 |= leaves[i].head1 ^ first.head1;
        }
        shared = differ0 != 0   ? size_t(std::countl_zero(differ0)) / 8
                 : differ1 != 0 ? 8 + size_t(std::countl_zero(differ1)) / 8
                                : 16;
    } else {
        shared = shortest;
        for (size_t i = begin + 1; i < end && shared > position; ++i) {
            const char* a = first.text;
            const char* b = leaves[i].text;
            size_t at = position;
            while (at < shared &&
                   Fold(static_cast<unsigned char>(a[at])) == Fold(static_cast<unsigned char>(b[at])))
                ++at;
            shared = at;
        }
    }
    return std::max(position, std::min(shared, shortest));
}

// A radix sort over the folded bytes, most significant first, on a stack of its
// own; small buckets go to the full comparison, and positions that every leaf
// of a bucket shares are skipped in one pass.
void SortLeaves(std::vector<Leaf>& leaves, const CaseOrder& caseFirst) {
    const auto less = [&caseFirst](const Leaf& a, const Leaf& b) { return LeafLess(a, b, caseFirst); };
    struct Bucket {
        size_t begin, end;
        size_t position;
    };
    // Leaf is plain data: the scratch space is left unset.
    const std::unique_ptr<Leaf[]> scratch(new Leaf[leaves.size()]);
    std::vector<Bucket> pending{{0, leaves.size(), 0}};
    while (!pending.empty()) {
        const Bucket bucket = pending.back();
        pending.pop_back();
        const auto first = leaves.begin() + std::ptrdiff_t(bucket.begin);
        const auto last = leaves.begin() + std::ptrdiff_t(bucket.end);
        if (bucket.end - bucket.begin < 48) {
            std::sort(first, last, less);
            continue;
        }
        if (const size_t shared = SharedPrefix(leaves, bucket.begin, bucket.end, bucket.position);
            shared > bucket.position) {
            pending.push_back({bucket.begin, bucket.end, shared});
            continue;
        }
        size_t counts[257] = {};
        for (size_t i = bucket.begin; i < bucket.end; ++i)
            ++counts[Symbol(leaves[i], bucket.position)];
        size_t starts[257];
        size_t at = bucket.begin;
        for (int b = 0; b < 257; ++b) {
            starts[b] = at;
            at += counts[b];
        }
        if (counts[Symbol(leaves[bucket.begin], bucket.position)] != bucket.end - bucket.begin) {
            size_t offsets[257];
            std::copy(std::begin(starts), std::end(starts), offsets);
            for (size_t i = bucket.begin; i < bucket.end; ++i)
                scratch[offsets[Symbol(leaves[i], bucket.position)]++] = leaves[i];
            std::copy(scratch.get() + bucket.begin, scratch.get() + bucket.end, first);
        }
        // The leaves that end here have equal folded forms: only their case
        // order is left, and copies of one text need none.
        if (counts[0] > 1) {
            const auto ended = leaves.begin() + std::ptrdiff_t(starts[0]);
            const auto endedLast = ended + std::ptrdiff_t(counts[0]);
            if (!std::all_of(ended, endedLast, [&](const Leaf& leaf) { return SameText(leaf, *ended); }))
                std::sort(ended, endedLast, less);
        }
        for (int b = 1; b < 257; ++b)
            if (counts[b] > 1)
                pending.push_back({starts[b], starts[b] + counts[b], bucket.position + 1});
    }
}

// Texts that are not in the document (numbers, joined leaves), kept in blocks
// that never move.
class TextStore {
public:
    const char* Keep(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
        const size_t size = a.size() + b.size() + c.size();
        char* out;
        if (size > kBlock / 4) {
            large_.push_back(std::make_unique<char[]>(size));
            out = large_.back().get();
        } else {
            if (blocks_.empty() || used_ + size > kBlock) {
                blocks_.push_back(std::make_unique<char[]>(kBlock));
                used_ = 0;
            }
            out = blocks_.back().get() + used_;
            used_ += size;
        }
        char* at = out;
        for (const std::string_view part : {a, b, c}) {
            if (!part.empty())
                std::memcpy(at, part.data(), part.size());
            at += part.size();
        }
        return out;
    }

private:
    static constexpr size_t kBlock = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<std::unique_ptr<char[]>> large_;
    size_t used_ = 0;
};

// The property names met so far and their ids, by exact text.
class KeyTable {
public:
    // The id of a name, or kNone.
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t Find(std::string_view key) const {
        for (size_t at = Hash(key) & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (slot.id == kNone)
                return kNone;
            if (Equal(slot.key, key))
                return slot.id;
        }
    }
    void Insert(std::string_view key, uint32_t id) {
        if (2 * (used_ + 1) > slots_.size()) {
            std::vector<Slot> old(slots_.size() * 2);
            old.swap(slots_);
            used_ = 0;
            for (const Slot& slot : old)
                if (slot.id != kNone)
                    Insert(slot.key, slot.id);
        }
        size_t at = Hash(key) & (slots_.size() - 1);
        while (slots_[at].id != kNone)
            at = (at + 1) & (slots_.size() - 1);
        slots_[at] = {key, id};
        ++used_;
    }

private:
    struct Slot {
        std::string_view key;
        uint32_t id = kNone;
    };
    // Names are short: compared in line, a word at a time.
    static bool Equal(std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        size_t at = 0;
        for (; at + 8 <= a.size(); at += 8) {
            uint64_t x, y;
            std::memcpy(&x, a.data() + at, 8);
            std::memcpy(&y, b.data() + at, 8);
            if (x != y)
                return false;
        }
        for (; at < a.size(); ++at)
            if (a[at] != b[at])
                return false;
        return true;
    }
    static size_t Hash(std::string_view key) {
        // The first and the last eight bytes (or fewer), and the length.
        uint64_t head = 0, tail = 0;
        if (key.size() >= 8) {
            std::memcpy(&head, key.data(), 8);
            std::memcpy(&tail, key.data() + key.size() - 8, 8);
        } else {
            for (size_t i = 0; i < key.size(); ++i)
                head |= uint64_t(static_cast<unsigned char>(key[i])) << (8 * i);
        }
        uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ key.size();
        h ^= h >> 29;
        return size_t(h * 0xBF58476D1CE4E5B9ull >> 32);
    }
    std::vector<Slot> slots_ = std::vector<Slot>(64);
    size_t used_ = 0;
};

struct JoinedLeavesNeeded {};

struct Group {
    std::string foldedKey;  // the name in lower case, with "=" after it
    std::vector<Leaf> leaves;
};

// Gathers the leaves, by name group or (joined) as whole texts in one group.
class LeafCollector {
public:
    explicit LeafCollector(bool joined) : joined_(joined) {
        if (joined_)
            groups_.emplace_back();
    }

    // `stable`: the value lives in the document for the whole signing.
    void operator()(const std::string* key, std::string_view value, bool stable) {
        if (value.size() > UINT32_MAX / 2)
            throw Engine::JsonException("A signed document too large to sign");
        // A leaf equal to the one before it (lists often repeat a value) only
        // counts a copy.
        if (last_ != nullptr && key == lastKey_ && value == lastValue_) {
            ++last_->copies;
            return;
        }
        Leaf leaf{};
        leaf.copies = 1;
        leaf.key = kNoKey;
        uint32_t group = 0;
        if (joined_) {
            leaf.text = key ? store_.Keep(*key, "=", value) : store_.Keep(value);
            leaf.length = uint32_t((key ? key->size() + 1 : 0) + value.size());
            lastValue_ = std::string_view(leaf.text + leaf.length - value.size(), value.size());
        } else {
            if (key == nullptr)
                throw JoinedLeavesNeeded{};
            if (key != lastKey_)
                lastId_ = KeyId(*key);
            leaf.key = lastId_;
            group = groupOfKey_[lastId_];
            leaf.text = stable ? value.data() : store_.Keep(value);
            leaf.length = uint32_t(value.size());
            lastValue_ = std::string_view(leaf.text, leaf.length);
        }
        SetHeads(leaf);
        std::vector<Leaf>& leaves = groups_[group].leaves;
        leaves.push_back(leaf);
        last_ = &leaves.back();
        lastKey_ = key;
    }

    std::vector<Group>& groups() { return groups_; }
    const std::vector<KeyText>& keys() const { return keys_; }

private:
    uint32_t KeyId(const std::string& key) {
        if (const uint32_t found = table_.Find(key); found != KeyTable::kNone)
            return found;
        if (key.find('=') != std::string::npos)
            throw JoinedLeavesNeeded{};
        std::string folded;
        folded.reserve(key.size() + 1);
        for (const char c : key)
            folded.push_back(char(Fold(static_cast<unsigned char>(c))));
        folded.push_back('=');
        // Names that differ only in case share a group.
        uint32_t group = 0;
        while (group < groups_.size() && groups_[group].foldedKey != folded)
            ++group;
        if (group == groups_.size())
            groups_.push_back({std::move(folded), {}});
        const auto id = uint32_t(keys_.size());
        KeyText text{&key, {}};
        AppendAscii(text.signedPrefix, key);
        text.signedPrefix += '=';
        keys_.push_back(std::move(text));
        groupOfKey_.push_back(group);
        table_.Insert(key, id);
        return id;
    }

    bool joined_;
    std::vector<Group> groups_;
    std::vector<KeyText> keys_;
    std::vector<uint32_t> groupOfKey_;
    KeyTable table_;
    TextStore store_;
    Leaf* last_ = nullptr;
    const std::string* lastKey_ = nullptr;
    uint32_t lastId_ = kNoKey;
    std::string_view lastValue_;
};

// Walks a subtree's leaves: emit(key or null, value text, stable) for every
// string, number and boolean; the identity tags are left out with everything
// under them.
template <class Emit>
void CollectLeaves(const std::string* key, const Engine::Json& node, int depth, Emit& emit) {
    if (depth > Engine::kMaxJsonDepth)
        throw Engine::JsonException("A signed document nested deeper than " +
                                    std::to_string(Engine::kMaxJsonDepth) + " levels");
    char number[32];
    switch (node.type()) {
        case Engine::Json::value_t::object:
            for (const auto& [entryKey, value] : node.get_ref<const Engine::Json::object_t&>()) {
                if (!entryKey.empty() && entryKey[0] == '~' &&
                    (entryKey == JSONParser::kType || entryKey == JSONParser::kGuid ||
                     entryKey == JSONParser::kRefGuid))
                    continue;
                CollectLeaves(&entryKey, value, depth + 1, emit);
            }
            return;
        case Engine::Json::value_t::array:
            for (const auto& element : node.get_ref<const Engine::Json::array_t&>())
                CollectLeaves(key, element, depth + 1, emit);
            return;
        case Engine::Json::value_t::string:
            emit(key, std::string_view(node.get_ref<const std::string&>()), true);
            return;
        case Engine::Json::value_t::number_integer: {
            const auto end = std::to_chars(number, number + sizeof number, node.get<int64_t>()).ptr;
            emit(key, std::string_view(number, size_t(end - number)), false);
            return;
        }
        case Engine::Json::value_t::number_unsigned: {
            const auto end = std::to_chars(number, number + sizeof number, node.get<uint64_t>()).ptr;
            emit(key, std::string_view(number, size_t(end - number)), false);
            return;
        }
        case Engine::Json::value_t::number_float:
            emit(key, Engine::FormatArg(node.get<double>()).ToString(), false);
            return;
        case Engine::Json::value_t::boolean:
            emit(key, std::string_view(node.get<bool>() ? "True" : "False"), true);
            return;
        default:
            return;
    }
}

}  // namespace

void AppendAscii(std::string& out, std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        // A run of ASCII goes over whole, checked eight bytes at a time.
        size_t end = i;
        while (end + 8 <= text.size()) {
            uint64_t word;
            std::memcpy(&word, text.data() + end, 8);
            if ((word & 0x8080808080808080ull) != 0)
                break;
            end += 8;
        }
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
            ++end;
        out.append(text.substr(i, end - i));
        i = end;
        if (i == text.size())
            break;
        // A character outside ASCII becomes "?" (two for one beyond the basic
        // plane, which is two UTF-16 units); a byte that is not UTF-8 one "?".
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.append(length == 4 ? "??" : "?");
        i += length;
    }
}

void VisitLeaves(const std::string* key, const Engine::Json& node,
                 const std::function<void(const std::string*, std::string_view)>& emit) {
    auto visit = [&emit](const std::string* leafKey, std::string_view value, bool) { emit(leafKey, value); };
    CollectLeaves(key, node, 1, visit);
}

Core::Bytes SignLeaves(const Engine::Json& node, const std::function<std::string()>& signingKey) {
    std::optional<LeafCollector> collector(std::in_place, false);
    try {
        CollectLeaves(nullptr, node, 1, *collector);
    } catch (const JoinedLeavesNeeded&) {
        collector.emplace(true);
        CollectLeaves(nullptr, node, 1, *collector);
    }
    std::vector<Group>& groups = collector->groups();
    std::vector<Group*> order;
    order.reserve(groups.size());
    const CaseOrder caseFirst{&collector->keys()};
    for (Group& group : groups) {
        SortLeaves(group.leaves, caseFirst);
        order.push_back(&group);
    }
    std::sort(order.begin(), order.end(),
              [](const Group* a, const Group* b) { return a->foldedKey < b->foldedKey; });

    // The sorted text goes to the MAC in pieces, never joined whole.
    constexpr size_t kPieceSize = 64 * 1024;
    Core::HmacSha1Stream mac(Core::Crypto::AsBytes(signingKey()));
    std::string piece;
    piece.reserve(kPieceSize + 4096);
    std::string repeated;
    const std::vector<KeyText>& keys = collector->keys();
    const auto appendLeaf = [&keys](std::string& out, const Leaf& leaf) {
        if (leaf.key != kNoKey)
            out += keys[leaf.key].signedPrefix;
        AppendAscii(out, std::string_view(leaf.text, leaf.length));
        out += '|';
    };
    for (const Group* group : order) {
        for (const Leaf& leaf : group->leaves) {
            if (leaf.copies == 1) {
                appendLeaf(piece, leaf);
            } else {
                repeated.clear();
                appendLeaf(repeated, leaf);
                for (uint32_t copy = 0; copy < leaf.copies; ++copy) {
                    piece += repeated;
                    if (piece.size() >= kPieceSize) {
                        mac.Update(Core::Crypto::AsBytes(piece));
                        piece.clear();
                    }
                }
            }
            if (piece.size() >= kPieceSize) {
                mac.Update(Core::Crypto::AsBytes(piece));
                piece.clear();
            }
        }
    }
    mac.Update(Core::Crypto::AsBytes(piece));
    return mac.Final();
}

}  // namespace Moorfield::GenericStore
