#include "engine/Inflate.h"

#include <gtest/gtest.h>

#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace inflate_test {

namespace {

// A raw DEFLATE stream of `text` as zlib writes it (the packer writes bundle
// entries through libzip, which is zlib at level 6).
std::string Zlib(const std::string& text, int level, int strategy = Z_DEFAULT_STRATEGY) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
    std::string out(deflateBound(&stream, uLong(text.size())) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string Libdeflate(const std::string& text, int level) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    std::string out(libdeflate_deflate_compress_bound(compressor, text.size()), '\0');
    out.resize(libdeflate_deflate_compress(compressor, text.data(), text.size(), out.data(), out.size()));
    libdeflate_free_compressor(compressor);
    return out;
}

std::optional<std::string> Ours(const std::string& stream, size_t size) {
    std::string out(size, '\0');
    if (!Engine::InflateWhole(stream, out.data(), size))
        return std::nullopt;
    return out;
}

// libdeflate's answer for the same call: the whole stream read, exactly `size` bytes written.
std::optional<std::string> Theirs(libdeflate_decompressor* d, const std::string& stream, size_t size) {
    std::string out(size, '\0');
    size_t read = 0, written = 0;
    if (libdeflate_deflate_decompress_ex(d, stream.data(), stream.size(), out.data(), out.size(), &read,
                                         &written) != LIBDEFLATE_SUCCESS ||
        written != size || read != stream.size())
        return std::nullopt;
    return out;
}

std::string RecordText(int i) {
    std::string text = "{\"dataName\":\"business_" + std::to_string(i) +
                       "\",\"level\":" + std::to_string(i % 50) + ",\"costs\":[";
    for (int k = 0; k < 20; ++k)
        text += (k ? "," : "") + std::to_string(i * 10 + k);
    return text + "],\"description\":\"" + std::string(200, char('a' + i % 26)) + "\"}";
}

// Texts that take every kind of block: tiny, runs (matches at distance 1),
// records, bytes that do not compress (stored blocks), and a text long enough
// for several blocks and far distances.
std::vector<std::string> Texts() {
    std::mt19937 random(7);
    std::string noise(3000, '\0'), longText;
    for (char& c : noise)
        c = char(random());
    for (int i = 0; longText.size() < 150000; ++i)
        longText += RecordText(int(random() % 5000)) + (i % 7 == 0 ? noise.substr(0, 100) : "");
    return {"",    "a",     std::string(1000, 'z'), "abcabcabcabcabcabcabc", RecordText(3), RecordText(4711),
            noise, longText};
}

TEST(InflateTest, ReadsWhatEveryEncoderWrites) {
    for (const std::string& text : Texts()) {
        std::vector<std::string> streams;
        for (int level : {0, 1, 6, 9})
            streams.push_back(Zlib(text, level));
        for (int strategy : {Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE, Z_FILTERED})
            streams.push_back(Zlib(text, 6, strategy));
        for (int level : {0, 1, 6, 12})
            streams.push_back(Libdeflate(text, level));
        for (size_t s = 0; s < streams.size(); ++s) {
            SCOPED_TRACE("text of " + std::to_string(text.size()) + " bytes, stream " + std::to_string(s));
            EXPECT_EQ(Ours(streams[s], text.size()), text);
            // The size is part of the call: one byte more or less is a broken entry.
            EXPECT_EQ(Ours(streams[s], text.size() + 1), std::nullopt);
            if (!text.empty()) {
                EXPECT_EQ(Ours(streams[s], text.size() - 1), std::nullopt);
            }
            // So is a stream that ends early or carries bytes after its end.
            EXPECT_EQ(Ours(streams[s] + '\0', text.size()), std::nullopt);
            EXPECT_EQ(Ours(streams[s].substr(0, streams[s].size() - 1), text.size()), std::nullopt);
        }
    }
}

// Broken streams from outside: bits flipped, bytes cut or added, random
// bytes. Whatever ours accepts, libdeflate accepts with the same bytes; a
// broken stream never reads or writes out of bounds (the sanitizer builds see that).
TEST(InflateTest, ABrokenStreamIsRefusedOrReadAsLibdeflateReadsIt) {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    std::mt19937 random(11);
    int accepted = 0;
    for (const std::string& text : {RecordText(12), RecordText(345), std::string(300, 'q') + "end"}) {
        for (const std::string& stream : {Zlib(text, 6), Zlib(text, 6, Z_FIXED), Zlib(text, 0)}) {
            for (int round = 0; round < 3000; ++round) {
                std::string broken = stream;
                const int flips = 1 + int(random() % 3);
                for (int f = 0; f < flips; ++f)
                    broken[random() % broken.size()] ^= char(1 << (random() % 8));
                if (round % 5 == 0)
                    broken.resize(random() % broken.size());
                const size_t size = round % 7 == 0 ? random() % (text.size() * 2) : text.size();
                const auto ours = Ours(broken, size);
                if (ours) {
                    ++accepted;
                    EXPECT_EQ(ours, Theirs(d, broken, size)) << "round " << round;
                }
            }
        }
    }
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(1 + random() % 64, '\0');
        for (char& c : bytes)
            c = char(random());
        const size_t size = random() % 256;
        if (const auto ours = Ours(bytes, size)) {
            EXPECT_EQ(ours, Theirs(d, bytes, size));
        }
    }
    libdeflate_free_decompressor(d);
    // Some flips land in literals and leave a valid stream: the comparison above ran.
    EXPECT_GT(accepted, 0);
}

