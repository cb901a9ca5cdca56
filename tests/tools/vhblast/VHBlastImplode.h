// Test-side implode writer: a bit writer, a stream writer that emits literals, copies and the
// end-of-stream code with the format's fixed codes, a compact greedy implode encoder, and the
// sample data (word text, low-entropy binary, random bytes) that tests and benchmarks compress.
#ifndef VHBLAST_IMPLODE_H
#define VHBLAST_IMPLODE_H

#include "VHBlastReference.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace vhblast_test {

// Turns bytes into implode streams that ReferenceExplode can decode. The canonical codes are
// derived from the decoder's own tables, so writer and decoder agree on them. BlastImplode
// searches for repeats and hands literals and copies to BlastStreamWriter, which chooses symbols
// and extra bits and lets BlastBitWriter pack them. A stream starts with the two header bytes that
// the constructor writes and must be finished with End. The Make functions produce input that
// depends only on size and seed.
struct BlastCode
{
    unsigned code = 0; // canonical code value, most significant bit sent first
    int length = 0;
};

struct BlastCodes
{
    BlastCode lit[256];
    BlastCode length[16];
    BlastCode distance[64];
};

// Symbols lie in h.symbol by code length, and codes of one length are consecutive; doubling after
// each length appends a zero bit to the next free code. With counts 0, 1, 2 for lengths 1 to 3,
// symbol[0] gets code 0 in 2 bits, first becomes (0 + 1) * 2 = 2, and the next two symbols get 2
// and 3 in 3 bits. RefDecode walks the same sequence, so the two must change together.
inline void AssignCodes(const RefHuffman& h, BlastCode* codes)
{
    int first = 0;
    int index = 0;
    for (int len = 1; len <= 13; ++len) {
        for (int k = 0; k < h.count[len]; ++k)
            codes[h.symbol[index + k]] = BlastCode{static_cast<unsigned>(first + k), len};
        index += h.count[len];
        first = (first + h.count[len]) * 2;
    }
}

inline const BlastCodes& GetBlastCodes()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const BlastCodes codes = [] {
        BlastCodes c;
        AssignCodes(RefGetTables().lit, c.lit);
        AssignCodes(RefGetTables().length, c.length);
        AssignCodes(RefGetTables().distance, c.distance);
        return c;
    }();
    return codes;
}

// Bits go into each byte from its least significant bit up.
class BlastBitWriter
{
public:
    void Put(unsigned value, int count)
    {
        for (int i = 0; i < count; ++i)
            PutBit((value >> i) & 1);
    }
    // A Huffman code: inverted bits, most significant first.
    void PutCode(const BlastCode& c)
    {
        // Code 2 in 3 bits (010) goes out as 1, 0, 1; RefDecode inverts each bit back.
        for (int i = c.length - 1; i >= 0; --i)
            PutBit(((c.code >> i) & 1) ^ 1);
    }
    void PutBit(unsigned bit)
    {
        if (mCount == 0)
            mBytes.push_back(0);
        // mCount is the next free bit of the last byte, 0 when a new byte is due. The bit must be
        // 0 or 1, or it would spill into later positions.
        mBytes.back() |= static_cast<uint8_t>(bit << mCount);
        mCount = (mCount + 1) & 7;
    }
    // Leaves mCount alone, so it belongs at a byte boundary, as with the header bytes.
    void PutByte(uint8_t byte) { mBytes.push_back(byte); }
    const std::vector<uint8_t>& Bytes() const { return mBytes; }
    // Three bytes with mCount 3 hold 24 - 5 = 19 bits.
    size_t BitCount() const { return mBytes.size() * 8 - (mCount ? 8 - mCount : 0); }

private:
    std::vector<uint8_t> mBytes;
    int mCount = 0;
};

// Finds the symbol whose range, from its base up to 2^extra values further, holds the length;
// PutLength sends the offset from that base as the extra bits.
inline int LengthSymbol(int length)
{
    for (int s = 0; s < 16; ++s)
        if (length >= kBase[s] && length < kBase[s] + (1 << kExtra[s]))
            return s;
    throw std::invalid_argument("copy length out of range");
}

