#pragma once
// What the signature gathers from a document (see save/LeafSignature.h): the
// leaves, grouped by the name they stand under, with the texts that are not in
// the document kept beside them; and the reader that finds the leaves in a
// JSON text where they lie, without building a tree.
//
// One collector or reader per thread; a collector's leaves may be read by
// another thread once it is filled.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/Json.h"
#include "save/JSONParser.h"
#include "save/LeafOrder.h"

namespace Moorfield::GenericStore::Signing {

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
size_t WriteRealLeaf(double value, char* out);

// Thrown by a collector that groups by name when a leaf cannot be grouped so:
// the document is gathered again as whole leaf texts.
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
    // integer, else a real), in its leaf's text; `stable` when that is the
    // text as it lies.
    std::string_view Number(bool& stable) {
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
        stable = false;
        if (!real && CanonicalInteger(first, last)) {
            // Written as the integer's own digits: the leaf is the text itself.
            stable = true;
            return text_.substr(start, at_ - start);
        }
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

    // Whether the text is a whole number's digits as they are written back:
    // "0", or an optional "-" and at most 18 digits without a leading zero
    // (so it fits either integer type, and is not "-0").
    static bool CanonicalInteger(const char* first, const char* last) {
        const char* digits = first + (*first == '-' ? 1 : 0);
        const ptrdiff_t count = last - digits;
        if (count < 1 || count > 18)
            return false;
        if (*digits == '0')
            return count == 1 && digits == first;
        for (const char* at = digits; at != last; ++at)
            if (*at < '0' || *at > '9')
                return false;
        return true;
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
                bool stable = false;
                const std::string_view value = Number(stable);
                if (!skipping)
                    emit(key, value, stable);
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

}  // namespace Moorfield::GenericStore::Signing
