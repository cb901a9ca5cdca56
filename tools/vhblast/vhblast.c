/* Decoder of the PKWARE DCL implode format, memory to memory.
 *
 * The three fixed Huffman codes are expanded once into canonical count/symbol tables and, from
 * those, into lookup tables indexed by the next bits of the stream. A 64-bit bit buffer is
 * refilled eight bytes at a time while at least eight input bytes remain and byte by byte near the
 * end, so the input is never read at or past its end. Every field is checked against the bits
 * actually held before it is used, which gives the same results (codes and bytes written) as
 * reading the stream one bit at a time. */
#include "vhblast.h"
#include "vhblast_tables.h"

#include <pthread.h>
#include <string.h>

enum
{
    kMaxBits = 13,      /* longest code of any of the three codes */
    kLitBits = 13,      /* lookup width of the literal code */
    kShortBits = 8,     /* lookup width of the length and distance codes (longest 7 and 8) */
    kEndOfStream = 519, /* copy length that ends the stream */
    kItemBits = 30 /* most bits of one item: flag, length code, extra, distance code, low bits */
};

/* Canonical decoding table: counts of codes per bit length, symbols in code order. */
typedef struct BlastHuffman
{
    short count[kMaxBits + 1];
    short symbol[256];
} BlastHuffman;

static BlastHuffman gLit;
static BlastHuffman gLength;
static BlastHuffman gDistance;

/* Lookup entries: symbol in the low 8 bits, code length above; 0 when no code resolves. */
static unsigned short gLitLookup[1 << kLitBits];
static unsigned short gLengthLookup[1 << kShortBits];
static unsigned short gDistanceLookup[1 << kShortBits];

/* One-time guard of the table build: concurrent first calls wait for the one that builds. */
static pthread_once_t gTablesOnce = PTHREAD_ONCE_INIT;

static void Construct(BlastHuffman* h, const unsigned char* compact, int compactSize)
{
    unsigned char lengths[256];
    int symbols = 0;
    for (int i = 0; i < compactSize; ++i) {
        const int length = compact[i] & 15;
        for (int run = (compact[i] >> 4) + 1; run > 0; --run)
            lengths[symbols++] = (unsigned char)length;
    }
    memset(h->count, 0, sizeof h->count);
    for (int s = 0; s < symbols; ++s)
        h->count[lengths[s]]++;
    short offset[kMaxBits + 1];
    offset[1] = 0;
    for (int n = 1; n < kMaxBits; ++n)
        offset[n + 1] = (short)(offset[n] + h->count[n]);
    for (int s = 0; s < symbols; ++s)
        if (lengths[s] != 0)
            h->symbol[offset[lengths[s]]++] = (short)s;
}

/* Decodes one symbol from the low maxBits bits of bits (first stream bit lowest) exactly as the
 * bit-at-a-time decoder does: code bits are inverted and come most significant first. Returns the
 * symbol with its code length in bits 8 and up, or 0 when nothing resolves within maxBits. */
