#include "save/LeafSignature.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "core/crypto/HmacSha1Stream.h"
#include "engine/Format.h"
#include "save/JSONParser.h"

namespace Moorfield::GenericStore {

namespace {

// The order of the signed leaves is the en-US culture-aware one (ICU's en-US
// collator, which is its root order): at the first level symbols come before
// digits and digits before letters, letters compare without case; between texts
// equal at that level, lower case comes before upper case at the first
// difference. Files signed before kept an older order (letters folded, every
// other byte by its value) and 15 digits for reals; they are still read, as
// LeafRule::Folded, and signed again the current way.
//
// Nearly every leaf is "key=value" under one of a few dozen property names in
// plain ASCII. So leaves are grouped by their key folded to lower case, the
// groups ordered by "folded key=", and only the values sorted within a group: no
// key text is copied or compared per leaf, and the values are read where they
// lie in the document. For text of printable ASCII (and tab, line feeds) each
// character has one first-level weight of its own (letters share theirs with
// their other case), so the collator's order of such texts is a byte order over
// those weights followed by the case rule: the sort below runs over the weights,
// taken from the collator itself. A group with any other text (a character
// outside ASCII, a control character the collator passes over) is ordered by the
// collator's sort keys instead. A document where the grouping would not give the
// plain order (a leaf without a key, a key holding "=" or such text) is sorted as
// whole leaf texts.

// What one rule makes of a byte: its first-level weight as one byte (0 is kept
// for "the text ended"), whether the byte is an upper-case letter, and whether
// the weight order holds for it.
struct ByteOrder {
    uint8_t weight[256];
    bool upper[256];
    bool simple[256];
};

ByteOrder FoldedOrder() {
    ByteOrder order{};
    for (int c = 0; c < 256; ++c) {
        const bool upper = c >= 'A' && c <= 'Z';
        order.weight[c] = uint8_t(upper ? c + ('a' - 'A') : c);
        order.upper[c] = upper;
        order.simple[c] = true;
    }
    return order;
}

// One en-US collator per thread (a collator is not shared between threads).
UCollator* Collator() {
    struct Owned {
        UCollator* collator = nullptr;
        Owned() {
            UErrorCode status = U_ZERO_ERROR;
            collator = ucol_open("en_US", &status);
            if (U_FAILURE(status)) {
                ucol_close(collator);
                collator = nullptr;
            }
        }
        ~Owned() { ucol_close(collator); }
    };
    thread_local Owned owned;
    if (owned.collator == nullptr)
        throw Engine::JsonException("The en-US collation is not available");
    return owned.collator;
}

// The first-level weights of printable ASCII (and tab and the line feeds) in the
// collator's order. Should the collator not give every such character a weight
// of its own (letters aside), every text takes the sort-key path.
ByteOrder CollatedOrder() {
    ByteOrder order{};
    std::vector<int> chars;
    for (int c = 0; c < 128; ++c) {
        order.upper[c] = c >= 'A' && c <= 'Z';
        if ((c >= 0x09 && c <= 0x0D) || (c >= 0x20 && c <= 0x7E))
            chars.push_back(c);
    }
    UCollator* collator = Collator();
    const auto primaryOrder = [collator](int a, int b) {
        const UChar x = UChar(a), y = UChar(b);
        uint8_t keyA[16], keyB[16];
        const int32_t lengthA = ucol_getSortKey(collator, &x, 1, keyA, sizeof keyA);
        const int32_t lengthB = ucol_getSortKey(collator, &y, 1, keyB, sizeof keyB);
        // The first level ends at the first 01 byte.
        const auto primary = [](const uint8_t* key, int32_t length) {
            return std::string(reinterpret_cast<const char*>(key),
                               std::find(key, key + length, uint8_t(1)) - key);
        };
        return primary(keyA, lengthA).compare(primary(keyB, lengthB));
    };
    std::stable_sort(chars.begin(), chars.end(), [&](int a, int b) { return primaryOrder(a, b) < 0; });
    int weight = 0;
    bool sound = true;
    for (size_t i = 0; i < chars.size(); ++i) {
        const bool same = i > 0 && primaryOrder(chars[i - 1], chars[i]) == 0;
        if (same) {
            const int a = chars[i - 1], b = chars[i];
            sound &= (a | 0x20) == (b | 0x20) && ((a | 0x20) >= 'a' && (a | 0x20) <= 'z');
        } else {
            ++weight;
        }
        if (weight > 255)
            sound = false;
        order.weight[chars[i]] = uint8_t(weight);
        order.simple[chars[i]] = true;
    }
    if (!sound)
        std::fill(std::begin(order.simple), std::end(order.simple), false);
    return order;
}

const ByteOrder& OrderOf(LeafRule rule) {
    static const ByteOrder folded = FoldedOrder();
    static const ByteOrder collated = CollatedOrder();
    return rule == LeafRule::Folded ? folded : collated;
}

// Whether every byte of the text has its weight in the order.
bool SimpleText(const ByteOrder& order, std::string_view text) {
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        constexpr uint64_t kOnes = 0x0101010101010101ull;
        // Every byte within 0x20..0x7E: nothing to look up.
        const uint64_t below = (word - 0x20 * kOnes) & ~word;
        const uint64_t high = word | ((word & (0x7F * kOnes)) + kOnes);
        if (((below | high) & (0x80 * kOnes)) == 0)
            continue;
        for (size_t i = at; i < at + 8; ++i)
            if (!order.simple[static_cast<unsigned char>(text[i])])
                return false;
    }
    for (; at < text.size(); ++at)
        if (!order.simple[static_cast<unsigned char>(text[at])])
            return false;
    return true;
}

// Up to eight bytes from `text` as their weights, first byte highest, zero
// padded; `changed` is set when an upper-case letter was met.
uint64_t FoldedWord(const ByteOrder& order, const char* text, size_t count, bool& changed) {
    uint64_t word = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        word |= uint64_t(order.weight[c]) << (56 - 8 * i);
        changed |= order.upper[c];
    }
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
    bool simple;      // every byte has its weight in the order
};

