// Plain bit-at-a-time implode decoder that follows the format's decoding steps literally: one bit
// at a time, whole bytes fetched only when the bit buffer runs dry. Tests and benchmarks compare
// libvhblast against it; it also gives the canonical codes that the test encoder writes.
#ifndef VHBLAST_REFERENCE_H
#define VHBLAST_REFERENCE_H

#include "vhblast_tables.h"

#include <cstddef>
#include <cstdint>

namespace vhblast_test {

// Decodes an implode stream into a caller's buffer. RefConstruct expands the compact length tables
// into counts and ordered symbols, which RefGetTables builds once and shares. ReferenceExplode
// then drives RefDecode and RefBits over one RefState, which carries the read position and
// leftover bits from call to call. Failures travel up as negative numbers.
struct RefHuffman
{
    short count[14];
    short symbol[256];
};

inline void RefConstruct(RefHuffman& h, const unsigned char* compact, int compactSize)
{
    unsigned char lengths[256] = {};
    int symbols = 0;
    // The high four bits hold the run less one, the low four the code length: 0x2B means three
    // symbols of length 11.
    for (int i = 0; i < compactSize; ++i)
        for (int run = (compact[i] >> 4) + 1; run > 0; --run)
            lengths[symbols++] = static_cast<unsigned char>(compact[i] & 15);
    for (short& c : h.count)
        c = 0;
    for (int s = 0; s < symbols; ++s)
        h.count[lengths[s]]++;
    short offset[14] = {};
    for (int n = 1; n < 13; ++n)
        offset[n + 1] = static_cast<short>(offset[n] + h.count[n]);
    // Going through symbols in rising order keeps them sorted within each length, as canonical
    // codes require.
    for (int s = 0; s < symbols; ++s)
        if (lengths[s] != 0)
            h.symbol[offset[lengths[s]]++] = static_cast<short>(s);
}

struct RefTables
{
    RefHuffman lit;
    RefHuffman length;
    RefHuffman distance;
};

inline const RefTables& RefGetTables()
{
    static const RefTables tables = [] {
        RefTables t{};
        RefConstruct(t.lit, kLitLen, sizeof kLitLen);
        RefConstruct(t.length, kLenLen, sizeof kLenLen);
        RefConstruct(t.distance, kDistLen, sizeof kDistLen);
        return t;
    }();
    return tables;
}

// Between successful reads fewer than 8 bits remain in bitBuf, with the next one lowest.
struct RefState
{
    const uint8_t* in;
    size_t size;
    size_t next;
    unsigned bitBuf;
    int bitCount;
};

// Reads n bits (0 to 8), low bits of each byte first. Returns the value or -1 when the input ends.
inline int RefBits(RefState& s, int n)
{
    unsigned value = s.bitBuf;
    while (s.bitCount < n) {
        if (s.next >= s.size)
            return -1;
        value |= static_cast<unsigned>(s.in[s.next++]) << s.bitCount;
        s.bitCount += 8;
    }
    // With 3 bits left and 5 wanted, a byte is added above them, 5 of the 11 bits are returned and
    // 6 stay.
    s.bitBuf = value >> n;
    s.bitCount -= n;
    return static_cast<int>(value & ((1u << n) - 1));
}

// Decodes one symbol: code bits are inverted and arrive most significant first.
inline int RefDecode(RefState& s, const RefHuffman& h)
{
    int code = 0;
    int first = 0;
    int index = 0;
    for (int len = 1; len <= 13; ++len) {
        const int b = RefBits(s, 1);
        if (b < 0)
            return -1;
        code |= b ^ 1;
        const int count = h.count[len];
        // With counts 0, 1, 2, the bits 1, 0, 1 invert to 010. At length 3 code and first are both
        // 2 and index is 1, so symbol[1] is returned.
        if (code < first + count)
            return h.symbol[index + code - first];
        index += count;
        first = (first + count) * 2;
        code *= 2;
    }
    // All 13 lengths were tried and no code matched.
    return -10;
}

// Returns the number of bytes written, or -1 when input ends early, -2 for the mode, -3 for the
// dictionary bits, -4 for a distance before the start of the output, -5 when the output is full
// and -10 for an unknown code.
inline int64_t ReferenceExplode(const uint8_t* input, size_t inputSize, uint8_t* output,
                                size_t capacity)
{
    const RefTables& t = RefGetTables();
    if (inputSize < 2)
        return -1;
    const int mode = input[0];
    if (mode > 1)
        return -2;
    const int dict = input[1];
    if (dict < 4 || dict > 6)
        return -3;
    RefState s{input, inputSize, 2, 0, 0};
    size_t pos = 0;
    for (;;) {
        const int flag = RefBits(s, 1);
        if (flag < 0)
            return -1;
        if (flag == 0) {
            const int literal = mode ? RefDecode(s, t.lit) : RefBits(s, 8);
            if (literal < 0)
                return literal;
            if (pos == capacity)
                return -5;
            output[pos++] = static_cast<uint8_t>(literal);
            continue;
        }
        const int symbol = RefDecode(s, t.length);
        if (symbol < 0)
            return symbol;
        const int extra = RefBits(s, kExtra[symbol]);
        if (extra < 0)
            return -1;
        const size_t length = static_cast<size_t>(kBase[symbol] + extra);
        // Tested before any distance is read, because the end mark has none.
        if (length == 519)
            return static_cast<int64_t>(pos);
        const int lowBits = length == 2 ? 2 : dict;
        const int distSymbol = RefDecode(s, t.distance);
        if (distSymbol < 0)
            return distSymbol;
        const int low = RefBits(s, lowBits);
        if (low < 0)
            return -1;
        const size_t distance = (static_cast<size_t>(distSymbol) << lowBits) + low + 1;
        if (distance > pos)
            return -4;
        if (pos + length > capacity)
            return -5;
        // Byte by byte in rising order, since source and target overlap when distance is less than
        // length: distance 1 repeats the last byte.
        for (size_t i = 0; i < length; ++i, ++pos)
            output[pos] = output[pos - distance];
    }
}

} // namespace vhblast_test

#endif // VHBLAST_REFERENCE_H
