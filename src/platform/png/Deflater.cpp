/*
 * Compresses a byte span into one raw deflate stream, and builds length-limited Huffman codes for
 * it. deflate walks the input and hashes each position's first three bytes into the head/prev
 * chains. State::find searches those chains for the longest earlier match, with one step of lazy
 * matching. Each literal or match is stored in State and counted. Once blockSymbols codes are
 * held, or a part ends, writeBlock prices the block as dynamic, fixed and stored, writes the
 * cheapest through BitWriter and clears the counts.
 */
#include "platform/png/Deflater.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace zova::png {

namespace {

// A power of two, so windowMask picks a position's slot in prev.
constexpr int windowSize = 32768;
constexpr int windowMask = windowSize - 1;
constexpr int hashBits = 15;
constexpr int minMatch = 3;
constexpr int maxMatch = 258;
// Farthest distance at which find accepts a match of exactly minMatch bytes; e.g. distance 5000
// falls in distance code 24, which carries 11 extra bits.
constexpr int farForThree = 4096;
// zlib's default effort: chains walked this far, a quarter of that once a match of
// `goodLength` is in hand; a match this long ends the search; one shorter than
// `maxLazy` is weighed against the one starting a byte later.
constexpr int maxChain = 128;
constexpr int goodLength = 8;
constexpr int niceLength = 128;
constexpr int maxLazy = 16;
// Inside a match at least this long only its last positions are hashed: a later
// match into a flat area or a repeated row finds those as well.
constexpr int skipFrom = 64;
// deflate moves nextInsert to this many positions before a long match's end.
constexpr int hashedAtEnd = 3;
// Codes of a block before it is written; zlib's default holds as many.
constexpr int blockSymbols = 16383;

// Sizes of the literal/length, distance and code-length alphabets.
constexpr int litCodes = 286;
constexpr int distCodes = 30;
constexpr int lengthCodes = 19;
constexpr int endOfBlock = 256;

// The shortest length of each length code (symbol 257 + index), and its extra bits; code 28 stands
// for 258 alone.
constexpr std::array<std::uint16_t, 29> lengthBase = { 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43,
    51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258 };
constexpr std::array<std::uint8_t, 29> lengthExtra
    = { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0 };
constexpr std::array<std::uint16_t, 30> distBase = { 1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257,
    385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577 };
constexpr std::array<std::uint8_t, 30> distExtra
    = { 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13 };
// The order in which a dynamic block lists the lengths of its code-length code.
constexpr std::array<std::uint8_t, lengthCodes> lengthOrder
    = { 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15 };

// Filled at compile time by walking each code's range. Distances above 256 are bucketed by (d - 1)
// >> 7, which works because every base from 257 up is one more than a multiple of 128; distance
// 32768 lands at index 511.
struct Tables {
    std::array<std::uint8_t, maxMatch + 1> lengthCode {}; // by match length
    std::array<std::uint8_t, 512> distCode {}; // by distance - 1 below 256, else 256 + ((distance - 1) >> 7)
    constexpr Tables()
    {
        for (int code = 0; code < 29; ++code) {
            const int end = code == 28 ? maxMatch + 1 : lengthBase[size_t(code) + 1];
            for (int len = lengthBase[size_t(code)]; len < end; ++len)
                lengthCode[size_t(len)] = std::uint8_t(code);
        }
        for (int code = 0; code < distCodes; ++code) {
            const int end = code == distCodes - 1 ? windowSize + 1 : distBase[size_t(code) + 1];
            for (int d = distBase[size_t(code)]; d < end; ++d) {
                if (d - 1 < 256)
                    distCode[size_t(d - 1)] = std::uint8_t(code);
                else
                    distCode[size_t(256 + ((d - 1) >> 7))] = std::uint8_t(code);
            }
        }
    }
};
constexpr Tables tables;

// E.g. distance 1000: d = 999, index 256 + 7 = 263, code 19 (base 769, 8 extra bits).
int distCodeOf(int distance)
{
    const int d = distance - 1;
    return tables.distCode[size_t(d < 256 ? d : 256 + (d >> 7))];
}

// memcpy allows unaligned reads; the bytes come back in the machine's order.
std::uint32_t load32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint64_t load64(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The first three bytes at `p`; the fourth must be readable too.
std::uint32_t load24(const std::uint8_t* p) { return load32(p) & 0xffffffu; }

// Multiplies the three bytes and keeps the top hashBits bits, so the index is always below the
// size of head.
std::uint32_t hashAt(const std::uint8_t* p) { return (load24(p) * 2654435761u) >> (32 - hashBits); }

// Bits out, least significant first, into a buffer sized beforehand.
class BitWriter {
public:
    // Writes by index from the vector's start; its size is the room, and only reserve grows it.
    explicit BitWriter(std::vector<std::uint8_t>& out)
        : m_out(out)
    {
    }
    // Makes room for `bits` more bits.
    void reserve(std::size_t bits)
    {
        // The 16 spare bytes cover bits still held in m_bits and the four-byte flush in put;
        // doubling keeps repeated growth cheap.
        const std::size_t need = m_length + bits / 8 + 16;
        if (need > m_out.size())
            m_out.resize(std::max(need, m_out.size() * 2));
    }
    // `count` <= 32 bits of `value`.
    void put(std::uint32_t value, int count)
    {
        // m_count is below 32 before each call, so at most 63 bits are held and none are lost.
        m_bits |= std::uint64_t(value) << m_count;
        m_count += count;
        if (m_count >= 32) {
            const std::uint32_t word = std::uint32_t(m_bits);
            for (int i = 0; i < 4; ++i)
                m_out[m_length++] = std::uint8_t(word >> (8 * i));
            m_bits >>= 32;
            m_count -= 32;
        }
    }
    // The last byte's unused high bits are zero; stored blocks need this before their LEN field.
    void alignToByte()
    {
        while (m_count > 0) {
            m_out[m_length++] = std::uint8_t(m_bits);
            m_bits >>= 8;
            m_count = std::max(0, m_count - 8);
        }
        m_bits = 0;
    }
    // Needs alignToByte first and room made by reserve.
    void bytes(const std::uint8_t* data, std::size_t n)
    {
        std::memcpy(m_out.data() + m_length, data, n);
        m_length += n;
    }
    std::size_t length() const { return m_length; }

private:
    std::vector<std::uint8_t>& m_out;
    std::size_t m_length = 0;
    std::uint64_t m_bits = 0;
    int m_count = 0;
};

// Canonical codes for `lengths`, bit-reversed as deflate sends them.
void canonicalCodes(const std::uint8_t* lengths, int n, std::uint16_t* codes)
{
    // E.g. lengths {2,1,3,3}: the first codes for lengths 1, 2 and 3 are 0, 2 and 6, so the
    // symbols get 10, 0, 110 and 111, sent reversed as 01, 0, 011 and 111.
    std::array<int, 16> count {};
    for (int s = 0; s < n; ++s)
        ++count[lengths[s]];
    count[0] = 0;
    std::array<int, 16> next {};
    int code = 0;
    for (int len = 1; len < 16; ++len) {
        code = (code + count[size_t(len - 1)]) << 1;
        next[size_t(len)] = code;
    }
    for (int s = 0; s < n; ++s) {
        const int len = lengths[s];
        if (!len)
            continue;
        int c = next[size_t(len)]++;
        int reversed = 0;
        for (int i = 0; i < len; ++i, c >>= 1)
            reversed = (reversed << 1) | (c & 1);
        codes[s] = std::uint16_t(reversed);
    }
}

// Bit lengths, and the bit-reversed codes canonicalCodes derives from them.
struct Code {
    std::array<std::uint8_t, litCodes> litLen {};
    std::array<std::uint16_t, litCodes> lit {};
    std::array<std::uint8_t, distCodes> distLen {};
    std::array<std::uint16_t, distCodes> dist {};
};

// The fixed code's lengths count its two unused length codes as well.
Code fixedCode()
{
    std::array<std::uint8_t, 288> litLen {};
    std::array<std::uint16_t, 288> lit {};
    for (int s = 0; s < 288; ++s)
        litLen[size_t(s)] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    canonicalCodes(litLen.data(), 288, lit.data());
    Code code;
    std::copy_n(litLen.begin(), litCodes, code.litLen.begin());
    std::copy_n(lit.begin(), litCodes, code.lit.begin());
    code.distLen.fill(5);
    canonicalCodes(code.distLen.data(), distCodes, code.dist.data());
    return code;
}

const Code& fixed()
{
    static const Code code = fixedCode();
    return code;
}

} // namespace

void huffmanCodeLengths(std::span<const std::uint32_t> freq, int maxBits, std::span<std::uint8_t> lengths)
{
    // Only the first 286 symbols are coded; the rest of `lengths` is left as it is.
    const int n = int(std::min({ freq.size(), lengths.size(), std::size_t(litCodes) }));
    std::array<int, litCodes> order {};
    int used = 0;
    for (int s = 0; s < n; ++s) {
        lengths[size_t(s)] = 0;
        if (freq[size_t(s)])
            order[size_t(used++)] = s;
    }
    std::stable_sort(
        order.begin(), order.begin() + used, [&](int a, int b) { return freq[size_t(a)] < freq[size_t(b)]; });
    // Two queues: the leaves in order of weight, and the joined nodes, which are
    // made in order of weight too.
    std::array<std::uint64_t, 2 * litCodes> weight {};
    std::array<int, 2 * litCodes> parent {};
    for (int i = 0; i < used; ++i)
        weight[size_t(i)] = freq[size_t(order[size_t(i)])];
    int leaf = 0;
    int joined = used;
    int next = used;
    // Takes the lighter head of the two queues, a leaf on a tie.
    const auto lightest = [&] {
        if (leaf < used && (joined >= next || weight[size_t(leaf)] <= weight[size_t(joined)]))
            return leaf++;
        return joined++;
    };
    // E.g. frequencies {5,0,1,1}: the leaves are symbols 2, 3 and 0, with weights 1, 1 and 5. The
    // two 1s join into node 3 (weight 2), which then joins leaf 0 in the root, node 4. Symbols 2
    // and 3 get 2 bits, and symbol 0 gets 1.
    for (; next < 2 * used - 1; ++next) {
        const int a = lightest();
        const int b = lightest();
        weight[size_t(next)] = weight[size_t(a)] + weight[size_t(b)];
        parent[size_t(a)] = next;
        parent[size_t(b)] = next;
    }
    std::array<int, 2 * litCodes> depth {};
    std::array<int, 64> count {};
    // The root, node 2*used-2, has depth 0, and each parent has a higher index than its children,
    // so a parent's depth is set first. With fewer than two symbols used no length is set.
    for (int i = 2 * used - 3; i >= 0; --i) {
        depth[size_t(i)] = depth[size_t(parent[size_t(i)])] + 1;
        if (i < used)
            ++count[size_t(std::min(depth[size_t(i)], 63))];
    }
    // Codes longer than allowed move up to the limit; then, while the lengths
    // overfill the code space, a code at the limit takes the place of a shorter
    // one's child.
    for (int len = maxBits + 1; len < 64; ++len) {
        count[size_t(maxBits)] += count[size_t(len)];
        count[size_t(len)] = 0;
    }
    std::uint32_t total = 0;
    for (int len = 1; len <= maxBits; ++len)
        total += std::uint32_t(count[size_t(len)]) << (maxBits - len);
    // Each pass drops a code at maxBits and splits a shorter one into two a level deeper. The
    // count of codes stays the same while the sum, in units of 2^-maxBits, falls by one, so it
    // ends exactly full.
    while (total > (1u << maxBits)) {
        --count[size_t(maxBits)];
        for (int len = maxBits - 1; len > 0; --len) {
            if (count[size_t(len)]) {
                --count[size_t(len)];
                count[size_t(len + 1)] += 2;
                break;
            }
        }
        --total;
    }
    // The longest codes go to the least used symbols.
    int at = 0;
    for (int len = maxBits; len > 0; --len)
        for (int k = 0; k < count[size_t(len)]; ++k)
            lengths[size_t(order[size_t(at++)])] = std::uint8_t(len);
}

struct Deflater::State {
    // Most recent hashed position for each hash, -1 for none; prev links a window slot to the
    // earlier position with the same hash.
    std::vector<std::int32_t> head = std::vector<std::int32_t>(size_t(1) << hashBits);
    std::vector<std::int32_t> prev = std::vector<std::int32_t>(windowSize);
    // The block's codes: a literal byte, or a match length with its distance.
    std::vector<std::uint16_t> symbol = std::vector<std::uint16_t>(blockSymbols);
    // Zero marks a literal, whose byte is in symbol; otherwise symbol holds the match length.
    std::vector<std::uint16_t> distance = std::vector<std::uint16_t>(blockSymbols);
    std::array<std::uint32_t, litCodes> litFreq {};
    std::array<std::uint32_t, distCodes> distFreq {};
    int symbols = 0;

