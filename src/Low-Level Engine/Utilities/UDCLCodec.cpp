#include "UDCLCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>

#include "vhblast_core.h"
#include "vhblast_tables.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the match search reads words little-endian");

namespace {

constexpr unsigned int kMaxCopy = 518;   // longest copy
constexpr unsigned int kEndLength = 519; // the copy length that ends a stream
constexpr unsigned int kMaxDictionary = 4096;
constexpr unsigned int kWindowSize = 2 * kMaxDictionary + kMaxCopy; // 8710
constexpr unsigned int kPairHashBits = 10;
constexpr unsigned int kPairHashSize = 1u << kPairHashBits;
constexpr unsigned int kTripleHashBits = 11;
constexpr unsigned int kTripleHashSize = 1u << kTripleHashBits;
constexpr unsigned int kQuadHashBits = 10;
constexpr unsigned int kQuadHashSize = 1u << kQuadHashBits;
// Steps of the quick look along the triple chain before the search turns to the full walks.
constexpr unsigned int kShortChain = 16;
// Steps of the triple chain (by dictionary size) and of the pair chain that CodeLiterals takes
// without branches.
constexpr unsigned int kQuickSteps1024 = 1;
constexpr unsigned int kQuickSteps2048 = 2;
constexpr unsigned int kQuickSteps4096 = 3;
constexpr unsigned int kQuickPairSteps = 1;
// Literals in a row after which EncodePass looks for a run of them.
constexpr unsigned int kLiteralsBeforeRun = 2;
constexpr unsigned int kLinkSlots = kMaxDictionary; // links are kept for one dictionary back
// Pair links are followed only within a length-2 copy's reach, so a ring of this many serves.
constexpr unsigned int kPairLinkSlots = 256;
// An empty head or link: past the window's last position, so every position reads it as farther
// back than any dictionary (the distance wraps), and the window's tail makes it safe to read at.
constexpr unsigned short kEmpty = kWindowSize;
constexpr unsigned int kLazyLimit = 7; // matches up to this long get a lazy check
constexpr unsigned int kLazyNearDistance = 130;
constexpr unsigned int kShortCopyReach = 256; // length-2 copies reach back at most this far
constexpr unsigned int kOutBlock = 2048;
constexpr unsigned int kInBlock = 2048;
constexpr unsigned int kHistory = 4096; // explode's window keeps this much history
constexpr unsigned int kFlushAt = 2 * kHistory;

// ---------------------------------------------------------------------------------------------
// Code tables. The format's codes are canonical (shorter codes first, then symbol order); in the
// stream each code is stored bit-inverted, most significant bit first. Here every code is kept as
// the value its bits make when read least significant bit first, so it goes out in one PutBits.

constexpr unsigned int ExpandLengths(const unsigned char* compact, unsigned int count,
                                     unsigned char* lengths)
{
    unsigned int symbols = 0;
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int length = compact[i] & 15;
        for (unsigned int n = (compact[i] >> 4) + 1; n > 0; --n) {
            lengths[symbols++] = static_cast<unsigned char>(length);
        }
    }
    return symbols;
}

constexpr unsigned int ReverseBits(unsigned int value, unsigned int count)
{
    unsigned int result = 0;
    for (unsigned int i = 0; i < count; ++i) {
        result = (result << 1) | ((value >> i) & 1);
    }
    return result;
}

// Stream-order codes of a canonical code given by its lengths.
constexpr void BuildStreamCodes(const unsigned char* lengths, unsigned int symbols,
                                unsigned short* codes)
{
    unsigned int perLength[16] = {};
    for (unsigned int s = 0; s < symbols; ++s) {
        ++perLength[lengths[s]];
    }
    unsigned int next[16] = {};
    unsigned int code = 0;
    for (unsigned int length = 1; length < 16; ++length) {
        code = (code + perLength[length - 1] * (length > 1 ? 1u : 0u)) << 1;
        next[length] = code;
    }
    for (unsigned int s = 0; s < symbols; ++s) {
        const unsigned int length = lengths[s];
        const unsigned int canonical = next[length]++;
        codes[s] =
            static_cast<unsigned short>(ReverseBits(~canonical & ((1u << length) - 1), length));
    }
}

// Length symbols in order of their copy lengths: index 0 is length 2, index 1 length 3, then the
// symbols as the format numbers them.
constexpr unsigned int LengthSymbolOfIndex(unsigned int index)
{
    return index == 0 ? 1 : index == 1 ? 0 : index;
}

// The codes implode writes, worked out from the format's tables when the program is built.
struct ImplodeCodes
{
    unsigned short mLiteralCode[256];
    unsigned char mLiteralBits[256];
    unsigned short mLengthCode[16]; // by length index (copy length - 2 order)
    unsigned char mLengthBits[16];
    unsigned short mLengthBase[16]; // copy length - 2 of each index's first length
    unsigned char mLengthExtra[16];
    unsigned short mDistanceCode[64];
    unsigned char mDistanceBits[64];
};