constexpr uint32_t kNoKey = UINT32_MAX;

// A property name as signed ("name=", in ASCII), and its text for the case order.
struct KeyText {
    std::string original;
    std::string signedPrefix;
};

void SetHeads(const ByteOrder& order, Leaf& leaf) {
    bool folded = false;
    leaf.head0 = FoldedWord(order, leaf.text, std::min<size_t>(leaf.length, 8), folded);
    leaf.head1 =
        leaf.length > 8 ? FoldedWord(order, leaf.text + 8, std::min<size_t>(leaf.length - 8, 8), folded) : 0;
    leaf.lowerOnly = !folded && leaf.length <= 16;
    leaf.simple = SimpleText(order, std::string_view(leaf.text, leaf.length));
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
    const ByteOrder* order;
    bool operator()(const Leaf& a, const Leaf& b) const {
        if (a.key != b.key)
            return (*keys)[a.key].original > (*keys)[b.key].original;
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
        const unsigned char fa = caseFirst.order->weight[static_cast<unsigned char>(a.text[i])];
        const unsigned char fb = caseFirst.order->weight[static_cast<unsigned char>(b.text[i])];
        if (fa != fb)
            return fa < fb;
    }
    if (a.length != b.length)
        return a.length < b.length;
    return caseFirst(a, b);
}

// 0 for a leaf that ends before the position, else its folded byte + 1.
unsigned Symbol(const ByteOrder& order, const Leaf& leaf, size_t position) {
    if (position >= leaf.length)
        return 0;
    if (position < 16)
        return HeadByte(leaf, position) + 1;
    return unsigned(order.weight[static_cast<unsigned char>(leaf.text[position])]) + 1;
}

// How far from `position` every leaf of [begin, end) has the same folded bytes
// (none ends before): the position of the first difference.
size_t SharedPrefix(const ByteOrder& order, const std::vector<Leaf>& leaves, size_t begin, size_t end,
                    size_t position) {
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
            while (at < shared && order.weight[static_cast<unsigned char>(a[at])] ==
                                      order.weight[static_cast<unsigned char>(b[at])])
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
    const ByteOrder& order = *caseFirst.order;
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
        if (const size_t shared = SharedPrefix(order, leaves, bucket.begin, bucket.end, bucket.position);
            shared > bucket.position) {
            pending.push_back({bucket.begin, bucket.end, shared});
            continue;
        }
        size_t counts[257] = {};
        for (size_t i = bucket.begin; i < bucket.end; ++i)
            ++counts[Symbol(order, leaves[i], bucket.position)];
        size_t starts[257];
        size_t at = bucket.begin;
        for (int b = 0; b < 257; ++b) {
            starts[b] = at;
            at += counts[b];
        }
        if (counts[Symbol(order, leaves[bucket.begin], bucket.position)] != bucket.end - bucket.begin) {
            size_t offsets[257];
            std::copy(std::begin(starts), std::end(starts), offsets);
            for (size_t i = bucket.begin; i < bucket.end; ++i)
                scratch[offsets[Symbol(order, leaves[i], bucket.position)]++] = leaves[i];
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

// The leaf of a real: the shortest digits that read back as the same double, in
// the general layout (fixed point unless the exponent is -5 or below, or 15 or
// above: "1E+15", "1E-05"); writes at most 32 bytes, returns how many.
size_t WriteRealLeaf(double value, char* out) {
    if (!std::isfinite(value)) {
        const char* text = std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
        const size_t length = std::strlen(text);
        std::memcpy(out, text, length);
        return length;
    }
    char scientific[40];
    const auto written =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
    const std::string_view text(scientific, size_t(written.ptr - scientific));
    const size_t e = text.find('e');
    char digits[24];
    size_t count = 0;
    bool negative = false;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] == '-')
            negative = true;
        else if (text[i] != '.')
            digits[count++] = text[i];
    }
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    size_t at = 0;
    if (negative)
        out[at++] = '-';
    if (exponent >= 15 || exponent < -4) {
        out[at++] = digits[0];
        if (count > 1) {
            out[at++] = '.';
            std::memcpy(out + at, digits + 1, count - 1);
            at += count - 1;
        }
        out[at++] = 'E';
        out[at++] = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            out[at++] = '0';
        at = size_t(std::to_chars(out + at, out + 32, magnitude).ptr - out);
        return at;
    }
    if (exponent < 0) {
        out[at++] = '0';
        out[at++] = '.';
        for (int zero = -1; zero > exponent; --zero)
            out[at++] = '0';
        std::memcpy(out + at, digits, count);
        return at + count;
    }
    const size_t whole = size_t(exponent) + 1;
    for (size_t i = 0; i < std::max(whole, count); ++i) {
        if (i == whole)
            out[at++] = '.';
        out[at++] = i < count ? digits[i] : '0';
    }
    return at;
}

