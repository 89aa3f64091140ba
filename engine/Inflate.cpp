#include "engine/Inflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace Engine {

namespace {

constexpr int kMaxCodeBits = 15;
constexpr int kMaxTableBits = 9;
constexpr int kLengthSymbols = 29;    // 257..285
constexpr int kDistanceSymbols = 30;  // 0..29

constexpr uint16_t kLengthBase[kLengthSymbols] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[kLengthSymbols] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[kDistanceSymbols] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[kDistanceSymbols] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order the code-length code's lengths are sent in.
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The low `length` bits of `code` (up to 16) in reverse order.
unsigned Reversed(unsigned code, int length) {
    static constexpr auto kByte = [] {
        std::array<uint8_t, 256> table{};
        for (unsigned b = 0; b < 256; ++b)
            for (unsigned bit = 0; bit < 8; ++bit)
                table[b] |= uint8_t(((b >> bit) & 1u) << (7 - bit));
        return table;
    }();
    const unsigned whole = unsigned(kByte[code & 0xFF]) << 8 | kByte[(code >> 8) & 0xFF];
    return whole >> (16 - length);
}

// A canonical prefix code. Codes of up to `tableBits` bits are found in one
// look-up of the stream's next bits (the stream holds each code's bits
// reversed, so the table is indexed by the reversed code); longer ones are
// walked length by length from the counts.
struct PrefixCode {
    uint16_t count[kMaxCodeBits + 1];
    uint16_t symbol[288];  // by code: shorter codes first, then by symbol
    // symbol << 4 | code length; 0 where no code of up to tableBits bits fits.
    uint16_t table[1 << kMaxTableBits];
    int tableBits;

    // False for an over-subscribed set, and for an incomplete one unless it
    // holds no code or a single one-bit code (encoders write those for a
    // block that uses one distance or none).
    bool Build(const uint8_t* lengths, int symbols) {
        // Four tallies, so the mostly equal lengths in a row do not wait on one counter.
        uint16_t tally[4][kMaxCodeBits + 1] = {};
        int s = 0;
        for (; s + 4 <= symbols; s += 4)
            for (int k = 0; k < 4; ++k)
                ++tally[k][lengths[s + k]];
        for (; s < symbols; ++s)
            ++tally[0][lengths[s]];
        count[0] = 0;
        for (int length = 1; length <= kMaxCodeBits; ++length)
            count[length] =
                uint16_t(tally[0][length] + tally[1][length] + tally[2][length] + tally[3][length]);
        int left = 1, longest = 0;
        for (int length = 1; length <= kMaxCodeBits; ++length) {
            left = (left << 1) - count[length];
            if (left < 0)
                return false;
            if (count[length] != 0)
                longest = length;
        }
        if (left > 0 && longest > 1)
            return false;
        uint16_t offset[kMaxCodeBits + 2];
        offset[1] = 0;
        for (int length = 1; length <= kMaxCodeBits; ++length)
            offset[length + 1] = uint16_t(offset[length] + count[length]);
        for (int each = 0; each < symbols; ++each)
            if (lengths[each] != 0)
                symbol[offset[lengths[each]]++] = uint16_t(each);

        tableBits = std::clamp(longest, 1, kMaxTableBits);
        const unsigned tableSize = 1u << tableBits;
        std::memset(table, 0, tableSize * sizeof table[0]);
        unsigned code = 0, index = 0;
        for (int length = 1; length <= tableBits; ++length, code <<= 1)
            for (unsigned k = 0; k < count[length]; ++k, ++code) {
                const unsigned reversed = Reversed(code, length);
                const uint16_t entry = uint16_t(symbol[index++] << 4 | length);
                for (unsigned at = reversed; at < tableSize; at += 1u << length)
                    table[at] = entry;
            }
        return true;
    }
};

const PrefixCode& FixedLiteralCode() {
    static const PrefixCode code = [] {
        uint8_t lengths[288];
        std::fill(lengths, lengths + 144, uint8_t(8));
        std::fill(lengths + 144, lengths + 256, uint8_t(9));
        std::fill(lengths + 256, lengths + 280, uint8_t(7));
        std::fill(lengths + 280, lengths + 288, uint8_t(8));
        PrefixCode c;
        c.Build(lengths, 288);
        return c;
    }();
    return code;
}

// All 32 five-bit codes, so the set is complete; 30 and 31 are refused when read.
const PrefixCode& FixedDistanceCode() {
    static const PrefixCode code = [] {
        uint8_t lengths[32];
        std::fill(lengths, lengths + 32, uint8_t(5));
        PrefixCode c;
        c.Build(lengths, 32);
        return c;
    }();
    return code;
}

// Bits are taken from the low end of a 64-bit buffer. Past the input's end the
// buffer is fed zero bytes, counted in `padding`: a stream that reads more than
// the buffer's worth of them has certainly read past its end and is refused at
// once, and the end checks what was read exactly. The blocks work on a copy
// held in locals, as every byte written through a char pointer could otherwise
// be a write to the buffer, which would then live in memory.
struct BitReader {
    const uint8_t* in;
    size_t size;
    size_t at = 0;       // the next input byte to load
    size_t padding = 0;  // zero bytes loaded past the input's end
    uint64_t bits = 0;
    int count = 0;

