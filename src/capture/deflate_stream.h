#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace brevalo::deflate {

// Where the last block of a complete raw deflate stream starts (its header's first bit, the "final" flag)
// and where it ends (the bit after its end-of-block code), counted in bits from the stream's first byte,
// least significant bit first as the format packs them.
struct FinalBlock {
    std::size_t headerBit = 0;
    std::size_t endBit = 0;
};

// Reads the stream's blocks (codes, not data: nothing is inflated) to find its last one. Absent when the
// bytes are not one well-formed stream.
std::optional<FinalBlock> findFinalBlock(const std::uint8_t* data, std::size_t size);

// Appends a whole raw deflate stream to `out` as a piece of a longer one: its final flag cleared, then an
// empty stored block, so that the next piece starts on a byte of its own (what zlib's sync flush writes).
// False, with `out` unchanged, when the stream is not well formed.
bool appendAsPiece(std::vector<std::uint8_t>& out, const std::uint8_t* stream, std::size_t size);

// Appends `rows` rows that are each `filterByte` then `rowBytes` zeros (what a PNG's "up" filter makes of rows
// that repeat the one above) as one block, its codes chosen here rather than searched for: the rows' zeros are
// matches of the byte before. As a piece of a longer stream (an empty stored block after it), or `final`, as
// its last block. `rowBytes` is at least 1.
void appendZeroRows(std::vector<std::uint8_t>& out, std::uint8_t filterByte, std::size_t rowBytes, std::size_t rows,
                    bool final);

// The Adler-32 checksum of two pieces of data one after the other, from theirs and the second's length.
std::uint32_t adler32Combine(std::uint32_t first, std::uint32_t second, std::size_t secondLength);

} // namespace brevalo::deflate
