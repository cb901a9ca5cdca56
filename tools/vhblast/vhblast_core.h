/* The decoding loop of the PKWARE DCL implode format, shared by libvhblast's vhblast_explode and
 * the engine's callback-driven explode. Plain C, every function static, so that each user builds
 * its own copy and libvhblast exports nothing more.
 *
 * The three fixed Huffman codes are expanded once into canonical count/symbol tables and, from
 * those, into lookup tables indexed by the next bits of the stream. A 64-bit bit buffer is
 * refilled eight bytes at a time while at least eight input bytes remain and byte by byte near the
 * end, so the input is never read at or past its end. Every field is checked against the bits
 * actually held before it is used, which gives the same results (codes and bytes written) as
 * reading the stream one bit at a time.
 *
 * The decoder runs over one input block and one output area at a time and stops, with its state
 * kept, when the block may not hold the next item (unless the block is the end of the input) or
 * when the output has reached the caller's stop mark, so a caller can feed and drain it in
 * blocks. */
#ifndef VHBLAST_CORE_H
#define VHBLAST_CORE_H

#include "vhblast.h"
#include "vhblast_tables.h"

#include <pthread.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

enum
{
    kVHBlastMaxBits = 13,      /* longest code of any of the three codes */
    kVHBlastLitBits = 13,      /* lookup width of the literal code */
    kVHBlastShortBits = 8,     /* lookup width of the length and distance codes (longest 7, 8) */
    kVHBlastEndOfStream = 519, /* copy length that ends the stream */
    kVHBlastLongestCopy = 518,
    kVHBlastItemBits = 30 /* most bits of one item: flag, length code, extra, distance code, low */
};

/* Results of VHBlastCoreRun besides the negative VHBLAST_ERR_ codes. */
enum
{
    kVHBlastCoreEnd = 0,       /* the end-of-stream code was read */
    kVHBlastCoreNeedInput = 1, /* the block may not hold the next item: give the rest and more */
    kVHBlastCoreNeedOutput = 2 /* the output position reached the stop mark */
};

/* Canonical decoding table: counts of codes per bit length, symbols in code order. */
typedef struct VHBlastHuffman
{
    short count[kVHBlastMaxBits + 1];
    short symbol[256];
} VHBlastHuffman;

/* The decoder's state between runs. The caller sets every field before the first run and moves
 * next, end, inputEnds, out, pos and stopAt between runs as its blocks come and go. */
typedef struct VHBlastCore
{
    const unsigned char* next; /* next input byte not yet in the bit buffer */
    const unsigned char* end;  /* end of the input block */
    int inputEnds;             /* the block's end is the end of the input */
    unsigned long long bits;   /* next stream bit lowest; above `held` stream bits or 0 */
    unsigned held;
    unsigned literalMode; /* 0 binary, 1 coded literals */
    unsigned dictBits;    /* 4, 5 or 6 */
    unsigned char* out;   /* output area; copies reach back from out + pos */
    size_t pos;           /* output bytes so far, counted from out */
    size_t stopAt;        /* a run stops before an item once pos reaches this */
    size_t capacity;      /* nothing at or past out + capacity is written */
} VHBlastCore;

static VHBlastHuffman gVHBlastLit;
static VHBlastHuffman gVHBlastLength;
static VHBlastHuffman gVHBlastDistance;

/* Lookup entries: symbol in the low 8 bits, code length above; 0 when no code resolves. */
static unsigned short gVHBlastLitLookup[1 << kVHBlastLitBits];
static unsigned short gVHBlastLengthLookup[1 << kVHBlastShortBits];
static unsigned short gVHBlastDistanceLookup[1 << kVHBlastShortBits];

/* One-time guard of the table build: concurrent first calls wait for the one that builds. */
static pthread_once_t gVHBlastTablesOnce = PTHREAD_ONCE_INIT;