// Orders a group by the collator's sort keys of its whole leaf texts; texts the
// collator holds equal keep the order of their bytes, so the order is total.
void SortByCollator(std::vector<Leaf>& leaves, const std::vector<KeyText>& keys) {
    UCollator* collator = Collator();
    // One sort key per distinct text: such groups are mostly a few texts many
    // times over (a title every record keeps).
    struct Keyed {
        std::string sortKey;
        std::string text;
        std::vector<Leaf> leaves;
    };
    std::vector<Keyed> keyed;
    std::unordered_map<uint64_t, std::vector<size_t>> byHash;
    std::u16string wide;
    std::string text;
    for (const Leaf& leaf : leaves) {
        text.clear();
        if (leaf.key != kNoKey) {
            text = keys[leaf.key].original;
            text += '=';
        }
        text.append(leaf.text, leaf.length);
        const uint64_t hash = std::hash<std::string>()(text);
        std::vector<size_t>& same = byHash[hash];
        bool found = false;
        for (const size_t index : same)
            if (keyed[index].text == text) {
                keyed[index].leaves.push_back(leaf);
                found = true;
                break;
            }
        if (found)
            continue;
        same.push_back(keyed.size());
        Keyed entry{{}, text, {leaf}};
        wide.resize(entry.text.size() + 1);
        int32_t wideLength = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(wide.data(), int32_t(wide.size()), &wideLength, entry.text.data(),
                             int32_t(entry.text.size()), 0xFFFD, nullptr, &status);
        if (U_FAILURE(status))
            throw Engine::JsonException("A signed text the collation cannot read");
        entry.sortKey.resize(64 + 4 * size_t(wideLength));
        int32_t length =
            ucol_getSortKey(collator, reinterpret_cast<const UChar*>(wide.data()), wideLength,
                            reinterpret_cast<uint8_t*>(entry.sortKey.data()), int32_t(entry.sortKey.size()));
        if (length > int32_t(entry.sortKey.size())) {
            entry.sortKey.resize(size_t(length));
            length = ucol_getSortKey(collator, reinterpret_cast<const UChar*>(wide.data()), wideLength,
                                     reinterpret_cast<uint8_t*>(entry.sortKey.data()),
                                     int32_t(entry.sortKey.size()));
        }
        entry.sortKey.resize(size_t(length));
        keyed.push_back(std::move(entry));
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (const int order = a.sortKey.compare(b.sortKey); order != 0)
            return order < 0;
        return a.text < b.text;
    });
    size_t at = 0;
    for (const Keyed& entry : keyed)
        for (const Leaf& leaf : entry.leaves)
            leaves[at++] = leaf;
}

struct JoinedLeavesNeeded {};

// The key a leaf stands under: where its text lies (none without a key).
struct KeyRef {
    const char* data = nullptr;
    size_t size = 0;
    KeyRef() = default;
    KeyRef(const char* text, size_t length) : data(text), size(length) {}
    explicit KeyRef(const std::string& key) : data(key.data()), size(key.size()) {}
    explicit operator bool() const { return data != nullptr; }
    std::string_view view() const { return {data, size}; }
};

struct Group {
    std::string foldedKey;  // the weights of the name, with that of "=" after them
    std::vector<Leaf> leaves;
    bool simple = true;  // every leaf simple: the weight sort orders it
};

// Gathers the leaves, by name group or (joined) as whole texts in one group.
class LeafCollector {
public:
    LeafCollector(const ByteOrder& order, bool joined) : order_(order), joined_(joined) {
        if (joined_)
            groups_.emplace_back();
    }

    // `stable`: the value lives in the document for the whole signing. A key
    // lives there too, at one place for every leaf that stands under it.
    void operator()(const KeyRef& key, std::string_view value, bool stable) {
        if (value.size() > UINT32_MAX / 2)
            throw Engine::JsonException("A signed document too large to sign");
        // A leaf equal to the one before it (lists often repeat a value) only
        // counts a copy.
        if (last_ != nullptr && key.data == lastKey_.data && key.size == lastKey_.size &&
            value == lastValue_) {
            ++last_->copies;
            return;
        }
        Leaf leaf{};
        leaf.copies = 1;
        leaf.key = kNoKey;
        uint32_t group = 0;
        if (joined_) {
            leaf.text = key ? store_.Keep(key.view(), "=", value) : store_.Keep(value);
            leaf.length = uint32_t((key ? key.size + 1 : 0) + value.size());
            lastValue_ = std::string_view(leaf.text + leaf.length - value.size(), value.size());
        } else {
            if (!key)
                throw JoinedLeavesNeeded{};
            if (key.data != lastKey_.data || key.size != lastKey_.size)
                lastId_ = KeyId(key.view());
            leaf.key = lastId_;
            group = groupOfKey_[lastId_];
            leaf.text = stable ? value.data() : store_.Keep(value);
            leaf.length = uint32_t(value.size());
            lastValue_ = std::string_view(leaf.text, leaf.length);
        }
        SetHeads(order_, leaf);
        groups_[group].simple &= leaf.simple;
        std::vector<Leaf>& leaves = groups_[group].leaves;
        leaves.push_back(leaf);
        last_ = &leaves.back();
        lastKey_ = key;
    }

