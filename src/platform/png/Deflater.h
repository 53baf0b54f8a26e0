#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zova::png {

// A deflate compressor (RFC 1951) made for screenshot rows: lazy matching over
// hash chains with zlib's default effort, except that inside a long match only
// its last positions are hashed, so that flat areas and repeated rows cost little
// more than a copy. Each block of up to 16383 codes takes its own Huffman codes,
// the fixed ones or none (stored), whichever is smallest.
class Deflater {
public:
    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Replaces `out` with `in` as one complete raw deflate stream, its last block
    // marked last. Keeps the tables for the next input.
    void deflate(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Huffman code lengths for the symbols' frequencies, none longer than
// `maxBits`: the code is complete, and symbols never used get none. At least
// two symbols must be used, of at most 286.
void huffmanCodeLengths(std::span<const std::uint32_t> freq, int maxBits, std::span<std::uint8_t> lengths);

} // namespace zova::png