constexpr ImplodeCodes BuildImplodeCodes()
{
    ImplodeCodes c = {};
    unsigned char lengths[256] = {};
    unsigned short codes[256] = {};

    ExpandLengths(kLitLen, sizeof kLitLen, lengths);
    BuildStreamCodes(lengths, 256, codes);
    for (unsigned int i = 0; i < 256; ++i) {
        c.mLiteralCode[i] = codes[i];
        c.mLiteralBits[i] = lengths[i];
    }

    ExpandLengths(kLenLen, sizeof kLenLen, lengths);
    BuildStreamCodes(lengths, 16, codes);
    for (unsigned int i = 0; i < 16; ++i) {
        const unsigned int symbol = LengthSymbolOfIndex(i);
        c.mLengthCode[i] = codes[symbol];
        c.mLengthBits[i] = lengths[symbol];
        c.mLengthBase[i] = static_cast<unsigned short>(kBase[symbol] - 2);
        c.mLengthExtra[i] = kExtra[symbol];
    }

    ExpandLengths(kDistLen, sizeof kDistLen, lengths);
    BuildStreamCodes(lengths, 64, codes);
    for (unsigned int i = 0; i < 64; ++i) {
        c.mDistanceCode[i] = codes[i];
        c.mDistanceBits[i] = lengths[i];
    }
    return c;
}

constexpr ImplodeCodes kCodes = BuildImplodeCodes();

// ---------------------------------------------------------------------------------------------
// Implode

struct ImplodeState
{
    UDCWriteFunction mWrite;
    void* mRecord;
    unsigned int mDictionaryBits;
    unsigned int mDictionarySize;
    unsigned int mMode;
    unsigned int mFill;  // bytes in the window
    bool mEnded;         // read has reported the end of the input
    std::uint64_t mBits; // bits not yet written, the oldest in the lowest bit
    unsigned int mBitCount;
    unsigned int mOutCount;

    // Three sets of hash chains over the positions passed so far, newest first: by the first two,
    // three and four bytes. Triple and quad links are kept in slot position % 4096, enough for
    // every position within the dictionary; a pair link in slot position % 256, enough for every
    // position within a length-2 copy's reach.
    unsigned int mInsertedPairs;   // every position below has been entered into the pair chains
    unsigned int mInsertedTriples; // the same for the triple chains (a triple needs two more bytes)
    unsigned int mInsertedQuads;   // and for the quad chains (three more bytes)
    // Position i's link lives in slot (i + mSlotBase) % slots; sliding the window moves the base,
    // not the links.
    unsigned int mSlotBase;
    unsigned short mPairHead[kPairHashSize];
    unsigned short mPairLink[kPairLinkSlots];
    unsigned short mTripleHead[kTripleHashSize];
    unsigned short mTripleLink[kLinkSlots];
    unsigned short mQuadHead[kQuadHashSize];
    unsigned short mQuadLink[kLinkSlots];
    unsigned char mWindow[kWindowSize + 8]; // the tail lets the search read a word at the last byte
    unsigned char mOut[kOutBlock + 8];      // PutBits stores a whole word at the last byte
};
static_assert(sizeof(ImplodeState) <= kUDCImplodeWorkSize,
              "implode's state must fit its work area");

void FlushOut(ImplodeState& s)
{
    if (s.mOutCount > 0) {
        unsigned int size = s.mOutCount;
        s.mWrite(reinterpret_cast<char*>(s.mOut), &size, s.mRecord);
        s.mOutCount = 0;
    }
}

// Hands over one full block; the few bytes completed beyond it start the next block.
__attribute__((noinline)) void FlushBlock(ImplodeState& s)
{
    unsigned int size = kOutBlock;
    s.mWrite(reinterpret_cast<char*>(s.mOut), &size, s.mRecord);
    s.mOutCount -= kOutBlock;
    std::memmove(s.mOut, s.mOut + kOutBlock, s.mOutCount);
}

// Appends count (at most 24) bits of value to the bitCount bits not yet written (fewer than 8),
// least significant first: the word of bits is stored whole at out + outCount and the completed
// bytes are counted.
inline void AppendBits(std::uint64_t& bits, unsigned int& bitCount, unsigned char* out,
                       unsigned int& outCount, unsigned int value, unsigned int count)
{
    bits |= static_cast<std::uint64_t>(value) << bitCount;
    bitCount += count;
    std::memcpy(out + outCount, &bits, 8);
    outCount += bitCount >> 3;
    bits >>= bitCount & ~7u;
    bitCount &= 7;
}

inline void PutBits(ImplodeState& s, unsigned int value, unsigned int count)
{
    AppendBits(s.mBits, s.mBitCount, s.mOut, s.mOutCount, value, count);
    if (s.mOutCount >= kOutBlock) {
        FlushBlock(s);
    }
}

// A literal item: its flag bit and the byte, raw or by its code.
inline void LiteralBits(const ImplodeState& s, unsigned int byte, unsigned int& value,
                        unsigned int& count)
{
    if (s.mMode == kUDCBinary) {
        value = byte << 1;
        count = 9;
    } else {
        value = static_cast<unsigned int>(kCodes.mLiteralCode[byte]) << 1;
        count = kCodes.mLiteralBits[byte] + 1u;
    }
}

