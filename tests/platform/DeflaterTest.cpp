#include "platform/png/Deflater.h"
#include "platform/png/DeflateStream.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace zova;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The raw deflate stream inflated by zlib; nothing unless it ends exactly at the
// stream's end with every byte used.
std::optional<Bytes> inflated(const Bytes& stream, size_t expected)
{
    Bytes out(expected + 1);
    z_stream z {};
    if (inflateInit2(&z, -15) != Z_OK)
        return std::nullopt;
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int result = inflate(&z, Z_FINISH);
    const bool whole = result == Z_STREAM_END && z.avail_in == 0;
    out.resize(z.total_out);
    inflateEnd(&z);
    if (!whole)
        return std::nullopt;
    return out;
}

Bytes noise(size_t n, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes out(n);
    for (auto& b : out)
        b = std::uint8_t(random());
    return out;
}

// Rows of 3-byte pixels as a screenshot has them: flat areas, rows repeated,
// short runs of text-like detail, the filter byte before each row.
Bytes screenRows(int width, int height, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes out;
    Bytes row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        if (y % 17 != 3) {
            const std::uint8_t shade = std::uint8_t(200 + y / 40);
            std::fill(row.begin(), row.end(), shade);
            for (int x = (y * 7) % 50; x + 12 < width; x += 40 + int(random() % 30))
                for (int k = 0; k < 12; ++k)
                    row[size_t(x + k) * 3 + size_t(random() % 3)] = std::uint8_t(random() % 4 * 60);
        }
        out.push_back(0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Byte values with counts that grow like the Fibonacci numbers, shuffled: codes
// of many lengths.
Bytes skewed()
{
    Bytes out;
    std::uint32_t a = 1;
    std::uint32_t b = 1;
    for (int symbol = 0; symbol < 24; ++symbol) {
        out.insert(out.end(), a, std::uint8_t(symbol * 10));
        const std::uint32_t next = a + b;
        a = b;
        b = next;
    }
    std::shuffle(out.begin(), out.end(), std::mt19937(7));
    return out;
}

} // namespace

TEST(DeflaterTest, EveryInputInflatesBackToItself)
{
    struct Case {
        std::string what;
        Bytes input;
    };
    std::vector<Case> cases = {
        { "empty", {} },
        { "one byte", { 42 } },
        { "three bytes", { 1, 2, 3 } },
        { "a match reaching the last byte", { 9, 8, 7, 9, 8, 7, 9, 8, 7 } },
        { "one byte repeated", Bytes(100000, 0x5a) },
        { "a match of exactly the longest length", Bytes(259, 1) },
        { "noise: stored blocks", noise(200000, 1) },
        { "noise shorter than a block", noise(1000, 2) },
        { "screen rows", screenRows(1920, 300, 3) },
        { "narrow screen rows", screenRows(7, 5000, 4) },
        { "skewed byte counts", skewed() },
    };
    // Flat runs, noise and detail in turn, across many blocks.
    Bytes mixed;
    for (int i = 0; i < 40; ++i) {
        const Bytes part = i % 3 == 0 ? noise(3000 + i, i) : i % 3 == 1 ? Bytes(70000, std::uint8_t(i)) : skewed();
        mixed.insert(mixed.end(), part.begin(), part.end());
    }
    cases.push_back({ "mixed, many blocks", mixed });

    png::Deflater deflater;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes stream;
        deflater.deflate(c.input, stream);
        const auto back = inflated(stream, c.input.size());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.input);
        // One well-formed stream whose last block ends in its last byte, as the
        // joining of bands needs.
        EXPECT_TRUE(png::deflateLayout(stream).has_value());
        // Incompressible input is stored: a block's few bytes of framing at most.
        EXPECT_LE(stream.size(), c.input.size() + 5 * (c.input.size() / 16383 + 1) + 8);
    }
}