static void VHBlastConstruct(VHBlastHuffman* h, const unsigned char* compact, int compactSize)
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
    short offset[kVHBlastMaxBits + 1];
    offset[1] = 0;
    for (int n = 1; n < kVHBlastMaxBits; ++n)
        offset[n + 1] = (short)(offset[n] + h->count[n]);
    for (int s = 0; s < symbols; ++s)
        if (lengths[s] != 0)
            h->symbol[offset[lengths[s]]++] = (short)s;
}

/* Decodes one symbol from the low maxBits bits of bits (first stream bit lowest) exactly as the
 * bit-at-a-time decoder does: code bits are inverted and come most significant first. Returns the
 * symbol with its code length in bits 8 and up, or 0 when nothing resolves within maxBits. */
static unsigned VHBlastDecodeBits(const VHBlastHuffman* h, unsigned long long bits, int maxBits)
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

static void VHBlastFillLookup(unsigned short* lookup, int bits, const VHBlastHuffman* h)
{
    for (int i = 0; i < (1 << bits); ++i)
        lookup[i] = (unsigned short)VHBlastDecodeBits(h, (unsigned long long)i, bits);
}

static void VHBlastBuildTables(void)
{
    VHBlastConstruct(&gVHBlastLit, kLitLen, (int)sizeof kLitLen);
    VHBlastConstruct(&gVHBlastLength, kLenLen, (int)sizeof kLenLen);
    VHBlastConstruct(&gVHBlastDistance, kDistLen, (int)sizeof kDistLen);
    VHBlastFillLookup(gVHBlastLitLookup, kVHBlastLitBits, &gVHBlastLit);
    VHBlastFillLookup(gVHBlastLengthLookup, kVHBlastShortBits, &gVHBlastLength);
    VHBlastFillLookup(gVHBlastDistanceLookup, kVHBlastShortBits, &gVHBlastDistance);
}

/* Builds the lookup tables on the first call; every decoder calls it before its first run. */
static inline void VHBlastCoreInit(void)
{
    pthread_once(&gVHBlastTablesOnce, VHBlastBuildTables);
}

static inline unsigned long long VHBlastLoad64(const unsigned char* p)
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
static unsigned VHBlastResolveLong(const VHBlastHuffman* h, unsigned long long bits, unsigned held,
                                   int* result)
{
    const int reach = held < kVHBlastMaxBits ? (int)held : kVHBlastMaxBits;
    const unsigned entry = VHBlastDecodeBits(h, bits, reach);
    if (entry == 0)
        *result = held < kVHBlastMaxBits ? VHBLAST_ERR_INPUT_ENDED : VHBLAST_ERR_BAD_CODE;
    return entry;
}

/* Copies n bytes (0 to 32) between areas that do not overlap, in fixed-size moves. */
static inline void VHBlastCopySmall(unsigned char* dst, const unsigned char* src, size_t n)
{
    if (n >= 16) {
        memcpy(dst, src, 16);
        memcpy(dst + n - 16, src + n - 16, 16);
    } else if (n >= 8) {
        memcpy(dst, src, 8);
        memcpy(dst + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
        memcpy(dst, src, 4);
        memcpy(dst + n - 4, src + n - 4, 4);
    } else {
        for (size_t i = 0; i < n; ++i)
            dst[i] = src[i];
    }
}

static inline void VHBlastStore64(unsigned char* p, unsigned long long v)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    memcpy(p, &v, sizeof v);
}

/* Bytes of a 64-byte block that a copy at distance d (2 to 32) advances per block store: the
 * largest multiple of d up to 64, so that every block starts at the pattern's first byte. */
static const unsigned char kVHBlastBlockStride[33] = {64, 64, 64, 63, 64, 60, 60, 63, 64, 63, 60,
                                                      55, 60, 52, 56, 60, 64, 51, 54, 57, 60, 63,
                                                      44, 46, 48, 50, 52, 54, 56, 58, 60, 62, 64};
/* The same for one 8-byte word and a distance of 2 to 8. */
static const unsigned char kVHBlastWordStride[9] = {8, 8, 8, 6, 8, 5, 6, 7, 8};