inline void PutLiteral(ImplodeState& s, unsigned int byte)
{
    unsigned int value;
    unsigned int count;
    LiteralBits(s, byte, value, count);
    PutBits(s, value, count);
}

void PutCopyItem(ImplodeState& s, unsigned int length, unsigned int distance)
{
    const unsigned int lengthLess2 = length - 2;
    unsigned int index = lengthLess2 < 8 ? lengthLess2 : 15;
    while (kCodes.mLengthBase[index] > lengthLess2) {
        --index;
    }
    PutBits(s, 1, 1);
    PutBits(s, kCodes.mLengthCode[index], kCodes.mLengthBits[index]);
    PutBits(s, lengthLess2 - kCodes.mLengthBase[index], kCodes.mLengthExtra[index]);
    if (length == kEndLength) {
        return;
    }
    const unsigned int lowBits = length == 2 ? 2 : s.mDictionaryBits;
    const unsigned int high = (distance - 1) >> lowBits;
    PutBits(s, kCodes.mDistanceCode[high], kCodes.mDistanceBits[high]);
    PutBits(s, (distance - 1) & ((1u << lowBits) - 1), lowBits);
}

inline std::uint32_t Word(const unsigned char* bytes)
{
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// Hashes of the first two, three and four bytes of a word read at a position.
inline unsigned int PairHash(std::uint32_t word)
{
    return ((word & 0xFFFFu) * 2654435761u) >> (32 - kPairHashBits);
}

inline unsigned int TripleHash(std::uint32_t word)
{
    return ((word & 0xFFFFFFu) * 2654435761u) >> (32 - kTripleHashBits);
}

inline unsigned int QuadHash(std::uint32_t word)
{
    return (word * 2654435761u) >> (32 - kQuadHashBits);
}

// Enters the positions up to and including last into the chains, each as soon as its bytes are in
// the window: a pair needs one more byte, a triple two more, a quad three more.
inline void InsertUpTo(ImplodeState& s, unsigned int last)
{
    const unsigned char* const window = s.mWindow;
    const unsigned int base = s.mSlotBase;
    if (s.mInsertedPairs == s.mInsertedQuads && s.mInsertedTriples == s.mInsertedQuads &&
        last + 3 < s.mFill) {
        // Every chain has come as far, and the quads up to last are all in the window.
        for (unsigned int i = s.mInsertedQuads; i <= last; ++i) {
            const std::uint32_t word = Word(window + i);
            const unsigned int pair = PairHash(word);
            const unsigned int triple = TripleHash(word);
            const unsigned int quad = QuadHash(word);
            const unsigned int slot = (i + base) % kLinkSlots;
            s.mPairLink[slot % kPairLinkSlots] = s.mPairHead[pair];
            s.mPairHead[pair] = static_cast<unsigned short>(i);
            s.mTripleLink[slot] = s.mTripleHead[triple];
            s.mTripleHead[triple] = static_cast<unsigned short>(i);
            s.mQuadLink[slot] = s.mQuadHead[quad];
            s.mQuadHead[quad] = static_cast<unsigned short>(i);
        }
        if (last + 1 > s.mInsertedQuads) {
            s.mInsertedPairs = s.mInsertedTriples = s.mInsertedQuads = last + 1;
        }
        return;
    }
    const auto enter = [&](unsigned int& inserted, unsigned int extra, unsigned short* heads,
                           unsigned short* links, unsigned int slots, auto hash) {
        const unsigned int below = s.mFill > extra ? s.mFill - extra : 0;
        const unsigned int end = last + 1 < below ? last + 1 : below;
        for (unsigned int i = inserted; i < end; ++i) {
            const unsigned int h = hash(Word(window + i));
            links[(i + base) % slots] = heads[h];
            heads[h] = static_cast<unsigned short>(i);
        }
        if (end > inserted) {
            inserted = end;
        }
    };
    enter(s.mInsertedPairs, 1, s.mPairHead, s.mPairLink, kPairLinkSlots, PairHash);
    enter(s.mInsertedTriples, 2, s.mTripleHead, s.mTripleLink, kLinkSlots, TripleHash);
    enter(s.mInsertedQuads, 3, s.mQuadHead, s.mQuadLink, kLinkSlots, QuadHash);
}

// Number of equal leading bytes, at most limit.
inline unsigned int MatchLength(const unsigned char* a, const unsigned char* b, unsigned int limit)
{
    unsigned int n = 0;
    while (n + 8 <= limit) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        const std::uint64_t difference = x ^ y;
        if (difference != 0) {
            return n + static_cast<unsigned int>(__builtin_ctzll(difference)) / 8;
        }
        n += 8;
    }
    while (n < limit && a[n] == b[n]) {
        ++n;
    }
    return n;
}

struct Match
{
    unsigned int mLength;
    unsigned int mDistance;
};