    // At least 56 bits in the buffer afterwards; false once past the input's end.
    bool Refill() {
        if (size - at >= 8) {
            uint64_t word;
            std::memcpy(&word, in + at, sizeof word);
            if constexpr (std::endian::native == std::endian::big)
                word = __builtin_bswap64(word);
            bits |= word << count;
            at += size_t(63 - count) >> 3;
            count |= 56;
            return true;
        }
        while (count <= 56) {
            if (at < size)
                bits |= uint64_t(in[at++]) << count;
            else
                ++padding;
            count += 8;
        }
        return padding <= 8;
    }

    unsigned Take(int n) {
        const unsigned value = unsigned(bits & ((uint64_t(1) << n) - 1));
        bits >>= n;
        count -= n;
        return value;
    }

    // The next symbol of `code`, or -1 where the bits are no code of it.
    int Decode(const PrefixCode& code) {
        const uint16_t entry = code.table[bits & ((1u << code.tableBits) - 1)];
        if (entry != 0) {
            Take(entry & 15);
            return entry >> 4;
        }
        unsigned value = 0, first = 0, index = 0;
        for (int length = 1; length <= kMaxCodeBits; ++length) {
            value |= unsigned(bits >> (length - 1)) & 1u;
            const unsigned lengthCount = code.count[length];
            if (value < first + lengthCount) {
                Take(length);
                return code.symbol[index + value - first];
            }
            index += lengthCount;
            first = (first + lengthCount) << 1;
            value <<= 1;
        }
        return -1;
    }

    uint64_t ConsumedBits() const { return (uint64_t(at) + padding) * 8 - uint64_t(count); }
};

class Inflater {
public:
    Inflater(std::string_view in, char* out, size_t size)
        : reader_{reinterpret_cast<const uint8_t*>(in.data()), in.size()},
          outBegin_(out),
          out_(out),
          outEnd_(out + size) {}

    bool Run() {
        bool last = false;
        do {
            if (!reader_.Refill())
                return false;
            last = reader_.Take(1) != 0;
            const unsigned type = reader_.Take(2);
            bool ok = false;
            if (type == 0)
                ok = StoredBlock();
            else if (type == 1)
                ok = CodedBlock(FixedLiteralCode(), FixedDistanceCode());
            else if (type == 2)
                ok = DynamicBlock();
            if (!ok)
                return false;
        } while (!last);
        const uint64_t consumed = reader_.ConsumedBits();
        return out_ == outEnd_ && consumed <= uint64_t(reader_.size) * 8 &&
               (consumed + 7) / 8 == reader_.size;
    }

private:
    bool StoredBlock() {
        BitReader& r = reader_;
        r.Take(r.count & 7);
        if (!r.Refill())
            return false;
        const unsigned length = r.Take(16), complement = r.Take(16);
        if (length != (~complement & 0xFFFFu))
            return false;
        // Start again from the byte after the header: whatever the buffer holds is dropped.
        const size_t next = r.at + r.padding - size_t(r.count) / 8;
        if (next > r.size || length > r.size - next || length > size_t(outEnd_ - out_))
            return false;
        std::memcpy(out_, r.in + next, length);
        out_ += length;
        r.at = next + length;
        r.bits = 0;
        r.count = 0;
        r.padding = 0;
        return true;
    }