// A stream written bit by bit, for the cases no encoder writes.
class BitWriter {
public:
    void Bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            Bit((value >> i) & 1u);
    }
    // A prefix code goes in from its first bit.
    void Code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i)
            Bit((code >> i) & 1u);
    }
    // The fixed code: literals 0 to 143 are 8 bits from 0x30, lengths 257 to 279 are 7 bits from 0.
    void FixedLiteral(unsigned char c) { Code(0x30u + c, 8); }
    void FixedLength(int symbol) { Code(uint32_t(symbol - 256), 7); }
    void FixedDistance(int symbol) { Code(uint32_t(symbol), 5); }
    std::string bytes;

private:
    void Bit(uint32_t bit) {
        if (used_ % 8 == 0)
            bytes += '\0';
        bytes.back() = char(bytes.back() | char(bit << (used_ % 8)));
        ++used_;
    }
    size_t used_ = 0;
};

struct HandMadeCase {
    const char* what;
    std::string stream;
    size_t size;
    std::optional<std::string> expected;
};

std::vector<HandMadeCase> HandMadeCases() {
    std::vector<HandMadeCase> cases;
    const auto fixed = [](int distanceSymbol, int lengthSymbol) {
        BitWriter w;
        w.Bits(1, 1);  // the last block
        w.Bits(1, 2);  // fixed codes
        w.FixedLiteral('a');
        w.FixedLength(lengthSymbol);
        w.FixedDistance(distanceSymbol);
        w.FixedLength(256);  // end of block
        return w.bytes;
    };
    cases.push_back({"a run copied from one byte back", fixed(0, 257), 4, std::string("aaaa")});
    cases.push_back({"a copy from before the start", fixed(1, 257), 4, std::nullopt});
    cases.push_back({"distance symbol 30", fixed(30, 257), 4, std::nullopt});
    {
        BitWriter w;
        w.Bits(1, 1);
        w.Bits(1, 2);
        w.FixedLiteral('a');
        w.Code(0xC6, 8);  // length symbol 286: fixed codes 280 to 287 are 8 bits from 0xC0
        w.FixedDistance(0);
        w.FixedLength(256);
        cases.push_back({"length symbol 286", w.bytes, 4, std::nullopt});
    }
    {
        BitWriter w;
        w.Bits(1, 1);
        w.Bits(3, 2);
        cases.push_back({"block type 3", w.bytes, 0, std::nullopt});
    }
    {
        BitWriter w;
        w.Bits(1, 1);
        w.Bits(0, 2);
        w.Bits(0, 5);  // to the byte
        w.Bits(3, 16);
        w.Bits(0xFFFF ^ 4, 16);  // not the complement of 3
        w.bytes += "abc";
        cases.push_back({"a stored block whose length fails its check", w.bytes, 3, std::nullopt});
    }
    {
        BitWriter w;
        w.Bits(1, 1);
        w.Bits(0, 2);
        w.Bits(0, 5);
        w.Bits(5, 16);
        w.Bits(0xFFFF ^ 5, 16);
        w.bytes += "abc";  // two bytes short
        cases.push_back({"a stored block longer than the stream", w.bytes, 5, std::nullopt});
    }
    {
        BitWriter w;
        w.Bits(0, 1);  // not the last: the stream ends without one
        w.Bits(1, 2);
        w.FixedLiteral('x');
        w.FixedLength(256);
        cases.push_back({"no last block", w.bytes, 1, std::nullopt});
    }
    {
        // Dynamic: the code-length code gives every length 1 bit but 18, so a
        // first length of "repeat the one before" has nothing to repeat.
        BitWriter w;
        w.Bits(1, 1);
        w.Bits(2, 2);
        w.Bits(0, 5);  // 257 literal/length codes
        w.Bits(0, 5);  // 1 distance code
        w.Bits(0, 4);  // 4 code-length codes: 16, 17, 18, 0
        w.Bits(1, 3);  // 16: one bit
        w.Bits(0, 3);  // 17: none
        w.Bits(0, 3);  // 18: none
        w.Bits(1, 3);  // 0: one bit
        w.Code(1, 1);  // 16 (0 is code 0, 16 code 1), with nothing before it
        w.Bits(0, 2);
        cases.push_back({"a repeat with nothing to repeat", w.bytes, 0, std::nullopt});
    }
    // Dynamic codes for the text "a": the code-length code holds only the
    // lengths 0 and 1, each `precodeBits` long, and they spell a literal code
    // of 'a' and the end of block (one bit each) and no distance code. Two
    // codes of two bits leave half the code space unused: a set that no
    // encoder writes and every reader refuses.
    const auto dynamic = [](int precodeBits) {
        BitWriter w;
        w.Bits(1, 1);
        w.Bits(2, 2);
        w.Bits(0, 5);   // 257 literal/length codes
        w.Bits(0, 5);   // 1 distance code
        w.Bits(14, 4);  // 18 code-length codes, up to the one for length 1
        const int order[18] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
        for (int length : order)
            w.Bits(length == 0 || length == 1 ? uint32_t(precodeBits) : 0u, 3);
        for (int symbol = 0; symbol < 258; ++symbol)
            w.Code(symbol == 'a' || symbol == 256 ? 1u : 0u, precodeBits);
        w.Code(0, 1);  // 'a'
        w.Code(1, 1);  // end of block
        return w.bytes;
    };
    cases.push_back({"dynamic codes", dynamic(1), 1, std::string("a")});
    cases.push_back({"a code-length code that leaves codes unused", dynamic(2), 1, std::nullopt});
    return cases;
}

TEST(InflateTest, HandMadeStreams) {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (const HandMadeCase& c : HandMadeCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Ours(c.stream, c.size), c.expected);
        EXPECT_EQ(Theirs(d, c.stream, c.size), c.expected);
    }
    libdeflate_free_decompressor(d);
}

}  // namespace

}  // namespace inflate_test