// Number of bytes equal to byte from bytes on, at most limit.
inline unsigned int RunLength(const unsigned char* bytes, unsigned char byte, unsigned int limit)
{
    const std::uint64_t pattern = 0x0101010101010101ull * byte;
    unsigned int n = 0;
    while (n + 8 <= limit) {
        std::uint64_t x;
        std::memcpy(&x, bytes + n, 8);
        const std::uint64_t difference = x ^ pattern;
        if (difference != 0) {
            return n + static_cast<unsigned int>(__builtin_ctzll(difference)) / 8;
        }
        n += 8;
    }
    while (n < limit && bytes[n] == byte) {
        ++n;
    }
    return n;
}

// Number of bytes equal to byte just before bytes, at most limit.
inline unsigned int RunLengthBack(const unsigned char* bytes, unsigned char byte,
                                  unsigned int limit)
{
    const std::uint64_t pattern = 0x0101010101010101ull * byte;
    unsigned int n = 0;
    while (n + 8 <= limit) {
        std::uint64_t x;
        std::memcpy(&x, bytes - n - 8, 8);
        const std::uint64_t difference = x ^ pattern;
        if (difference != 0) {
            return n + static_cast<unsigned int>(__builtin_clzll(difference)) / 8;
        }
        n += 8;
    }
    while (n < limit && bytes[-1 - static_cast<int>(n)] == byte) {
        ++n;
    }
    return n;
}

// Walks one chain of positions whose first `prefix` bytes (3 or 4) hash like those at p and
// improves best with each longer match of at most limit bytes, nearest first; stops at a match of
// limit bytes. Where p starts with `prefix` equal bytes b, every earlier run of b is met on the
// chain as one stretch of consecutive positions, from the run's last such prefix down to its first
// byte. With r the bytes of b from p (at most limit), a candidate x of a run that ends at e matches
// e - x bytes when e - x < r, r when e - x > r, and r or more when e - x == r. So the stretch's
// longest match, nearest first, is at x = e - r when the run holds it, else at the nearest
// position when every position there matches r, else at the run's first byte; those at most three
// are compared and the rest of the stretch skipped, which gives the same match as comparing each.
void WalkChain(const ImplodeState& s, const unsigned short* links, unsigned int candidate,
               unsigned int prefix, unsigned int p, unsigned int limit, Match& best)
{
    const unsigned char* const window = s.mWindow;
    const unsigned char* const current = window + p;
    const unsigned int dictionary = s.mDictionarySize;
    const unsigned int base = s.mSlotBase;
    const std::uint32_t mask = prefix == 4 ? 0xFFFFFFFFu : 0xFFFFFFu;
    const std::uint32_t head = Word(current) & mask;
    const unsigned char first = current[0];
    const bool inRun = head == ((0x01010101u * first) & mask);
    const unsigned int run = inRun ? RunLength(current, first, limit) : 0;
    const unsigned int nearestAllowed = p > dictionary ? p - dictionary : 0;
    Match found = best;
    // The four bytes that end at the best length: a longer match must agree on them.
    std::uint32_t tail = found.mLength >= prefix ? Word(current + found.mLength - 3) : 0;
    // Compares one candidate; true when the match reaches the limit and the search is over.
    const auto consider = [&](unsigned int at) {
        const unsigned char* const earlier = window + at;
        const bool worthComparing = found.mLength < prefix
                                        ? (Word(earlier) & mask) == head
                                        : Word(earlier + found.mLength - 3) == tail;
        if (worthComparing) {
            const unsigned int length = MatchLength(earlier, current, limit);
            if (length > found.mLength) {
                found.mLength = length;
                found.mDistance = p - at;
                if (length >= limit) {
                    return true;
                }
                tail = Word(current + length - 3);
            }
        }
        return false;
    };
    // An empty link (kEmpty) lies farther back than any dictionary, so the distance test ends the
    // chain too.
    if (!inRun) {
        while (p - candidate <= dictionary && !consider(candidate)) {
            candidate = links[(candidate + base) % kLinkSlots];
        }
        best = found;
        return;
    }
    while (p - candidate <= dictionary) {
        const unsigned char* const earlier = window + candidate;
        if ((Word(earlier) & mask) != head) {
            if (consider(candidate)) {
                break;
            }
            candidate = links[(candidate + base) % kLinkSlots];
            continue;
        }
        // A run of the same byte: the stretch from candidate down to the run's first byte (or
        // the dictionary's far end).
        const unsigned int start =
            candidate - RunLengthBack(earlier, first, candidate - nearestAllowed);
        const unsigned int ahead = RunLength(earlier, first, run + 1); // e - candidate, capped
        const unsigned int exact =
            ahead > run ? candidate : std::max(candidate + ahead - run, start);
        if (consider(candidate) || (exact < candidate && consider(exact)) ||
            (start < exact && consider(start))) {
            break;
        }
        candidate = links[(start + base) % kLinkSlots];
    }
    best = found;
}