    std::vector<Group>& groups() { return groups_; }
    const std::vector<KeyText>& keys() const { return keys_; }
    // A text kept as long as the collector (a decoded name its leaves stand under).
    std::string_view Keep(std::string_view text) { return {store_.Keep(text), text.size()}; }

private:
    uint32_t KeyId(std::string_view key) {
        if (const uint32_t found = table_.Find(key); found != KeyTable::kNone)
            return found;
        if (key.find('=') != std::string_view::npos || !SimpleText(order_, key))
            throw JoinedLeavesNeeded{};
        std::string folded;
        folded.reserve(key.size() + 1);
        for (const char c : key)
            folded.push_back(char(order_.weight[static_cast<unsigned char>(c)]));
        folded.push_back(char(order_.weight[static_cast<unsigned char>('=')]));
        // Names that differ only in case share a group.
        uint32_t group = 0;
        while (group < groups_.size() && groups_[group].foldedKey != folded)
            ++group;
        if (group == groups_.size())
            groups_.push_back({std::move(folded), {}});
        const auto id = uint32_t(keys_.size());
        KeyText text{std::string(key), {}};
        AppendAscii(text.signedPrefix, key);
        text.signedPrefix += '=';
        keys_.push_back(std::move(text));
        groupOfKey_.push_back(group);
        table_.Insert(key, id);
        return id;
    }

    const ByteOrder& order_;
    bool joined_;
    std::vector<Group> groups_;
    std::vector<KeyText> keys_;
    std::vector<uint32_t> groupOfKey_;
    KeyTable table_;
    TextStore store_;
    Leaf* last_ = nullptr;
    KeyRef lastKey_;
    uint32_t lastId_ = kNoKey;
    std::string_view lastValue_;
};

// Walks a subtree's leaves: emit(key or null, value text, stable) for every
// string, number and boolean; the identity tags are left out with everything
// under them.
template <class Emit>
void CollectLeaves(LeafRule rule, KeyRef key, const Engine::Json& node, int depth, Emit& emit) {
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
                CollectLeaves(rule, KeyRef(entryKey), value, depth + 1, emit);
            }
            return;
        case Engine::Json::value_t::array:
            for (const auto& element : node.get_ref<const Engine::Json::array_t&>())
                CollectLeaves(rule, key, element, depth + 1, emit);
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
            if (rule == LeafRule::Folded) {
                emit(key, Engine::FormatArg(node.get<double>()).ToString(), false);
            } else {
                const size_t length = WriteRealLeaf(node.get<double>(), number);
                emit(key, std::string_view(number, length), false);
            }
            return;
        case Engine::Json::value_t::boolean:
            emit(key, std::string_view(node.get<bool>() ? "True" : "False"), true);
            return;
        default:
            return;
    }
}

Core::Bytes FinishSignature(LeafCollector& collector, const ByteOrder& byteOrder,
                            const std::function<std::string()>& signingKey);

// The leaves of a JSON text, read where they lie: the same leaves CollectLeaves
// finds in the tree the engine's parse makes of the text, without the tree.
// Texts with escapes are decoded into the collector's own store.
class TextLeaves {
public:
    explicit TextLeaves(std::string_view text) : text_(text) {}

    // `key` and `depth`: where the text stands in its document.
    template <class Emit>
    void Collect(Emit& emit, KeyRef key = KeyRef(), int depth = 1) {
        at_ = 0;
        SkipSpace();
        Value(key, depth, emit, false);
        SkipSpace();
        if (at_ != text_.size())
            Fail();
    }

    // Where a run of records handed to another reader begins: when this reader
    // meets an element of a list there, it asks `skip` (with the list's depth)
    // where that list's closing bracket lies and goes on from there.
    void HandOffAt(size_t position, std::function<size_t(int)> skip) {
        handOffAt_ = position;
        skip_ = std::move(skip);
    }