    const std::uint8_t* src = nullptr;
    int size = 0;
    // Positions below this have been hashed, or skipped inside a long match.
    int nextInsert = 0;

    void insert(int p)
    {
        // The prev slot overwritten here belongs to a position at least a window back, which find
        // never reaches.
        const std::uint32_t h = hashAt(src + p);
        prev[size_t(p & windowMask)] = head[h];
        head[h] = p;
    }
    // Hashes the positions not yet hashed before `end`; a hash reads four bytes.
    void insertUpTo(int end)
    {
        // E.g. size 10: positions 0 to 6 are hashed, the last reading bytes 6 to 9.
        end = std::min(end, size - 3);
        for (; nextInsert < end; ++nextInsert)
            insert(nextInsert);
    }

    // Compares eight bytes at a time; the lowest-addressed differing byte is found from the XOR's
    // zero bits. Neither side is read past `limit`.
    static int matchLength(const std::uint8_t* a, const std::uint8_t* b, int limit)
    {
        int len = 0;
        while (len + 8 <= limit) {
            const std::uint64_t diff = load64(a + len) ^ load64(b + len);
            if (diff) {
                if constexpr (std::endian::native == std::endian::little)
                    return len + __builtin_ctzll(diff) / 8;
                else
                    return len + __builtin_clzll(diff) / 8;
            }
            len += 8;
        }
        while (len < limit && a[len] == b[len])
            ++len;
        return len;
    }