// The best match of 3 bytes or more (longer than floor, which is below 3) when the triple chain at
// p, starting at triples, holds a position within the dictionary that shares the three bytes;
// nearest is the nearest such position when the quick look reached it, else kEmpty. Every match
// of 4 bytes or more is on the quad chain; without one, the nearest position that shares the
// three bytes is the best.
__attribute__((noinline)) Match FindLongMatch(const ImplodeState& s, unsigned int p,
                                              unsigned int limit, unsigned int floor,
                                              unsigned int triples, unsigned int nearest)
{
    Match best = {floor, 0};
    if (limit >= 4) {
        WalkChain(s, s.mQuadLink, s.mQuadHead[QuadHash(Word(s.mWindow + p))], 4, p, limit, best);
        if (best.mLength >= 4) {
            return best;
        }
    }
    if (nearest != kEmpty) {
        return {3, p - nearest};
    }
    WalkChain(s, s.mTripleLink, triples, 3, p, 3, best);
    return best;
}

// Only a match of 4 bytes or more counts (floor is 3 or more, and limit above it): the quad chain
// holds them all.
__attribute__((noinline)) Match FindLongerMatch(const ImplodeState& s, unsigned int p,
                                                unsigned int limit, unsigned int floor)
{
    Match best = {floor, 0};
    WalkChain(s, s.mQuadLink, s.mQuadHead[QuadHash(Word(s.mWindow + p))], 4, p, limit, best);
    return best;
}

// The best earlier match for position p, at most limit bytes long, among every position within the
// dictionary: the longest, and among equally long ones the nearest; a match of length 2 counts only
// within 256 bytes. This is exactly what a walk of the format's pair chain finds (its bound of 4096
// candidates never binds, as no more positions lie within the dictionary). The quad chain holds
// every earlier position that can match 4 bytes or more, so a walk of it finds the best such match;
// without one, the nearest position on the triple chain that shares the first 3 bytes is the best,
// and without a match of 3, the nearest equal pair is. With a floor, only matches longer than the
// floor are looked for, and the distance stays 0 when there is none.
inline Match FindMatch(const ImplodeState& s, unsigned int p, unsigned int limit,
                       unsigned int floor = 0)
{
    Match best = {floor, 0};
    if (limit < 2 || floor >= limit) {
        return best;
    }
    if (floor >= 3) {
        return FindLongerMatch(s, p, limit, floor);
    }
    const unsigned char* const current = s.mWindow + p;
    const std::uint32_t word = Word(current);
    if (limit >= 3) {
        const unsigned int triples = s.mTripleHead[TripleHash(word)];
        // Most positions of data without repeats have no earlier position with the same three
        // bytes: a quick look along the near end of the chain shows that without the full walk.
        // (An empty link lies farther back than any dictionary.)
        const std::uint32_t three = word & 0xFFFFFFu;
        unsigned int look = triples;
        for (unsigned int step = 0; p - look <= s.mDictionarySize; ++step) {
            if (step == kShortChain || (Word(s.mWindow + look) & 0xFFFFFFu) == three) {
                const bool same = (Word(s.mWindow + look) & 0xFFFFFFu) == three;
                const Match whole =
                    FindLongMatch(s, p, limit, floor, triples, same ? look : kEmpty);
                if (whole.mLength >= 3 || floor >= 2) {
                    return whole;
                }
                break;
            }
            look = s.mTripleLink[(look + s.mSlotBase) % kLinkSlots];
        }
    }
    if (floor >= 2) {
        return best;
    }
    // No match of 3 bytes or more: the nearest equal pair within reach of a length-2 copy.
    const std::uint32_t two = word & 0xFFFFu;
    for (unsigned int candidate = s.mPairHead[PairHash(word)]; p - candidate <= kShortCopyReach;
         candidate = s.mPairLink[(candidate + s.mSlotBase) % kPairLinkSlots]) {
        if ((Word(s.mWindow + candidate) & 0xFFFFu) == two) {
            best.mLength = 2;
            best.mDistance = p - candidate;
            break;
        }
    }
    return best;
}

void FillWindow(ImplodeState& s, UDCReadFunction read, void* record)
{
    while (s.mFill < kWindowSize && !s.mEnded) {
        unsigned int size = kWindowSize - s.mFill;
        const unsigned int room = size;
        unsigned int got = read(reinterpret_cast<char*>(s.mWindow + s.mFill), &size, record);
        if (got == 0) {
            s.mEnded = true;
        } else {
            s.mFill += got < room ? got : room;
        }
    }
}

// Moves the positions held in count entries down by shift (below kEmpty); those that fall below
// the window's first byte become empty, and kEmpty stays kEmpty. A position stays exactly when it
// is at least shift and below kEmpty, which one unsigned comparison of the moved value tells.
void ShiftPositions(unsigned short* positions, unsigned int count, unsigned int shift)
{
    const unsigned short by = static_cast<unsigned short>(shift);
    const unsigned short kept = static_cast<unsigned short>(kEmpty - by);
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned short moved = static_cast<unsigned short>(positions[i] - by);
        positions[i] = moved < kept ? moved : kEmpty;
    }
}