    // How a run of records ended: at the next run's start (the element after a
    // comma there), or at the bracket that closes their list.
    struct RunEnd {
        size_t at;
        bool closed;
    };
    // The records of one list from `from` (a record's opening brace) on, until
    // the element at `stopAt` or the end of the list, with depths counted from
    // the first record (1); throws when the text there is not such a run.
    template <class Emit>
    RunEnd CollectRun(Emit& emit, size_t from, size_t stopAt) {
        at_ = from;
        for (;;) {
            if (Peek() != '{')
                Fail();
            Value(KeyRef(), 1, emit, false);
            SkipSpace();
            if (Peek() == ']')
                return {at_, true};
            Expect(',');
            SkipSpace();
            if (at_ == stopAt)
                return {at_, false};
        }
    }
    // The deepest level met so far, counted as the calls were given.
    int deepest() const { return deepest_; }

private:
    [[noreturn]] void Fail() const {
        throw Engine::JsonException("The signed text is not JSON (at byte " + std::to_string(at_) + ")");
    }
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    void Expect(char c) {
        if (Peek() != c)
            Fail();
        ++at_;
    }
    void SkipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    void Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word)
            Fail();
        at_ += word.size();
    }

    // A string at the cursor: its text as it lies (`stable`), or decoded.
    std::string_view String(bool& stable) {
        Expect('"');
        const size_t start = at_;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') {
                stable = true;
                return text_.substr(start, at_++ - start);
            }
            if (c == '\\')
                break;
            if (static_cast<unsigned char>(c) < 0x20)
                Fail();
            ++at_;
        }
        decoded_.assign(text_.data() + start, at_ - start);
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') {
                stable = false;
                return decoded_;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                Fail();
            if (c != '\\') {
                decoded_ += c;
                continue;
            }
            const char e = Peek();
            ++at_;
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    decoded_ += e;
                    break;
                case 'b':
                    decoded_ += '\b';
                    break;
                case 'f':
                    decoded_ += '\f';
                    break;
                case 'n':
                    decoded_ += '\n';
                    break;
                case 'r':
                    decoded_ += '\r';
                    break;
                case 't':
                    decoded_ += '\t';
                    break;
                case 'u': {
                    uint32_t code = Hex4();
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        Literal("\\u");
                        const uint32_t low = Hex4();
                        if (low < 0xDC00 || low > 0xDFFF)
                            Fail();
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        Fail();
                    }
                    AppendUtf8(code);
                    break;
                }
                default:
                    Fail();
            }
        }
        Fail();
    }
    uint32_t Hex4() {
        if (at_ + 4 > text_.size())
            Fail();
        uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= uint32_t(c - 'A' + 10);
            else
                Fail();
        }
        return code;
    }
    void AppendUtf8(uint32_t code) {
        if (code < 0x80) {
            decoded_ += char(code);
        } else if (code < 0x800) {
            decoded_ += char(0xC0 | (code >> 6));
            decoded_ += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            decoded_ += char(0xE0 | (code >> 12));
            decoded_ += char(0x80 | ((code >> 6) & 0x3F));
            decoded_ += char(0x80 | (code & 0x3F));
        } else {
            decoded_ += char(0xF0 | (code >> 18));
            decoded_ += char(0x80 | ((code >> 12) & 0x3F));
            decoded_ += char(0x80 | ((code >> 6) & 0x3F));
            decoded_ += char(0x80 | (code & 0x3F));
        }
    }

    // A number as the engine's parse keeps it (a whole number that fits as an
    // integer, else a real), in its leaf's text.
    std::string_view Number() {
        const size_t start = at_;
        bool real = false;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '.' || c == 'e' || c == 'E')
                real = true;
            else if (!((c >= '0' && c <= '9') || c == '-' || c == '+'))
                break;
            ++at_;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        if (first == last)
            Fail();
        if (!real) {
            if (*first == '-') {
                int64_t value = 0;
                const auto [end, error] = std::from_chars(first, last, value);
                if (error == std::errc() && end == last)
                    return {number_,
                            size_t(std::to_chars(number_, number_ + sizeof number_, value).ptr - number_)};
            } else {
                uint64_t value = 0;
                const auto [end, error] = std::from_chars(first, last, value);
                if (error == std::errc() && end == last)
                    return {number_,
                            size_t(std::to_chars(number_, number_ + sizeof number_, value).ptr - number_)};
            }
        }
        double value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (end != last || (error != std::errc() && error != std::errc::result_out_of_range))
            Fail();
        if (error == std::errc::result_out_of_range)
            Fail();  // the engine's parse refuses a number it cannot hold
        return {number_, WriteRealLeaf(value, number_)};
    }

    void SkipValue(int depth) {
        struct Ignore {
            void operator()(const KeyRef&, std::string_view, bool) {}
            std::string_view Keep(std::string_view text) { return text; }
        } ignore;
        Value(KeyRef(), depth, ignore, true);
    }

    template <class Emit>
    void Value(KeyRef key, int depth, Emit& emit, bool skipping) {
        if (depth > Engine::kMaxJsonDepth)
            throw Engine::JsonException("A signed document nested deeper than " +
                                        std::to_string(Engine::kMaxJsonDepth) + " levels");
        deepest_ = std::max(deepest_, depth);
        switch (Peek()) {
            case '{': {
                ++at_;
                SkipSpace();
                if (Peek() == '}') {
                    ++at_;
                    return;
                }
                for (;;) {
                    bool stable = false;
                    std::string_view name = String(stable);
                    if (!stable)
                        name = emit.Keep(name);  // lives as long as the leaves
                    SkipSpace();
                    Expect(':');
                    SkipSpace();
                    if (!name.empty() && name[0] == '~' &&
                        (name == JSONParser::kType || name == JSONParser::kGuid ||
                         name == JSONParser::kRefGuid))
                        SkipValue(depth + 1);
                    else
                        Value(KeyRef(name.data(), name.size()), depth + 1, emit, skipping);
                    SkipSpace();
                    if (Peek() == ',') {
                        ++at_;
                        SkipSpace();
                        continue;
                    }
                    Expect('}');
                    return;
                }
            }
            case '[': {
                ++at_;
                SkipSpace();
                if (Peek() == ']') {
                    ++at_;
                    return;
                }
                for (;;) {
                    Value(key, depth + 1, emit, skipping);
                    SkipSpace();
                    if (Peek() == ',') {
                        ++at_;
                        SkipSpace();
                        if (at_ == handOffAt_ && !skipping) {
                            handOffAt_ = std::string_view::npos;
                            at_ = skip_(depth);
                            Expect(']');
                            return;
                        }
                        continue;
                    }
                    Expect(']');
                    return;
                }
            }
            case '"': {
                bool stable = false;
                const std::string_view value = String(stable);
                if (!skipping)
                    emit(key, value, stable);
                return;
            }
            case 't':
                Literal("true");
                if (!skipping)
                    emit(key, std::string_view("True"), true);
                return;
            case 'f':
                Literal("false");
                if (!skipping)
                    emit(key, std::string_view("False"), true);
                return;
            case 'n':
                Literal("null");
                return;
            default: {
                const std::string_view value = Number();
                if (!skipping)
                    emit(key, value, false);
                return;
            }
        }
    }

    std::string_view text_;
    size_t at_ = 0;
    size_t handOffAt_ = std::string_view::npos;
    std::function<size_t(int)> skip_;
    int deepest_ = 0;
    std::string decoded_;
    char number_[40];
};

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
    auto visit = [&emit](const KeyRef& leafKey, std::string_view value, bool) {
        if (!leafKey)
            return emit(nullptr, value);
        const std::string text(leafKey.view());
        emit(&text, value);
    };
    CollectLeaves(LeafRule::Collated, key ? KeyRef(*key) : KeyRef(), node, 1, visit);
}