    bool DynamicBlock() {
        BitReader r = reader_;
        const int literals = int(r.Take(5)) + 257, distances = int(r.Take(5)) + 1,
                  lengthCodes = int(r.Take(4)) + 4;
        if (literals > 286 || distances > 30)
            return false;
        uint8_t lengths[286 + 30] = {};
        for (int i = 0; i < lengthCodes; ++i) {
            if (!r.Refill())
                return false;
            lengths[kCodeLengthOrder[i]] = uint8_t(r.Take(3));
        }
        PrefixCode lengthCode;
        if (!lengthCode.Build(lengths, 19))
            return false;
        const int total = literals + distances;
        for (int i = 0; i < total;) {
            if (!r.Refill())
                return false;
            const int symbol = r.Decode(lengthCode);
            if (symbol < 0)
                return false;
            if (symbol < 16) {
                lengths[i++] = uint8_t(symbol);
                continue;
            }
            uint8_t value = 0;
            int repeat = 0;
            if (symbol == 16) {
                if (i == 0)
                    return false;
                value = lengths[i - 1];
                repeat = 3 + int(r.Take(2));
            } else if (symbol == 17) {
                repeat = 3 + int(r.Take(3));
            } else {
                repeat = 11 + int(r.Take(7));
            }
            if (repeat > total - i)
                return false;
            std::memset(lengths + i, value, size_t(repeat));
            i += repeat;
        }
        if (lengths[256] == 0)
            return false;  // a block that cannot end
        reader_ = r;
        PrefixCode literalCode, distanceCode;
        return literalCode.Build(lengths, literals) && distanceCode.Build(lengths + literals, distances) &&
               CodedBlock(literalCode, distanceCode);
    }

    // One refill covers a whole symbol: a literal/length code (15 bits), its
    // extra bits (5), a distance code (15) and its extra bits (13).
    bool CodedBlock(const PrefixCode& literalCode, const PrefixCode& distanceCode) {
        BitReader r = reader_;
        char* out = out_;
        for (;;) {
            if (!r.Refill())
                return false;
            int symbol = r.Decode(literalCode);
            if (symbol < 0)
                return false;
            if (symbol < 256) {
                if (out == outEnd_)
                    return false;
                *out++ = char(symbol);
                continue;
            }
            if (symbol == 256)
                break;
            symbol -= 257;
            if (symbol >= kLengthSymbols)
                return false;
            const size_t length = kLengthBase[symbol] + r.Take(kLengthExtra[symbol]);
            const int distanceSymbol = r.Decode(distanceCode);
            if (distanceSymbol < 0 || distanceSymbol >= kDistanceSymbols)
                return false;
            const size_t distance = kDistanceBase[distanceSymbol] + r.Take(kDistanceExtra[distanceSymbol]);
            if (distance > size_t(out - outBegin_) || length > size_t(outEnd_ - out))
                return false;
            const char* from = out - distance;
            if (distance >= length)
                std::memcpy(out, from, length);
            else if (distance == 1)
                std::memset(out, *from, length);
            else
                for (size_t i = 0; i < length; ++i)
                    out[i] = from[i];
            out += length;
        }
        reader_ = r;
        out_ = out;
        return true;
    }

    BitReader reader_;
    char* const outBegin_;
    char* out_;
    char* const outEnd_;
};

}  // namespace

bool InflateWhole(std::string_view in, char* out, size_t size) {
    return Inflater(in, out, size).Run();
}

}  // namespace Engine