// Drops the oldest bytes so that exactly one dictionary of history stays before p.
void SlideWindow(ImplodeState& s, unsigned int p)
{
    const unsigned int shift = p - kMaxDictionary;
    const unsigned int kept = s.mFill - shift;
    std::memmove(s.mWindow, s.mWindow + shift, kept);
    ShiftPositions(s.mPairHead, kPairHashSize, shift);
    ShiftPositions(s.mPairLink, kPairLinkSlots, shift);
    ShiftPositions(s.mTripleHead, kTripleHashSize, shift);
    ShiftPositions(s.mTripleLink, kLinkSlots, shift);
    ShiftPositions(s.mQuadHead, kQuadHashSize, shift);
    ShiftPositions(s.mQuadLink, kLinkSlots, shift);
    s.mSlotBase = (s.mSlotBase + shift) % kLinkSlots;
    s.mFill = kept;
    s.mInsertedPairs -= shift;
    s.mInsertedTriples -= shift;
    s.mInsertedQuads -= shift;
}

// Looks at the first steps entries of a chain from candidate without branches: true when one of
// them is within reach and shares the bytes of word that mask keeps. Every entry read is a window
// position or kEmpty, so the window reads are safe; an entry out of reach ends the chain, and the
// entries after it (whose link slots may have been reused) are not counted. candidate becomes the
// entry after the last one looked at, and more tells whether the chain goes on within reach there.
template <unsigned int steps, unsigned int slots>
inline bool QuickLook(const unsigned char* window, const unsigned short* links, unsigned int base,
                      unsigned int p, unsigned int reach, std::uint32_t word, std::uint32_t mask,
                      unsigned int& candidate, bool& more)
{
    unsigned int at = candidate;
    unsigned int inReach = 1;
    unsigned int hit = 0;
    for (unsigned int step = 0; step < steps; ++step) {
        inReach &= static_cast<unsigned int>(p - at <= reach);
        hit |= inReach & static_cast<unsigned int>(((Word(window + at) ^ word) & mask) == 0);
        at = links[(at + base) % slots];
    }
    candidate = at;
    more = (inReach & static_cast<unsigned int>(p - at <= reach)) != 0;
    return hit != 0;
}

// The rest of a chain walk after QuickLook, with branches: true when an entry within reach shares
// the bytes.
template <unsigned int slots>
inline bool WalkOn(const unsigned char* window, const unsigned short* links, unsigned int base,
                   unsigned int p, unsigned int reach, std::uint32_t word, std::uint32_t mask,
                   unsigned int candidate)
{
    for (; p - candidate <= reach; candidate = links[(candidate + base) % slots]) {
        if (((Word(window + candidate) ^ word) & mask) == 0) {
            return true;
        }
    }
    return false;
}

// Codes the positions from p (below end, with at least three bytes after each in the window, and
// every chain filled up to p) as literals for as long as no earlier position within the
// dictionary shares the first three bytes and none within a length-2 copy's reach shares the first
// two: then FindMatch finds no match either. Returns the first position not coded, which is end or
// one with such a candidate. tripleSteps entries of the triple chain are looked at without
// branches, fitted to how many positions of data without repeats share a chain in the dictionary.
template <unsigned int tripleSteps>
__attribute__((noinline)) unsigned int CodeLiterals(ImplodeState& s, unsigned int p,
                                                    unsigned int end)
{
    const unsigned char* const window = s.mWindow;
    const unsigned int dictionary = s.mDictionarySize;
    const unsigned int base = s.mSlotBase;
    // The bit writer's state stays in registers here.
    std::uint64_t bits = s.mBits;
    unsigned int bitCount = s.mBitCount;
    unsigned int outCount = s.mOutCount;
    for (; p < end; ++p) {
        const std::uint32_t word = Word(window + p);
        const unsigned int triple = TripleHash(word);
        const unsigned int pair = PairHash(word);
        const unsigned int tripleHead = s.mTripleHead[triple];
        const unsigned int pairHead = s.mPairHead[pair];
        unsigned int next = tripleHead;
        bool more;
        if (QuickLook<tripleSteps, kLinkSlots>(window, s.mTripleLink, base, p, dictionary, word,
                                               0xFFFFFFu, next, more) ||
            (more && WalkOn<kLinkSlots>(window, s.mTripleLink, base, p, dictionary, word, 0xFFFFFFu,
                                        next))) {
            break;
        }
        next = pairHead;
        if (QuickLook<kQuickPairSteps, kPairLinkSlots>(
                window, s.mPairLink, base, p, kShortCopyReach, word, 0xFFFFu, next, more) ||
            (more && WalkOn<kPairLinkSlots>(window, s.mPairLink, base, p, kShortCopyReach, word,
                                            0xFFFFu, next))) {
            break;
        }

        unsigned int value;
        unsigned int count;
        LiteralBits(s, window[p], value, count);
        AppendBits(bits, bitCount, s.mOut, outCount, value, count);

        const unsigned int slot = (p + base) % kLinkSlots;
        const unsigned int quad = QuadHash(word);
        s.mPairLink[slot % kPairLinkSlots] = static_cast<unsigned short>(pairHead);
        s.mPairHead[pair] = static_cast<unsigned short>(p);
        s.mTripleLink[slot] = static_cast<unsigned short>(tripleHead);
        s.mTripleHead[triple] = static_cast<unsigned short>(p);
        s.mQuadLink[slot] = s.mQuadHead[quad];
        s.mQuadHead[quad] = static_cast<unsigned short>(p);

        if (outCount >= kOutBlock) {
            s.mOutCount = outCount;
            FlushBlock(s);
            outCount = s.mOutCount;
        }
    }
    s.mBits = bits;
    s.mBitCount = bitCount;
    s.mOutCount = outCount;
    s.mInsertedPairs = s.mInsertedTriples = s.mInsertedQuads = p;
    return p;
}