Core::Bytes SignLeaves(const Engine::Json& node, const std::function<std::string()>& signingKey,
                       LeafRule rule) {
    const ByteOrder& byteOrder = OrderOf(rule);
    std::optional<LeafCollector> collector(std::in_place, byteOrder, false);
    try {
        CollectLeaves(rule, KeyRef(), node, 1, *collector);
    } catch (const JoinedLeavesNeeded&) {
        collector.emplace(byteOrder, true);
        CollectLeaves(rule, KeyRef(), node, 1, *collector);
    }
    return FinishSignature(*collector, byteOrder, signingKey);
}

Core::Bytes SignLeavesOfText(std::string_view json, const std::function<std::string()>& signingKey) {
    const ByteOrder& byteOrder = OrderOf(LeafRule::Collated);
    std::optional<LeafCollector> collector(std::in_place, byteOrder, false);
    try {
        TextLeaves(json).Collect(*collector);
    } catch (const JoinedLeavesNeeded&) {
        collector.emplace(byteOrder, true);
        TextLeaves(json).Collect(*collector);
    }
    return FinishSignature(*collector, byteOrder, signingKey);
}

namespace {

void SortGroup(Group& group, const std::vector<KeyText>& keys, const ByteOrder& byteOrder) {
    if (group.simple)
        SortLeaves(group.leaves, CaseOrder{&keys, &byteOrder});
    else
        SortByCollator(group.leaves, keys);
}

// The groups in the order of their names.
std::vector<const Group*> GroupOrder(const std::vector<Group>& groups) {
    std::vector<const Group*> order;
    order.reserve(groups.size());
    for (const Group& group : groups)
        order.push_back(&group);
    std::sort(order.begin(), order.end(),
              [](const Group* a, const Group* b) { return a->foldedKey < b->foldedKey; });
    return order;
}

// The signed text of sorted leaves, each followed by "|"; `flush` takes the
// text in pieces of about kPieceSize.
constexpr size_t kPieceSize = 64 * 1024;
// `asciiSimple`: a leaf the order calls simple is plain ASCII and goes over as
// it is.
template <class Flush>
void LeafText(const Leaf* const* first, const Leaf* const* last, const std::vector<KeyText>& keys,
              bool asciiSimple, std::string& piece, Flush&& flush) {
    std::string repeated;
    const auto appendLeaf = [&keys, asciiSimple](std::string& out, const Leaf& leaf) {
        if (leaf.key != kNoKey)
            out += keys[leaf.key].signedPrefix;
        if (asciiSimple && leaf.simple)
            out.append(leaf.text, leaf.length);
        else
            AppendAscii(out, std::string_view(leaf.text, leaf.length));
        out += '|';
    };
    for (; first != last; ++first) {
        const Leaf& leaf = **first;
        if (leaf.copies == 1) {
            appendLeaf(piece, leaf);
        } else {
            repeated.clear();
            appendLeaf(repeated, leaf);
            for (uint32_t copy = 0; copy < leaf.copies; ++copy) {
                piece += repeated;
                if (piece.size() >= kPieceSize)
                    flush(piece);
            }
        }
        if (piece.size() >= kPieceSize)
            flush(piece);
    }
}

std::vector<const Leaf*> SortedLeaves(const std::vector<Group>& groups) {
    std::vector<const Leaf*> leaves;
    size_t count = 0;
    for (const Group& group : groups)
        count += group.leaves.size();
    leaves.reserve(count);
    for (const Group* group : GroupOrder(groups))
        for (const Leaf& leaf : group->leaves)
            leaves.push_back(&leaf);
    return leaves;
}

// The MAC of the sorted leaves' text, fed in pieces, never joined whole.
Core::Bytes MacOfLeaves(const std::vector<const Leaf*>& leaves, const std::vector<KeyText>& keys,
                        const ByteOrder& byteOrder, const std::function<std::string()>& signingKey) {
    Core::HmacSha1Stream mac(Core::Crypto::AsBytes(signingKey()));
    std::string piece;
    piece.reserve(kPieceSize + 4096);
    const auto flush = [&mac](std::string& text) {
        mac.Update(Core::Crypto::AsBytes(text));
        text.clear();
    };
    LeafText(leaves.data(), leaves.data() + leaves.size(), keys, &byteOrder == &OrderOf(LeafRule::Collated),
             piece, flush);
    flush(piece);
    return mac.Final();
}

// Sorts the gathered leaves and runs the MAC over their text.
Core::Bytes SignGroups(std::vector<Group>& groups, const std::vector<KeyText>& keys,
                       const ByteOrder& byteOrder, const std::function<std::string()>& signingKey) {
    for (Group& group : groups)
        SortGroup(group, keys, byteOrder);
    return MacOfLeaves(SortedLeaves(groups), keys, byteOrder, signingKey);
}

Core::Bytes FinishSignature(LeafCollector& collector, const ByteOrder& byteOrder,
                            const std::function<std::string()>& signingKey) {
    return SignGroups(collector.groups(), collector.keys(), byteOrder, signingKey);
}

// Each collector's groups sorted on its own thread (SortCollected).
void SortCollected(LeafCollector& collector, const ByteOrder& byteOrder) {
    for (Group& group : collector.groups())
        SortGroup(group, collector.keys(), byteOrder);
}

// The signature of several collectors of one text, each sorted: what one
// collector of the whole text gives. The names get one id each, and the sorted
// parts of one name are merged. The signed text is the leaves in their order,
// which is total (leaves it holds equal are the same text), so where the text
// was cut and in which order the parts were gathered changes nothing.
Core::Bytes FinishMerged(const std::vector<LeafCollector*>& collectors, const ByteOrder& byteOrder,
                         const std::function<std::string()>& signingKey) {
    struct Joined {
        const std::string* foldedKey;
        std::vector<Group*> parts;
        bool simple = true;
    };
    std::vector<KeyText> keys;
    std::vector<Joined> groups;
    std::vector<uint32_t> remap;
    for (LeafCollector* collector : collectors) {
        remap.clear();
        for (const KeyText& key : collector->keys()) {
            uint32_t id = 0;
            while (id < keys.size() && keys[id].original != key.original)
                ++id;
            if (id == keys.size())
                keys.push_back(key);
            remap.push_back(id);
        }
        for (Group& part : collector->groups()) {
            size_t g = 0;
            while (g < groups.size() && *groups[g].foldedKey != part.foldedKey)
                ++g;
            if (g == groups.size())
                groups.push_back({&part.foldedKey, {}});
            groups[g].simple &= part.simple;
            groups[g].parts.push_back(&part);
            for (Leaf& leaf : part.leaves)
                if (leaf.key != kNoKey)
                    leaf.key = remap[leaf.key];
        }
    }
    std::sort(groups.begin(), groups.end(),
              [](const Joined& a, const Joined& b) { return *a.foldedKey < *b.foldedKey; });
    const CaseOrder caseFirst{&keys, &byteOrder};
    std::vector<std::vector<Leaf>> resorted;  // groups the collator orders, sorted whole
    std::vector<const Leaf*> leaves;
    for (const Joined& group : groups) {
        if (!group.simple) {
            std::vector<Leaf>& all = resorted.emplace_back();
            for (const Group* part : group.parts)
                all.insert(all.end(), part->leaves.begin(), part->leaves.end());
            SortByCollator(all, keys);
            for (const Leaf& leaf : all)
                leaves.push_back(&leaf);
            continue;
        }
        // A merge of a few sorted runs: the least of their heads, one at a time.
        std::vector<std::pair<const Leaf*, const Leaf*>> heads;
        for (const Group* part : group.parts)
            if (!part->leaves.empty())
                heads.emplace_back(part->leaves.data(), part->leaves.data() + part->leaves.size());
        while (!heads.empty()) {
            size_t least = 0;
            for (size_t h = 1; h < heads.size(); ++h)
                if (LeafLess(*heads[h].first, *heads[least].first, caseFirst))
                    least = h;
            leaves.push_back(heads[least].first++);
            if (heads[least].first == heads[least].second)
                heads.erase(heads.begin() + std::ptrdiff_t(least));
        }
    }
    return MacOfLeaves(leaves, keys, byteOrder, signingKey);
}

// Runs task(0) ... task(count - 1) on up to `threads` threads (the caller's
// among them); the first failure is thrown once all have stopped.
template <class Task>
void RunParallel(size_t count, unsigned threads, Task&& task) {
    std::atomic<size_t> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                task(i);
            } catch (...) {
                std::lock_guard lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
                next = count;
            }
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads && t < count; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no thread to be had: fewer do the work
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

// The bytes SkipValueText stops at.
struct StopBytes {
    bool stop[256] = {};
    StopBytes() {
        for (const char c : {'"', '\\', '{', '}', '[', ']', ',', ':'})
            stop[static_cast<unsigned char>(c)] = true;
    }
};

// Where a value ends: the byte after it (the text is known to be JSON).
size_t SkipValueText(std::string_view text, size_t at) {
    static const StopBytes stops;
    int depth = 0;
    bool inString = false;
    const size_t size = text.size();
    const char* data = text.data();
    while (at < size) {
        // Most bytes stop nothing: they go by a table look-up each.
        while (at < size && !stops.stop[static_cast<unsigned char>(data[at])])
            ++at;
        if (at >= size)
            break;
        const char c = data[at];
        if (inString) {
            if (c == '\\') {
                at += 2;
                continue;
            }
            ++at;
            if (c == '"') {
                inString = false;
                if (depth == 0)
                    return at;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0)
                return at;  // the end of the container a scalar stands in
            if (--depth == 0)
                return at + 1;
        } else if (depth == 0) {
            return at;  // ',' or ':' after a scalar
        }
        ++at;
    }
    return at;
}

size_t SkipSpaceText(std::string_view text, size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t'))
        ++at;
    return at;
}

}  // namespace