    struct Match {
        int length = 0;
        int distance = 0;
    };

    // The longest match at `p` longer than `better`, the nearest of equal ones.
    // A match of three bytes from far back costs more than its literals.
    Match find(int p, int better, int chain) const
    {
        Match best { better, 0 };
        const int limit = std::min(maxMatch, size - p);
        if (size - p < 4 || best.length >= limit)
            return {};
        const std::uint8_t* here = src + p;
        const int lowest = p - windowSize;
        const std::uint32_t first = load24(here);
        int candidate = head[hashAt(here)];
        while (candidate >= 0 && candidate > lowest && chain-- > 0) {
            const std::uint8_t* there = src + candidate;
            // Only a candidate equal at index best.length can beat the best, so that byte is
            // tested first; the three-byte compare rules out hash collisions.
            if (there[best.length] == here[best.length] && load24(there) == first) {
                const int len = matchLength(here, there, limit);
                // Only a strictly longer match replaces the best, so of equal lengths the nearest
                // stays.
                if (len > best.length && (len > minMatch || p - candidate <= farForThree)) {
                    best = { len, p - candidate };
                    if (len >= niceLength || len == limit)
                        break;
                }
            }
            const int next = prev[size_t(candidate & windowMask)];
            // Ends the walk on a link that does not lead back, so it cannot loop.
            if (next >= candidate)
                break;
            candidate = next;
        }
        return best.distance ? best : Match {};
    }