TEST(DeflaterTest, ReusedDeflaterGivesWhatAFreshOneGives)
{
    const Bytes first = screenRows(800, 200, 11);
    const Bytes second = screenRows(640, 150, 12);
    png::Deflater reused;
    Bytes ignored;
    reused.deflate(first, ignored);
    Bytes again;
    reused.deflate(second, again);
    png::Deflater fresh;
    Bytes expected;
    fresh.deflate(second, expected);
    EXPECT_EQ(again, expected);
}

TEST(DeflaterTest, ScreenRowsAreNoLargerThanZlibAtItsDefaultLevel)
{
    for (std::uint32_t seed : { 21u, 22u, 23u }) {
        SCOPED_TRACE(seed);
        const Bytes rows = screenRows(1920, 400, seed);
        Bytes ours;
        png::Deflater().deflate(rows, ours);
        uLongf zlibSize = compressBound(uLong(rows.size()));
        Bytes zlib(zlibSize);
        ASSERT_EQ(compress2(zlib.data(), &zlibSize, rows.data(), uLong(rows.size()), 6), Z_OK);
        // zlib's stream has a 2-byte header and a 4-byte checksum besides.
        EXPECT_LE(ours.size(), zlibSize - 6);
    }
}

TEST(DeflaterTest, RandomMixturesInflateBackToThemselves)
{
    // Runs, repeats from near and far back, and noise, in random lengths and order.
    png::Deflater deflater;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        Bytes input;
        const size_t length = random() % 120000;
        while (input.size() < length) {
            const std::uint32_t kind = random() % 4;
            const size_t n = 1 + random() % (kind == 3 ? 600 : 300);
            for (size_t i = 0; i < n; ++i) {
                if (kind == 0 || input.size() < (kind == 3 ? 33001u : 41u))
                    input.push_back(std::uint8_t(random() % (1 + seed % 7 * 40)));
                else if (kind == 1)
                    input.push_back(input.back());
                else
                    input.push_back(input[input.size() - 1 - (seed * 7919 + i) % (kind == 2 ? 40 : 33000)]);
            }
        }
        Bytes stream;
        deflater.deflate(input, stream);
        const auto back = inflated(stream, input.size());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, input);
    }
}

TEST(DeflaterTest, HuffmanCodesStayWithinTheirLengthLimitAndComplete)
{
    struct Case {
        std::string what;
        std::vector<std::uint32_t> freq;
        int maxBits;
    };
    // Fibonacci frequencies give the deepest trees: unlimited, the rarest
    // symbols would take as many bits as there are symbols.
    std::vector<std::uint32_t> fibonacci { 1, 1 };
    while (fibonacci.size() < 30)
        fibonacci.push_back(fibonacci[fibonacci.size() - 1] + fibonacci[fibonacci.size() - 2]);
    std::vector<std::uint32_t> sparse(286, 0);
    sparse[3] = 5;
    sparse[250] = 1;
    std::vector<std::uint32_t> oneCommon(286, 1);
    oneCommon[65] = 4000000;
    const Case cases[] = {
        { "Fibonacci, literal code", fibonacci, 15 },
        { "Fibonacci, code-length code", std::vector<std::uint32_t>(fibonacci.begin(), fibonacci.begin() + 19), 7 },
        { "all equal", std::vector<std::uint32_t>(286, 7), 15 },
        { "two used, unused between", sparse, 15 },
        { "one symbol far commoner than the rest", oneCommon, 15 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> lengths(c.freq.size(), 99);
        png::huffmanCodeLengths(c.freq, c.maxBits, lengths);
        // Kraft's sum over the used symbols is exactly one: no code space is
        // lost and none is claimed twice.
        std::uint64_t kraft = 0;
        for (size_t s = 0; s < c.freq.size(); ++s) {
            if (!c.freq[s]) {
                EXPECT_EQ(lengths[s], 0) << s;
                continue;
            }
            ASSERT_GE(lengths[s], 1) << s;
            ASSERT_LE(lengths[s], c.maxBits) << s;
            kraft += std::uint64_t(1) << (c.maxBits - lengths[s]);
        }
        EXPECT_EQ(kraft, std::uint64_t(1) << c.maxBits);
    }
}