namespace {

// A run of records of a large text read by a thread of its own.
struct Run {
    size_t from = 0;                         // a guess at a record's start in a list
    size_t stopAt = std::string_view::npos;  // the next run's guess
    std::optional<LeafCollector> leaves;
    TextLeaves::RunEnd end{};
    int deepest = 0;
    bool failed = false;
    std::atomic<bool> done{false};
};

// A text read in runs: the first reader reads all of it but the records the
// runs hold. The runs' starts are guesses (a "},{" near an equal share of the
// text); one is taken only where a reader that knows the text reaches it as an
// element of a list: the first reader, or the run before it ending exactly
// there. Whatever does not fit is read by the first reader itself.
struct SplitText {
    std::string_view text;
    std::vector<std::unique_ptr<Run>> runs;
};

struct NotSplit {};

Core::Bytes SignSplit(SplitText& split, const std::function<std::string()>& signingKey) {
    const ByteOrder& byteOrder = OrderOf(LeafRule::Collated);
    LeafCollector first(byteOrder, false);
    std::vector<LeafCollector*> collectors{&first};
    TextLeaves reader(split.text);
    reader.HandOffAt(split.runs.front()->from, [&](int listDepth) {
        for (size_t r = 0;; ++r) {
            Run& run = *split.runs[r];
            run.done.wait(false, std::memory_order_acquire);
            if (run.failed || listDepth + run.deepest > Engine::kMaxJsonDepth)
                throw NotSplit{};
            collectors.push_back(&*run.leaves);
            if (run.end.closed)
                return run.end.at;
        }
    });
    try {
        reader.Collect(first);
        SortCollected(first, byteOrder);
    } catch (...) {
        // Read again whole: the same signature, or the same failure.
        return SignLeavesOfText(split.text, signingKey);
    }
    return FinishMerged(collectors, byteOrder, signingKey);
}

void ReadRun(std::string_view text, Run& run) {
    try {
        run.leaves.emplace(OrderOf(LeafRule::Collated), false);
        TextLeaves reader(text);
        run.end = reader.CollectRun(*run.leaves, run.from, run.stopAt);
        run.deepest = reader.deepest();
        SortCollected(*run.leaves, OrderOf(LeafRule::Collated));
    } catch (...) {
        run.failed = true;
    }
    run.done.store(true, std::memory_order_release);
    run.done.notify_all();
}

// Guessed starts of records at equal shares of the text, in order; fewer when
// the text holds no record boundary near a share.
std::vector<size_t> RunStarts(std::string_view text, size_t pieces) {
    std::vector<size_t> starts;
    for (size_t piece = 1; piece < pieces; ++piece) {
        const size_t near = text.size() / pieces * piece;
        const size_t found = text.find("},{", std::max(near, starts.empty() ? 0 : starts.back()));
        if (found == std::string_view::npos)
            break;
        if (starts.empty() || found + 2 > starts.back())
            starts.push_back(found + 2);
    }
    return starts;
}

}  // namespace

