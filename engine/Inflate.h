#pragma once
// Inflating a raw DEFLATE stream whose inflated size is known, in one call,
// as a bundle entry holds it (engine/Bundles.cpp). Bundle entries are mostly
// design-data records of a few hundred bytes, each its own stream with its own
// code tables: for those the time goes into setting up the tables, not into
// decoding. This reader builds only as much table as a block's longest code
// needs (at most 2^9 entries) and decodes longer codes straight from the code
// lengths, so a small entry costs about what its bits do.
//
// The stream comes from outside: every read is bounded by the input, every
// write by the output, and a broken stream is a false result, never a crash.
//
// Threading: any thread; nothing is shared between calls.

#include <cstddef>
#include <string_view>

namespace Engine {

// Inflates `in` into exactly `size` bytes at `out`. False when the stream is
// broken (an invalid block type, code set, symbol or distance), would write
// more than `size` bytes, ends its last block short of `size` bytes, or does
// not end on the last byte of `in` (bits of that byte past the stream's end
// are padding).
bool InflateWhole(std::string_view in, char* out, size_t size);

}  // namespace Engine
