#pragma once
// The order the signature sorts its leaves in (see save/LeafSignature.h): the
// weights each rule gives a byte, the leaf as the sort sees it, and the sorts
// themselves: a radix sort over the weights for texts they order, the
// collator's sort keys for any other.
//
// Any thread: the orders are built once and only read; each thread has its own
// collator.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "save/LeafSignature.h"

namespace Moorfield::GenericStore::Signing {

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

const ByteOrder& OrderOf(LeafRule rule);

// Whether every byte of the text has its weight in the order.
bool SimpleText(const ByteOrder& order, std::string_view text);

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

// Fills the leaf's heads and flags from its text.
void SetHeads(const ByteOrder& order, Leaf& leaf);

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
bool SameText(const Leaf& a, const Leaf& b);
bool LeafLess(const Leaf& a, const Leaf& b, const CaseOrder& caseFirst);

// Sorts leaves whose texts are all simple by their weights and the case rule.
void SortLeaves(std::vector<Leaf>& leaves, const CaseOrder& caseFirst);

// Leaves gathered apart (by one reader of a text each), with their names' ids
// as the whole text numbers them (`keyIds`, indexed by the part's own ids).
struct LeafPart {
    const std::vector<Leaf>* leaves;
    const std::vector<uint32_t>* keyIds;
};
// The `count` leaves of the parts, all simple, sorted as SortLeaves sorts them
// and with the whole text's name ids: the sort's first pass reads the parts
// where they lie, so they are copied only once.
std::unique_ptr<Leaf[]> SortLeavesOfParts(const std::vector<LeafPart>& parts, size_t count,
                                          const CaseOrder& caseFirst);
// Orders a group by the collator's sort keys of its whole leaf texts; texts the
// collator holds equal keep the order of their bytes, so the order is total.
void SortByCollator(std::vector<Leaf>& leaves, const std::vector<KeyText>& keys);

}  // namespace Moorfield::GenericStore::Signing
