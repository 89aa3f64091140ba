#include "save/LeafOrder.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/Json.h"

namespace Moorfield::GenericStore::Signing {

namespace {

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

unsigned HeadByte(const Leaf& leaf, size_t position) {
    const uint64_t word = position < 8 ? leaf.head0 : leaf.head1;
    return unsigned(word >> (56 - 8 * (position % 8))) & 0xFFu;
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
size_t SharedPrefix(const ByteOrder& order, const Leaf* leaves, size_t begin, size_t end, size_t position) {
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

}  // namespace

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

void SetHeads(const ByteOrder& order, Leaf& leaf) {
    bool folded = false;
    leaf.head0 = FoldedWord(order, leaf.text, std::min<size_t>(leaf.length, 8), folded);
    leaf.head1 =
        leaf.length > 8 ? FoldedWord(order, leaf.text + 8, std::min<size_t>(leaf.length - 8, 8), folded) : 0;
    leaf.lowerOnly = !folded && leaf.length <= 16;
    leaf.simple = SimpleText(order, std::string_view(leaf.text, leaf.length));
}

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

namespace {

struct Bucket {
    size_t begin, end;
    size_t position;
};

// Below this many leaves a bucket goes to the full comparison.
constexpr size_t kSmallBucket = 48;

// The leaves of [begin, end) ended at the bucket's position have equal folded
// forms: only their case order is left, and copies of one text need none. The
// others go on as buckets at the next position.
void SplitBucket(Leaf* leaves, const Bucket& bucket, const size_t (&counts)[257], const size_t (&starts)[257],
                 const CaseOrder& caseFirst, std::vector<Bucket>& pending) {
    if (counts[0] > 1) {
        Leaf* ended = leaves + starts[0];
        Leaf* endedLast = ended + counts[0];
        if (!std::all_of(ended, endedLast, [&](const Leaf& leaf) { return SameText(leaf, *ended); }))
            std::sort(ended, endedLast,
                      [&caseFirst](const Leaf& a, const Leaf& b) { return LeafLess(a, b, caseFirst); });
    }
    for (int b = 1; b < 257; ++b)
        if (counts[b] > 1)
            pending.push_back({starts[b], starts[b] + counts[b], bucket.position + 1});
}

// The radix sort's buckets, most significant byte first, on a stack of its
// own; small buckets go to the full comparison, and positions that every leaf
// of a bucket shares are skipped in one pass. `scratch` holds as many leaves.
void SortBuckets(Leaf* leaves, Leaf* scratch, std::vector<Bucket>& pending, const CaseOrder& caseFirst) {
    const ByteOrder& order = *caseFirst.order;
    const auto less = [&caseFirst](const Leaf& a, const Leaf& b) { return LeafLess(a, b, caseFirst); };
    while (!pending.empty()) {
        const Bucket bucket = pending.back();
        pending.pop_back();
        Leaf* first = leaves + bucket.begin;
        Leaf* last = leaves + bucket.end;
        if (bucket.end - bucket.begin < kSmallBucket) {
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
            std::copy(scratch + bucket.begin, scratch + bucket.end, first);
        }
        SplitBucket(leaves, bucket, counts, starts, caseFirst, pending);
    }
}

}  // namespace

void SortLeaves(std::vector<Leaf>& leaves, const CaseOrder& caseFirst) {
    // Leaf is plain data: the scratch space is left unset.
    const std::unique_ptr<Leaf[]> scratch(new Leaf[leaves.size()]);
    std::vector<Bucket> pending{{0, leaves.size(), 0}};
    SortBuckets(leaves.data(), scratch.get(), pending, caseFirst);
}

std::unique_ptr<Leaf[]> SortLeavesOfParts(const std::vector<LeafPart>& parts, size_t count,
                                          const CaseOrder& caseFirst) {
    const ByteOrder& order = *caseFirst.order;
    std::unique_ptr<Leaf[]> leaves(new Leaf[count]);
    const auto each = [&parts](auto&& take) {
        for (const LeafPart& part : parts)
            for (const Leaf& leaf : *part.leaves)
                take(part, leaf);
    };
    const auto renamed = [](const LeafPart& part, Leaf leaf) {
        if (leaf.key != kNoKey)
            leaf.key = (*part.keyIds)[leaf.key];
        return leaf;
    };
    std::vector<Bucket> pending;
    if (count < kSmallBucket) {
        size_t at = 0;
        each([&](const LeafPart& part, const Leaf& leaf) { leaves[at++] = renamed(part, leaf); });
        pending.push_back({0, count, 0});
    } else {
        // The first byte's pass reads the parts where they lie: the leaves are
        // gathered and distributed by it in one copy.
        const Bucket bucket{0, count, 0};
        size_t counts[257] = {};
        each([&](const LeafPart&, const Leaf& leaf) { ++counts[Symbol(order, leaf, 0)]; });
        size_t starts[257];
        size_t at = 0;
        for (int b = 0; b < 257; ++b) {
            starts[b] = at;
            at += counts[b];
        }
        size_t offsets[257];
        std::copy(std::begin(starts), std::end(starts), offsets);
        each([&](const LeafPart& part, const Leaf& leaf) {
            leaves[offsets[Symbol(order, leaf, 0)]++] = renamed(part, leaf);
        });
        SplitBucket(leaves.get(), bucket, counts, starts, caseFirst, pending);
    }
    const std::unique_ptr<Leaf[]> scratch(new Leaf[count]);
    SortBuckets(leaves.get(), scratch.get(), pending, caseFirst);
    return leaves;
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

}  // namespace Moorfield::GenericStore::Signing