static unsigned DecodeBits(const BlastHuffman* h, unsigned long long bits, int maxBits)
{
    int code = 0;
    int first = 0;
    int index = 0;
    for (int len = 1; len <= maxBits; ++len) {
        code |= (int)((bits >> (len - 1)) & 1) ^ 1;
        const int count = h->count[len];
        if (code - first < count)
            return (unsigned)h->symbol[index + code - first] | ((unsigned)len << 8);
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return 0;
}

static void FillLookup(unsigned short* lookup, int bits, const BlastHuffman* h)
{
    for (int i = 0; i < (1 << bits); ++i)
        lookup[i] = (unsigned short)DecodeBits(h, (unsigned long long)i, bits);
}

static void BuildTables(void)
{
    Construct(&gLit, kLitLen, (int)sizeof kLitLen);
    Construct(&gLength, kLenLen, (int)sizeof kLenLen);
    Construct(&gDistance, kDistLen, (int)sizeof kDistLen);
    FillLookup(gLitLookup, kLitBits, &gLit);
    FillLookup(gLengthLookup, kShortBits, &gLength);
    FillLookup(gDistanceLookup, kShortBits, &gDistance);
}

static inline unsigned long long Load64(const unsigned char* p)
{
    unsigned long long v;
    memcpy(&v, p, sizeof v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

/* Resolves a lookup entry that found no code within the table's width by reading on bit by bit,
 * as far as the buffered bits reach. Returns the entry, or 0 with *result set. */
static unsigned ResolveLong(const BlastHuffman* h, unsigned long long bits, unsigned held,
                            int64_t* result)
{
    const int reach = held < kMaxBits ? (int)held : kMaxBits;
    const unsigned entry = DecodeBits(h, bits, reach);
    if (entry == 0)
        *result = held < kMaxBits ? VHBLAST_ERR_INPUT_ENDED : VHBLAST_ERR_BAD_CODE;
    return entry;
}

/* Copies length bytes from distance bytes back, in increasing address order as a byte-wise
 * copy would; block moves only where the distance covers the block. */
static inline void CopyMatch(unsigned char* dst, size_t distance, size_t length)
{
    const unsigned char* src = dst - distance;
    if (distance >= length) {
        if (length >= 8 && length <= 16) {
            memcpy(dst, src, 8);
            memcpy(dst + length - 8, src + length - 8, 8);
        } else if (length >= 4 && length < 8) {
            memcpy(dst, src, 4);
            memcpy(dst + length - 4, src + length - 4, 4);
        } else if (length < 4) {
            for (size_t i = 0; i < length; ++i)
                dst[i] = src[i];
        } else {
            memcpy(dst, src, length);
        }
    } else if (distance == 1) {
        memset(dst, src[0], length);
    } else if (distance >= 8) {
        size_t i = 0;
        for (; i + 8 <= length; i += 8)
            memcpy(dst + i, src + i, 8);
        for (; i < length; ++i)
            dst[i] = src[i];
    } else {
        for (size_t i = 0; i < length; ++i)
            dst[i] = src[i];
    }
}

VHBLAST_API int64_t vhblast_explode(const void* input, size_t inputSize, void* output,
                                    size_t outputCapacity)
{
    pthread_once(&gTablesOnce, BuildTables);
    if (inputSize < 2)
        return VHBLAST_ERR_INPUT_ENDED;
    const unsigned char* next = (const unsigned char*)input;
    const unsigned char* const end = next + inputSize;
    const unsigned literalMode = next[0];
    if (literalMode > 1)
        return VHBLAST_ERR_LITERAL_MODE;
    const unsigned dictBits = next[1];
    if (dictBits < 4 || dictBits > 6)
        return VHBLAST_ERR_DICTIONARY;
    next += 2;

    unsigned char* const out = (unsigned char*)output;
    size_t pos = 0;
    unsigned long long bits =
        0; /* next stream bit lowest; bits above `held` are stream bits or 0 */
    unsigned held = 0;
    int64_t result = 0;

    for (;;) {
        /* Refill when one item might not fit: afterwards either held >= 56 or every input
         * byte is in the buffer, so the checks below fail only where the input really ends. */
        if (held < kItemBits) {
            if (end - next >= 8) {
                bits |= Load64(next) << held;
                next += (63 - held) >> 3;
                held |= 56;
            } else {
                while (held <= 56 && next < end) {
                    bits |= (unsigned long long)*next++ << held;
                    held += 8;
                }
            }
        }

        if (held < 1)
            return VHBLAST_ERR_INPUT_ENDED;
        const unsigned flag = (unsigned)bits & 1;
        bits >>= 1;
        held -= 1;

        if (flag == 0) {
            unsigned literal;
            if (literalMode) {
                const unsigned entry = gLitLookup[bits & ((1u << kLitBits) - 1)];
                const unsigned len = entry >> 8;
                if (len == 0)
                    return held < kMaxBits ? VHBLAST_ERR_INPUT_ENDED : VHBLAST_ERR_BAD_CODE;
                if (len > held)
                    return VHBLAST_ERR_INPUT_ENDED;
                literal = entry & 0xFF;
                bits >>= len;
                held -= len;
            } else {
                if (held < 8)
                    return VHBLAST_ERR_INPUT_ENDED;
                literal = (unsigned)bits & 0xFF;
                bits >>= 8;
                held -= 8;
            }
            if (pos == outputCapacity)
                return VHBLAST_ERR_OUTPUT_FULL;
            out[pos++] = (unsigned char)literal;
            continue;
        }

        /* A copy: length symbol and its extra bits. */
        unsigned entry = gLengthLookup[bits & ((1u << kShortBits) - 1)];
        if (entry == 0 && (entry = ResolveLong(&gLength, bits, held, &result)) == 0)
            return result;
        unsigned len = entry >> 8;
        if (len > held)
            return VHBLAST_ERR_INPUT_ENDED;
        const unsigned lengthSymbol = entry & 0xFF;
        bits >>= len;
        held -= len;
        const unsigned extra = kExtra[lengthSymbol];
        if (extra > held)
            return VHBLAST_ERR_INPUT_ENDED;
        const size_t length = (size_t)kBase[lengthSymbol] + (size_t)(bits & ((1u << extra) - 1));
        bits >>= extra;
        held -= extra;
        if (length == kEndOfStream)
            return (int64_t)pos;

        /* Distance symbol and its low bits. */
        const unsigned lowBits = length == 2 ? 2 : dictBits;
        entry = gDistanceLookup[bits & ((1u << kShortBits) - 1)];
        if (entry == 0 && (entry = ResolveLong(&gDistance, bits, held, &result)) == 0)
            return result;
        len = entry >> 8;
        if (len > held)
            return VHBLAST_ERR_INPUT_ENDED;
        bits >>= len;
        held -= len;
        if (lowBits > held)
            return VHBLAST_ERR_INPUT_ENDED;
        const size_t distance =
            ((size_t)(entry & 0xFF) << lowBits) + (size_t)(bits & ((1u << lowBits) - 1)) + 1;
        bits >>= lowBits;
        held -= lowBits;

        if (distance > pos)
            return VHBLAST_ERR_DISTANCE;
        if (length > outputCapacity - pos)
            return VHBLAST_ERR_OUTPUT_FULL;
        CopyMatch(out + pos, distance, length);
        pos += length;
    }
}