    void literal(std::uint8_t byte)
    {
        symbol[size_t(symbols)] = byte;
        distance[size_t(symbols++)] = 0;
        ++litFreq[byte];
    }
    // E.g. length 20, distance 1000 counts symbol 257 + 12 = 269 and distance code 19.
    void match(Match m)
    {
        symbol[size_t(symbols)] = std::uint16_t(m.length);
        distance[size_t(symbols++)] = std::uint16_t(m.distance);
        ++litFreq[size_t(257 + tables.lengthCode[size_t(m.length)])];
        ++distFreq[size_t(distCodeOf(m.distance))];
    }

    void writeBlock(BitWriter& out, int start, int end, bool last);
    void writeCodes(BitWriter& out, const Code& code) const;
};

Deflater::Deflater()
    : m_state(std::make_unique<State>())
{
}

Deflater::~Deflater() = default;

// E.g. that match goes out as symbol 269, 2 extra bits holding 1, distance code 19, then 8 extra
// bits holding 231.
void Deflater::State::writeCodes(BitWriter& out, const Code& code) const
{
    for (int i = 0; i < symbols; ++i) {
        const int d = distance[size_t(i)];
        if (!d) {
            out.put(code.lit[symbol[size_t(i)]], code.litLen[symbol[size_t(i)]]);
            continue;
        }
        const int len = symbol[size_t(i)];
        const int lc = tables.lengthCode[size_t(len)];
        out.put(code.lit[size_t(257 + lc)], code.litLen[size_t(257 + lc)]);
        out.put(std::uint32_t(len - lengthBase[size_t(lc)]), lengthExtra[size_t(lc)]);
        const int dc = distCodeOf(d);
        out.put(code.dist[size_t(dc)], code.distLen[size_t(dc)]);
        out.put(std::uint32_t(d - distBase[size_t(dc)]), distExtra[size_t(dc)]);
    }
    out.put(code.lit[endOfBlock], code.litLen[endOfBlock]);
}

// Writes the codes gathered for input bytes [start, end) as the smallest of a
// dynamic, a fixed or stored blocks, and starts the next block.
void Deflater::State::writeBlock(BitWriter& out, int start, int end, bool last)
{
    // End of block is sent once per block, so it needs a code.
    litFreq[endOfBlock] = 1;
    std::array<std::uint32_t, litCodes> lit = litFreq;
    std::array<std::uint32_t, distCodes> dist = distFreq;
    // Every code gets at least two symbols, so that each is complete.
    for (int s = 0; std::count_if(lit.begin(), lit.end(), [](std::uint32_t f) { return f > 0; }) < 2; ++s)
        lit[size_t(s)] = std::max<std::uint32_t>(lit[size_t(s)], 1);
    // A block without matches gives distance codes 0 and 1 a count of 1. Only these padded copies
    // build the codes; the size estimate uses the true counts.
    for (int s = 0; std::count_if(dist.begin(), dist.end(), [](std::uint32_t f) { return f > 0; }) < 2; ++s)
        dist[size_t(s)] = std::max<std::uint32_t>(dist[size_t(s)], 1);

    Code dynamic;
    huffmanCodeLengths(lit, 15, dynamic.litLen);
    huffmanCodeLengths(dist, 15, dynamic.distLen);
    canonicalCodes(dynamic.litLen.data(), litCodes, dynamic.lit.data());
    canonicalCodes(dynamic.distLen.data(), distCodes, dynamic.dist.data());
    // At least 257 and 1, the least the header can state.
    int hlit = litCodes;
    while (hlit > 257 && !dynamic.litLen[size_t(hlit - 1)])
        --hlit;
    int hdist = distCodes;
    while (hdist > 1 && !dynamic.distLen[size_t(hdist - 1)])
        --hdist;

    // The code lengths, run-length coded: 16 repeats the last length 3-6 times,
    // 17 and 18 give 3-10 and 11-138 zeros.
    std::array<std::uint8_t, litCodes + distCodes> lengths {};
    // One sequence, so a run may cross from literal into distance lengths.
    std::copy_n(dynamic.litLen.begin(), hlit, lengths.begin());
    std::copy_n(dynamic.distLen.begin(), hdist, lengths.begin() + hlit);
    const int total = hlit + hdist;
    std::array<std::uint8_t, litCodes + distCodes> runSymbol {};
    std::array<std::uint8_t, litCodes + distCodes> runExtra {};
    int runs = 0;
    std::array<std::uint32_t, lengthCodes> runFreq {};
    // E.g. 150 zeros give an 18 for 138 (extra 127) and an 18 for 12 (extra 1). Nine 8s give an 8,
    // a 16 for six more (extra 3), then two plain 8s.
    for (int i = 0; i < total;) {
        const int value = lengths[size_t(i)];
        int repeat = 1;
        while (i + repeat < total && lengths[size_t(i + repeat)] == value)
            ++repeat;
        i += repeat;
        if (value == 0) {
            while (repeat >= 11) {
                const int n = std::min(repeat, 138);
                runSymbol[size_t(runs)] = 18;
                runExtra[size_t(runs++)] = std::uint8_t(n - 11);
                repeat -= n;
            }
            if (repeat >= 3) {
                runSymbol[size_t(runs)] = 17;
                runExtra[size_t(runs++)] = std::uint8_t(repeat - 3);
                repeat = 0;
            }
        } else {
            // The length is sent itself first, as 16 repeats the previous length.
            runSymbol[size_t(runs++)] = std::uint8_t(value);
            --repeat;
            while (repeat >= 3) {
                const int n = std::min(repeat, 6);
                runSymbol[size_t(runs)] = 16;
                runExtra[size_t(runs++)] = std::uint8_t(n - 3);
                repeat -= n;
            }
        }
        for (; repeat > 0; --repeat)
            runSymbol[size_t(runs++)] = std::uint8_t(value);
    }
    for (int r = 0; r < runs; ++r)
        ++runFreq[runSymbol[size_t(r)]];
    for (int s = 0; std::count_if(runFreq.begin(), runFreq.end(), [](std::uint32_t f) { return f > 0; }) < 2; ++s)
        runFreq[size_t(s)] = std::max<std::uint32_t>(runFreq[size_t(s)], 1);
    std::array<std::uint8_t, lengthCodes> runLen {};
    std::array<std::uint16_t, lengthCodes> runCode {};
    // These lengths are sent in three bits each, so at most 7.
    huffmanCodeLengths(runFreq, 7, runLen);
    canonicalCodes(runLen.data(), lengthCodes, runCode.data());
    int hclen = lengthCodes;
    while (hclen > 4 && !runLen[lengthOrder[size_t(hclen - 1)]])
        --hclen;

    // What each form would take, in bits.
    const auto codedBits = [&](const Code& code) {
        std::uint64_t bits = 0;
        for (int s = 0; s < litCodes; ++s)
            bits += std::uint64_t(litFreq[size_t(s)]) * code.litLen[size_t(s)];
        for (int c = 0; c < 29; ++c)
            bits += std::uint64_t(litFreq[size_t(257 + c)]) * lengthExtra[size_t(c)];
        for (int c = 0; c < distCodes; ++c)
            bits += std::uint64_t(distFreq[size_t(c)]) * (code.distLen[size_t(c)] + distExtra[size_t(c)]);
        return bits;
    };
    // Block header, HLIT, HDIST and HCLEN fields, three bits per code-length length, then the
    // coded lengths and their extra bits.
    std::uint64_t dynamicBits = 3 + 5 + 5 + 4 + 3 * std::uint64_t(hclen) + codedBits(dynamic);
    for (int s = 0; s < lengthCodes; ++s)
        dynamicBits += std::uint64_t(runFreq[size_t(s)]) * runLen[size_t(s)];
    dynamicBits += 2 * std::uint64_t(runFreq[16]) + 3 * std::uint64_t(runFreq[17]) + 7 * std::uint64_t(runFreq[18]);
    const std::uint64_t fixedBits = 3 + codedBits(fixed());
    const std::uint64_t bytes = std::uint64_t(end - start);
    // Each stored block of up to 65535 bytes adds 3 header bits, at most 7 of padding, and 32 for
    // LEN and NLEN. E.g. 100000 bytes: 2 blocks, 800000 + 84 bits.
    const std::uint64_t storedBits = 8 * bytes + (bytes / 65535 + 1) * (3 + 7 + 32);

    out.reserve(std::min({ dynamicBits, fixedBits, storedBits }) + 64);
    // Stored wins only when strictly smallest; fixed wins ties with dynamic.
    if (storedBits < dynamicBits && storedBits < fixedBits) {
        int at = start;
        do {
            const int n = std::min(end - at, 65535);
            out.put((last && at + n == end) ? 1 : 0, 3);
            out.alignToByte();
            // E.g. n = 1000: LEN 0x03e8, then NLEN, its complement, 0xfc17.
            out.put(std::uint32_t(n) | (std::uint32_t(~n & 0xffff) << 16), 32);
            out.bytes(src + at, size_t(n));
            at += n;
        } while (at < end);
    } else if (fixedBits <= dynamicBits) {
        out.put((last ? 1 : 0) | (1 << 1), 3);
        writeCodes(out, fixed());
    } else {
        out.put((last ? 1 : 0) | (2 << 1), 3);
        out.put(std::uint32_t(hlit - 257), 5);
        out.put(std::uint32_t(hdist - 1), 5);
        out.put(std::uint32_t(hclen - 4), 4);
        for (int i = 0; i < hclen; ++i)
            out.put(runLen[lengthOrder[size_t(i)]], 3);
        for (int r = 0; r < runs; ++r) {
            const int s = runSymbol[size_t(r)];
            out.put(runCode[size_t(s)], runLen[size_t(s)]);
            if (s >= 16)
                out.put(runExtra[size_t(r)], s == 16 ? 2 : s == 17 ? 3 : 7);
        }
        writeCodes(out, dynamic);
    }
    // Clears the block, so the next one or the next call starts empty.
    symbols = 0;
    litFreq.fill(0);
    distFreq.fill(0);
}

void Deflater::deflate(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out)
{
    State& s = *m_state;
    out.clear();
    BitWriter writer(out);
    // Positions are ints: bigger inputs are deflated in parts that share nothing.
    constexpr std::size_t partLimit = std::size_t(1) << 30;
    std::size_t offset = 0;
    // An empty input still runs one pass and writes one empty final block.
    do {
        const std::size_t part = std::min(in.size() - offset, partLimit);
        const bool lastPart = offset + part == in.size();
        // Chains are reset per part, so no match reaches into an earlier part.
        std::fill(s.head.begin(), s.head.end(), -1);
        s.src = in.data() + offset;
        s.size = int(part);
        s.nextInsert = 0;
        int blockStart = 0;
        // Runs after every code: the arrays hold exactly blockSymbols codes, so a full block must
        // be written before the next code is stored. The block covers bytes [blockStart, p).
        const auto added = [&](int p) {
            if (s.symbols == blockSymbols) {
                s.writeBlock(writer, blockStart, p, false);
                blockStart = p;
            }
        };
        int p = 0;
        while (p < s.size) {
            // Hashes positions before p only, so find never matches p against itself.
            s.insertUpTo(p);
            State::Match m = s.find(p, minMatch - 1, maxChain);
            // Lazy matching: a longer match a byte later wins over this one.
            if (m.length && m.length < maxLazy) {
                s.insertUpTo(p + 1);
                // Only one step ahead: once a later match wins, no further one is tried.
                const State::Match later = s.find(p + 1, m.length, m.length >= goodLength ? maxChain / 4 : maxChain);
                if (later.length) {
                    s.literal(s.src[p++]);
                    added(p);
                    m = later;
                }
            }
            if (!m.length) {
                s.literal(s.src[p++]);
                added(p);
                continue;
            }
            s.match(m);
            // E.g. a 200-byte match at p = 100 hashes up to 100 and sets nextInsert to 297, so the
            // next pass hashes only 297 to 299.
            if (m.length >= skipFrom) {
                s.insertUpTo(p + 1);
                s.nextInsert = std::max(s.nextInsert, p + m.length - hashedAtEnd);
            }
            p += m.length;
            added(p);
        }
        // A stream whose blocks all filled up ends with an empty one marked last.
        if (s.symbols > 0 || lastPart)
            s.writeBlock(writer, blockStart, s.size, lastPart);
        offset += part;
    } while (offset < in.size());
    // Pads the final byte, then cuts the vector to the bytes written.
    writer.alignToByte();
    out.resize(writer.length());
}

} // namespace zova::png