std::vector<Core::Bytes> SignLeavesOfTexts(const std::vector<std::string_view>& texts,
                                           const std::function<std::string()>& signingKey, unsigned threads) {
    threads = std::max(1u, threads);
    std::vector<Core::Bytes> signatures(texts.size());
    const std::string key = signingKey();
    const auto keyOf = [&key] { return key; };
    // A text larger than its share of the threads is read in runs, so that no
    // thread is left with most of the work.
    size_t total = 0;
    for (const std::string_view text : texts)
        total += text.size();
    constexpr size_t kSmallestRun = 32 * 1024;
    std::vector<SplitText> splits(texts.size());
    std::vector<std::pair<size_t, size_t>> runTasks;  // (text, run)
    if (threads > 1 && total > 0) {
        for (size_t t = 0; t < texts.size(); ++t) {
            const size_t share = size_t(2.0 * double(texts[t].size()) * threads / double(total));
            const size_t pieces = std::min<size_t>({threads, share, texts[t].size() / kSmallestRun});
            if (pieces < 2)
                continue;
            const std::vector<size_t> starts = RunStarts(texts[t], pieces);
            if (starts.empty())
                continue;
            splits[t].text = texts[t];
            for (size_t r = 0; r < starts.size(); ++r) {
                auto run = std::make_unique<Run>();
                run->from = starts[r];
                if (r + 1 < starts.size())
                    run->stopAt = starts[r + 1];
                splits[t].runs.push_back(std::move(run));
                runTasks.emplace_back(t, r);
            }
        }
    }
    // The runs come first: a reader that waits for a run waits only for one a
    // thread has already taken.
    std::vector<size_t> textOrder(texts.size());
    for (size_t t = 0; t < texts.size(); ++t)
        textOrder[t] = t;
    std::stable_sort(textOrder.begin(), textOrder.end(), [&](size_t a, size_t b) {
        return !splits[a].runs.empty() > !splits[b].runs.empty() ||
               (splits[a].runs.empty() == splits[b].runs.empty() && texts[a].size() > texts[b].size());
    });
    RunParallel(runTasks.size() + texts.size(), threads, [&](size_t task) {
        if (task < runTasks.size()) {
            const auto [t, r] = runTasks[task];
            ReadRun(texts[t], *splits[t].runs[r]);
            return;
        }
        const size_t t = textOrder[task - runTasks.size()];
        signatures[t] =
            splits[t].runs.empty() ? SignLeavesOfText(texts[t], keyOf) : SignSplit(splits[t], keyOf);
    });
    return signatures;
}

std::optional<std::string_view> MemberText(std::string_view json, std::string_view name) {
    size_t at = SkipSpaceText(json, 0);
    if (at >= json.size() || json[at] != '{')
        return std::nullopt;
    std::optional<std::string_view> found;
    at = SkipSpaceText(json, at + 1);
    while (at < json.size() && json[at] == '"') {
        const size_t nameEnd = SkipValueText(json, at);
        std::string_view member = json.substr(at + 1, nameEnd - at - 2);
        std::string decoded;
        if (member.find('\\') != std::string_view::npos) {
            decoded = Engine::ParseJson(std::string(json.substr(at, nameEnd - at))).get<std::string>();
            member = decoded;
        }
        at = SkipSpaceText(json, nameEnd);
        if (at >= json.size() || json[at] != ':')
            return std::nullopt;
        at = SkipSpaceText(json, at + 1);
        const size_t valueEnd = SkipValueText(json, at);
        if (member == name)
            found = json.substr(at, valueEnd - at);
        at = SkipSpaceText(json, valueEnd);
        if (at < json.size() && json[at] == ',')
            at = SkipSpaceText(json, at + 1);
    }
    return found;
}

}  // namespace Moorfield::GenericStore