/* Writes length bytes that repeat the distance bytes before dst, the result of a byte-wise copy
 * from distance back. Overlapping copies never load from bytes this copy stores: a distance up to
 * 32 is first spread over a 64-byte block, which is stored at a stride that is a multiple of the
 * distance, and a longer distance is repeated from the bytes before dst. Nothing at or past
 * dst + length is written; bytes up to there may be read before they are written, and the values
 * read there are discarded. */
static inline void VHBlastCopyMatch(unsigned char* dst, size_t distance, size_t length)
{
    const unsigned char* const src = dst - distance;
    if (distance >= length) {
        if (length <= 32)
            VHBlastCopySmall(dst, src, length);
        else
            memcpy(dst, src, length);
        return;
    }
    if (distance == 1) {
        memset(dst, src[0], length);
        return;
    }
    if (length < 32) {
        for (size_t i = 0; i < length; ++i)
            dst[i] = src[i];
        return;
    }
    size_t i = 0;
    if (distance <= 32) {
        unsigned char pattern[64 + 32]; /* the last store of either kind ends before 96 */
        if (distance <= 8) {
            /* The distance bytes spread over a word in a register. */
            unsigned long long word = VHBlastLoad64(src) & (~0ull >> (64 - 8 * distance));
            for (size_t shift = 8 * distance; shift < 64; shift *= 2)
                word |= word << shift;
            const size_t step = kVHBlastWordStride[distance];
            for (size_t k = 0; k < 64; k += step)
                VHBlastStore64(pattern + k, word);
        } else {
            /* Under 16 bytes, each store of the pattern leaves bytes past the distance that the
             * next store replaces; from 16 on, a head and a tail store cover it. */
            unsigned char head[16];
            unsigned char tail[16];
            memcpy(head, src, 16);
            if (distance <= 16) {
                for (size_t k = 0; k < 64; k += distance)
                    memcpy(pattern + k, head, 16);
            } else {
                memcpy(tail, src + distance - 16, 16);
                for (size_t k = 0; k < 64; k += distance) {
                    memcpy(pattern + k, head, 16);
                    memcpy(pattern + k + distance - 16, tail, 16);
                }
            }
        }
        const size_t stride = kVHBlastBlockStride[distance];
        for (; i + 64 <= length; i += stride)
            memcpy(dst + i, pattern, 64);
        /* i is a multiple of the distance, so the rest starts the pattern afresh. */
        const size_t rest = length - i;
        if (rest >= 32) {
            memcpy(dst + i, pattern, 32);
            VHBlastCopySmall(dst + i + 32, pattern + 32, rest - 32);
        } else {
            VHBlastCopySmall(dst + i, pattern, rest);
        }
    } else {
        for (; i + distance <= length; i += distance)
            memcpy(dst + i, src, distance);
        memcpy(dst + i, src, length - i);
    }
}

/* Decodes items until the end-of-stream code (kVHBlastCoreEnd), a stop (kVHBlastCoreNeedInput,
 * kVHBlastCoreNeedOutput) or a fault (a negative VHBLAST_ERR_ code). Bytes of items decoded
 * before a stop or a fault stay in the output and are counted in c->pos; an item is written
 * whole or not at all. */