// Writes one implode stream item by item.
class BlastStreamWriter
{
public:
    // Both values are written unchecked; ReferenceExplode answers a mode above 1 with -2 and
    // dictionary bits outside 4 to 6 with -3.
    BlastStreamWriter(int literalMode, int dictBits) : mMode(literalMode), mDictBits(dictBits)
    {
        mBits.PutByte(static_cast<uint8_t>(literalMode));
        mBits.PutByte(static_cast<uint8_t>(dictBits));
    }
    void Literal(uint8_t byte)
    {
        mBits.PutBit(0);
        if (mMode)
            mBits.PutCode(GetBlastCodes().lit[byte]);
        else
            mBits.Put(byte, 8);
    }
    void Literals(const std::string& text)
    {
        for (const char ch : text)
            Literal(static_cast<uint8_t>(ch));
    }
    void Copy(int length, int distance)
    {
        PutLength(length);
        // Must match the decoder's rule: copies of 2 bytes carry 2 low distance bits, whatever the
        // dictionary size.
        const int lowBits = length == 2 ? 2 : mDictBits;
        // Distances are stored less one. With 4 low bits, distance 100 gives d = 99: symbol 6 and
        // low bits 3. Distance 0 wraps to a huge value and is refused by the range check.
        const unsigned d = static_cast<unsigned>(distance - 1);
        if ((d >> lowBits) >= 64)
            throw std::invalid_argument("copy distance out of range");
        mBits.PutCode(GetBlastCodes().distance[d >> lowBits]);
        mBits.Put(d & ((1u << lowBits) - 1), lowBits);
    }
    // 519 is reserved as the end mark and has no distance after it, so real copies stop at 518.
    void End() { PutLength(519); }
    BlastBitWriter& Bits() { return mBits; }
    std::vector<uint8_t> Bytes() const { return mBits.Bytes(); }

private:
    void PutLength(int length)
    {
        const int s = LengthSymbol(length);
        mBits.PutBit(1);
        mBits.PutCode(GetBlastCodes().length[s]);
        mBits.Put(static_cast<unsigned>(length - kBase[s]), kExtra[s]);
    }

    BlastBitWriter mBits;
    int mMode;
    int mDictBits;
};

// Greedy hash-chain implode encoder: copies of 3 to 518 bytes within the dictionary, copies of 2
// bytes within 256 bytes, literals otherwise.
inline std::vector<uint8_t> BlastImplode(const uint8_t* data, size_t size, int literalMode,
                                         int dictBits, int chainDepth = 32)
{
    BlastStreamWriter w(literalMode, dictBits);
    // The farthest distance Copy can express: 64 symbols times 2^dictBits, or 4096 for dictBits 6.
    const size_t window = size_t{1} << (6 + dictBits);
    constexpr int kHashBits = 15;
    // head holds the newest position for each hash, prev links a position to the one before it
    // with the same hash, and last2 holds the newest position of each byte pair; -1 means none.
    std::vector<int64_t> head(size_t{1} << kHashBits, -1);
    std::vector<int64_t> prev(size, -1);
    std::vector<int64_t> last2(65536, -1);
    auto hash3 = [&](size_t i) {
        // Reads three bytes, so callers first check i + 2 < size. Different triples may share a
        // hash, which is harmless because the search compares the actual bytes.
        const uint32_t v = data[i] | (data[i + 1] << 8) | (data[i + 2] << 16);
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    auto insert = [&](size_t i) {
        if (i + 2 < size) {
            const uint32_t h = hash3(i);
            prev[i] = head[h];
            head[h] = static_cast<int64_t>(i);
        }
        if (i + 1 < size)
            last2[data[i] | (data[i + 1] << 8)] = static_cast<int64_t>(i);
    };
    size_t i = 0;
    while (i < size) {
        size_t bestLen = 0;
        size_t bestDist = 0;
        if (i + 2 < size) {
            const size_t maxLen = std::min<size_t>(518, size - i);
            int64_t cand = head[hash3(i)];
            for (int depth = 0; cand >= 0 && depth < chainDepth; ++depth) {
                const size_t dist = i - static_cast<size_t>(cand);
                // Chains run from newest to oldest, so all further candidates are even farther
                // away.
                if (dist > window)
                    break;
                size_t len = 0;
                // The match may run past i into the bytes being coded. For six equal bytes, one
                // literal is followed by a copy of length 5 at distance 1, which the decoder
                // rebuilds byte by byte.
                while (len < maxLen && data[cand + len] == data[i + len])
                    ++len;
                // Strictly longer, so the nearest of equally long matches wins.
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = dist;
                    if (len == maxLen)
                        break;
                }
                cand = prev[cand];
            }
        }
        if (bestLen < 3) {
            // A hash collision can leave a match of 1 or 2 bytes at a distance too great for a
            // short copy, so the pair table decides afresh.
            bestLen = 0;
            if (i + 1 < size) {
                const int64_t cand = last2[data[i] | (data[i + 1] << 8)];
                if (cand >= 0 && i - static_cast<size_t>(cand) <= 256) {
                    bestLen = 2;
                    bestDist = i - static_cast<size_t>(cand);
                }
            }
        }
        if (bestLen >= 2) {
            w.Copy(static_cast<int>(bestLen), static_cast<int>(bestDist));
            // Positions inside the copy are entered too, so later matches can start there.
            // Entering them after the search keeps a position from matching itself.
            for (size_t k = 0; k < bestLen; ++k)
                insert(i + k);
            i += bestLen;
        } else {
            w.Literal(data[i]);
            insert(i);
            ++i;
        }
    }
    // Empty input comes straight here and yields just the header and the end code.
    w.End();
    return w.Bytes();
}