// Codes every position from p up to the pass limit; returns the position after the last item.
unsigned int EncodePass(ImplodeState& s, unsigned int p)
{
    const unsigned int limit = s.mEnded ? s.mFill : s.mFill - kMaxCopy;
    // Positions below this one have three more bytes in the window.
    const unsigned int wordEnd = s.mFill > 3 ? std::min(limit, s.mFill - 3) : 0;
    Match pending = {0, 0};
    bool havePending = false;
    // Runs of literals are looked for after a few literals in a row; after a copy, or in data
    // whose literals stand alone between copies, a match is the likelier.
    unsigned int literalsInRow = kLiteralsBeforeRun;
    while (p < limit) {
        if (literalsInRow >= kLiteralsBeforeRun && !havePending && p < wordEnd &&
            s.mInsertedQuads == p && s.mInsertedTriples == p && s.mInsertedPairs == p) {
            p = s.mDictionarySize == 1024   ? CodeLiterals<kQuickSteps1024>(s, p, wordEnd)
                : s.mDictionarySize == 2048 ? CodeLiterals<kQuickSteps2048>(s, p, wordEnd)
                                            : CodeLiterals<kQuickSteps4096>(s, p, wordEnd);
            if (p >= limit) {
                break;
            }
        }
        const unsigned int remaining = s.mFill - p;
        const unsigned int limitHere = remaining < kMaxCopy ? remaining : kMaxCopy;
        Match match = havePending ? pending : FindMatch(s, p, limitHere);
        havePending = false;

        if (match.mLength >= 2 && match.mLength <= kLazyLimit && p + 1 < s.mFill) {
            InsertUpTo(s, p);
            const unsigned int remainingNext = remaining - 1;
            // Only a longer match at p + 1 matters here, and when there is one it is the best there.
            const Match next = FindMatch(
                s, p + 1, remainingNext < kMaxCopy ? remainingNext : kMaxCopy, match.mLength);
            const bool keep = next.mDistance == 0 || (next.mLength == match.mLength + 1 &&
                                                      match.mDistance < kLazyNearDistance);
            if (!keep) {
                PutLiteral(s, s.mWindow[p]);
                ++p;
                pending = next;
                havePending = true;
                continue;
            }
        }

        if (match.mLength >= 2) {
            PutCopyItem(s, match.mLength, match.mDistance);
            InsertUpTo(s, p + match.mLength - 1);
            p += match.mLength;
            literalsInRow = 0;
        } else {
            PutLiteral(s, s.mWindow[p]);
            InsertUpTo(s, p);
            ++p;
            ++literalsInRow;
        }
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// Explode: the shared decoding loop, fed block by block from read and drained into a window that
// keeps one dictionary of history (zeros before the first byte) in front of the new bytes.

struct ExplodeState
{
    UDCReadFunction mRead;
    UDCWriteFunction mWrite;
    void* mRecord;
    bool mInEnded;
    VHBlastCore mCore;
    // The bytes of one read, behind the few of the previous one that the decoder has not taken.
    unsigned char mIn[kInBlock + 8];
    unsigned char mWindow[kFlushAt + kMaxCopy];
};
static_assert(sizeof(ExplodeState) <= kUDCExplodeWorkSize,
              "explode's state must fit its work area");

// Keeps the bytes the decoder has not taken and reads the next block behind them; at the end of
// the input the decoder is told that the bytes it holds are the last.
void RefillInput(ExplodeState& s)
{
    VHBlastCore& core = s.mCore;
    const unsigned int left = static_cast<unsigned int>(core.end - core.next);
    std::memmove(s.mIn, core.next, left);
    core.next = s.mIn;
    core.end = s.mIn + left;
    if (!s.mInEnded) {
        unsigned int size = kInBlock;
        const unsigned int got = s.mRead(reinterpret_cast<char*>(s.mIn + left), &size, s.mRecord);
        if (got == 0) {
            s.mInEnded = true;
        } else {
            core.end += got < kInBlock ? got : kInBlock;
        }
    }
    core.inputEnds = s.mInEnded ? 1 : 0;
}

void HandOver(ExplodeState& s, unsigned int count)
{
    if (count > 0) {
        unsigned int size = count;
        s.mWrite(reinterpret_cast<char*>(s.mWindow + kHistory), &size, s.mRecord);
    }
}

// Hands the full block after the history over and moves the window down by one block.
void FlushWindow(ExplodeState& s)
{
    const unsigned int position = static_cast<unsigned int>(s.mCore.pos);
    HandOver(s, kHistory);
    std::memmove(s.mWindow, s.mWindow + kHistory, position - kHistory);
    s.mCore.pos = position - kHistory;
}

unsigned int DecodeItems(ExplodeState& s)
{
    for (;;) {
        const int result = VHBlastCoreRun(&s.mCore);
        if (result == kVHBlastCoreNeedOutput) {
            FlushWindow(s);
        } else if (result == kVHBlastCoreNeedInput) {
            RefillInput(s);
        } else {
            return result == kVHBlastCoreEnd ? kUDCOK : kUDCBadStream;
        }
    }
}

} // namespace

void PutCopy(char* work, unsigned int length, unsigned int distance)
{
    PutCopyItem(*reinterpret_cast<ImplodeState*>(work), length, distance);
}

unsigned int implode(UDCReadFunction read, UDCWriteFunction write, char* work, void* record,
                     unsigned int* mode, unsigned int* dictionarySize)
{
    unsigned int bits;
    switch (*dictionarySize) {
    case 1024: bits = 4; break;
    case 2048: bits = 5; break;
    case 4096: bits = 6; break;
    default: return kUDCBadDictionary;
    }
    if (*mode > kUDCAscii) {
        return kUDCBadMode;
    }

    ImplodeState& s = *new (work) ImplodeState;
    s.mWrite = write;
    s.mRecord = record;
    s.mDictionaryBits = bits;
    s.mDictionarySize = *dictionarySize;
    s.mMode = *mode;
    s.mFill = 0;
    s.mInsertedPairs = 0;
    s.mInsertedTriples = 0;
    s.mInsertedQuads = 0;
    s.mSlotBase = 0;
    s.mEnded = false;
    s.mBits = 0;
    s.mBitCount = 0;
    std::fill(std::begin(s.mPairHead), std::end(s.mPairHead), kEmpty);
    std::fill(std::begin(s.mTripleHead), std::end(s.mTripleHead), kEmpty);
    std::fill(std::begin(s.mQuadHead), std::end(s.mQuadHead), kEmpty);
    std::memset(s.mWindow, 0, sizeof s.mWindow);

    s.mOut[0] = static_cast<unsigned char>(s.mMode);
    s.mOut[1] = static_cast<unsigned char>(bits);
    s.mOutCount = 2;

    FillWindow(s, read, record);
    unsigned int p = 0;
    for (;;) {
        p = EncodePass(s, p);
        if (s.mEnded) {
            break;
        }
        SlideWindow(s, p);
        p = kMaxDictionary;
        FillWindow(s, read, record);
        // Positions whose triple or quad was cut by the end of the old window join their chains now.
        InsertUpTo(s, p - 1);
    }

    PutCopyItem(s, kEndLength, 0);
    if (s.mBitCount > 0) {
        PutBits(s, 0, 8 - s.mBitCount);
    }
    FlushOut(s);
    return kUDCOK;
}

unsigned int explode(UDCReadFunction read, UDCWriteFunction write, char* work, void* record)
{
    ExplodeState& s = *new (work) ExplodeState;
    s.mRead = read;
    s.mWrite = write;
    s.mRecord = record;
    s.mInEnded = false;

    // The first block must hold the two header bytes and a little more; it is gathered from as many
    // reads as the source needs.
    unsigned int inLength = 0;
    while (inLength < 5) {
        unsigned int size = kInBlock - inLength;
        const unsigned int got = read(reinterpret_cast<char*>(s.mIn + inLength), &size, record);
        if (got == 0) {
            s.mInEnded = true;
            break;
        }
        inLength += got < kInBlock - inLength ? got : kInBlock - inLength;
    }
    if (inLength < 5) {
        return kUDCShortInput;
    }
    const unsigned int mode = s.mIn[0];
    const unsigned int dictionaryBits = s.mIn[1];
    if (dictionaryBits < 4 || dictionaryBits > 6) {
        return kUDCBadDictionary;
    }
    if (mode > kUDCAscii) {
        return kUDCBadMode;
    }

    VHBlastCoreInit();
    VHBlastCore& core = s.mCore;
    core.next = s.mIn + 2;
    core.end = s.mIn + inLength;
    core.inputEnds = s.mInEnded ? 1 : 0;
    core.bits = 0;
    core.held = 0;
    core.literalMode = mode;
    core.dictBits = dictionaryBits;
    core.out = s.mWindow;
    core.pos = kHistory;
    core.stopAt = kFlushAt;
    core.capacity = kFlushAt + kMaxCopy; // a copy that starts before the stop mark fits
    std::memset(s.mWindow, 0, kHistory);

    const unsigned int result = DecodeItems(s);
    HandOver(s, static_cast<unsigned int>(core.pos) - kHistory);
    return result;
}