static int VHBlastCoreRun(VHBlastCore* c)
{
    const unsigned char* next = c->next;
    const unsigned char* const end = c->end;
    const int inputEnds = c->inputEnds;
    unsigned long long bits = c->bits;
    unsigned held = c->held;
    const unsigned literalMode = c->literalMode;
    const unsigned dictBits = c->dictBits;
    unsigned char* const out = c->out;
    size_t pos = c->pos;
    const size_t stopAt = c->stopAt;
    const size_t capacity = c->capacity;
    int result;

    for (;;) {
        if (pos >= stopAt) {
            result = kVHBlastCoreNeedOutput;
            break;
        }
        /* Refill when one item might not fit: afterwards either held >= 56 or every input
         * byte is in the buffer, so the checks below fail only where the input really ends. */
        if (held < kVHBlastItemBits) {
            if (end - next >= 8) {
                bits |= VHBlastLoad64(next) << held;
                next += (63 - held) >> 3;
                held |= 56;
            } else if (!inputEnds) {
                result = kVHBlastCoreNeedInput;
                break;
            } else {
                while (held <= 56 && next < end) {
                    bits |= (unsigned long long)*next++ << held;
                    held += 8;
                }
            }
        }

        if (held < 1) {
            result = VHBLAST_ERR_INPUT_ENDED;
            break;
        }
        const unsigned flag = (unsigned)bits & 1;
        bits >>= 1;
        held -= 1;

        if (flag == 0) {
            unsigned literal;
            if (literalMode) {
                const unsigned entry = gVHBlastLitLookup[bits & ((1u << kVHBlastLitBits) - 1)];
                const unsigned len = entry >> 8;
                if (len == 0) {
                    result =
                        held < kVHBlastMaxBits ? VHBLAST_ERR_INPUT_ENDED : VHBLAST_ERR_BAD_CODE;
                    break;
                }
                if (len > held) {
                    result = VHBLAST_ERR_INPUT_ENDED;
                    break;
                }
                literal = entry & 0xFF;
                bits >>= len;
                held -= len;
            } else {
                if (held < 8) {
                    result = VHBLAST_ERR_INPUT_ENDED;
                    break;
                }
                literal = (unsigned)bits & 0xFF;
                bits >>= 8;
                held -= 8;
            }
            if (pos == capacity) {
                result = VHBLAST_ERR_OUTPUT_FULL;
                break;
            }
            out[pos++] = (unsigned char)literal;
            continue;
        }

        /* A copy: length symbol and its extra bits. */
        unsigned entry = gVHBlastLengthLookup[bits & ((1u << kVHBlastShortBits) - 1)];
        if (entry == 0 && (entry = VHBlastResolveLong(&gVHBlastLength, bits, held, &result)) == 0)
            break;
        unsigned len = entry >> 8;
        if (len > held) {
            result = VHBLAST_ERR_INPUT_ENDED;
            break;
        }
        const unsigned lengthSymbol = entry & 0xFF;
        bits >>= len;
        held -= len;
        const unsigned extra = kExtra[lengthSymbol];
        if (extra > held) {
            result = VHBLAST_ERR_INPUT_ENDED;
            break;
        }
        const size_t length = (size_t)kBase[lengthSymbol] + (size_t)(bits & ((1u << extra) - 1));
        bits >>= extra;
        held -= extra;
        if (length == kVHBlastEndOfStream) {
            result = kVHBlastCoreEnd;
            break;
        }

        /* Distance symbol and its low bits. */
        const unsigned lowBits = length == 2 ? 2 : dictBits;
        entry = gVHBlastDistanceLookup[bits & ((1u << kVHBlastShortBits) - 1)];
        if (entry == 0 && (entry = VHBlastResolveLong(&gVHBlastDistance, bits, held, &result)) == 0)
            break;
        len = entry >> 8;
        if (len > held) {
            result = VHBLAST_ERR_INPUT_ENDED;
            break;
        }
        bits >>= len;
        held -= len;
        if (lowBits > held) {
            result = VHBLAST_ERR_INPUT_ENDED;
            break;
        }
        const size_t distance =
            ((size_t)(entry & 0xFF) << lowBits) + (size_t)(bits & ((1u << lowBits) - 1)) + 1;
        bits >>= lowBits;
        held -= lowBits;

        if (distance > pos) {
            result = VHBLAST_ERR_DISTANCE;
            break;
        }
        if (length > capacity - pos) {
            result = VHBLAST_ERR_OUTPUT_FULL;
            break;
        }
        VHBlastCopyMatch(out + pos, distance, length);
        pos += length;
    }

    c->next = next;
    c->bits = bits;
    c->held = held;
    c->pos = pos;
    return result;
}

#endif /* VHBLAST_CORE_H */