inline std::vector<uint8_t> BlastImplode(const std::vector<uint8_t>& data, int literalMode,
                                         int dictBits)
{
    return BlastImplode(data.data(), data.size(), literalMode, dictBits);
}

// English-like text: words from a small vocabulary with punctuation and line breaks.
inline std::vector<uint8_t> MakeWordText(size_t size, uint32_t seed)
{
    static const char* const kWords[] = {
        "the",      "of",       "and",     "to",      "in",      "a",      "is",       "that",
        "for",      "it",       "as",      "was",     "with",    "be",     "by",       "on",
        "not",      "he",       "this",    "are",     "or",      "his",    "from",     "at",
        "which",    "but",      "have",    "an",      "had",     "they",   "you",      "were",
        "their",    "one",      "all",     "we",      "can",     "her",    "has",      "there",
        "been",     "if",       "more",    "when",    "will",    "would",  "who",      "so",
        "no",       "village",  "archer",  "cavalry", "granary", "market", "temple",   "fortress",
        "harbour",  "merchant", "wood",    "stone",   "gold",    "iron",   "wheat",    "river",
        "mountain", "forest",   "kingdom", "empire",  "battle",  "siege",  "alliance", "treaty",
        "caravan",  "scholar"};
    std::mt19937 rng(seed);
    std::vector<uint8_t> out;
    // The longest word has 8 letters and a separator at most 2 characters, so the overshoot stays
    // below 16.
    out.reserve(size + 16);
    bool capital = true;
    while (out.size() < size) {
        std::string word = kWords[rng() % (sizeof kWords / sizeof kWords[0])];
        // Relies on the vocabulary starting with lowercase ASCII letters.
        if (capital)
            word[0] = static_cast<char>(word[0] - 'a' + 'A');
        capital = false;
        out.insert(out.end(), word.begin(), word.end());
        const unsigned r = rng() % 20;
        if (r == 0) {
            out.push_back('.');
            out.push_back('\n');
            capital = true;
        } else if (r == 1) {
            out.push_back(',');
            out.push_back(' ');
        } else if (r == 2) {
            out.push_back('.');
            out.push_back(' ');
            capital = true;
        } else {
            out.push_back(' ');
        }
    }
    // Cuts to the exact size, possibly in the middle of a word.
    out.resize(size);
    return out;
}

// Low-entropy binary: 32-byte records of slowly changing small integers and zero padding.
inline std::vector<uint8_t> MakeLowEntropyBinary(size_t size, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> out;
    out.reserve(size + 32);
    uint32_t id = 1000;
    int16_t x = 0;
    int16_t y = 0;
    while (out.size() < size) {
        uint8_t rec[32] = {};
        // The order of the draws is part of the data: moving one changes the output for a given
        // seed.
        id += 1 + rng() % 3;
        // Steps by -3 to 3; the cast to int keeps the subtraction signed.
        x = static_cast<int16_t>(x + static_cast<int>(rng() % 7) - 3);
        y = static_cast<int16_t>(y + static_cast<int>(rng() % 5) - 2);
        rec[0] = static_cast<uint8_t>(id);
        rec[1] = static_cast<uint8_t>(id >> 8);
        rec[4] = static_cast<uint8_t>(x);
        rec[5] = static_cast<uint8_t>(x >> 8);
        rec[6] = static_cast<uint8_t>(y);
        rec[7] = static_cast<uint8_t>(y >> 8);
        rec[8] = static_cast<uint8_t>(rng() % 4);
        rec[12] = static_cast<uint8_t>(100 + rng() % 3);
        rec[16] = 0xFF;
        rec[20] = static_cast<uint8_t>(rng() % 16 == 0 ? rng() : 7);
        out.insert(out.end(), rec, rec + 32);
    }
    out.resize(size);
    return out;
}

inline std::vector<uint8_t> MakeRandomBytes(size_t size, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(size);
    for (uint8_t& b : out)
        b = static_cast<uint8_t>(rng());
    return out;
}

} // namespace vhblast_test

#endif // VHBLAST_IMPLODE_H
