// Test data for the DCL codec and the "PK01" blocks, and a small independent reader and writer of
// the implode stream that work bit by bit straight from the format's code-length tables.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "../../../tools/vhblast/vhblast_tables.h"

// Text that reads like a game's data files: words, numbers and line breaks.
inline std::vector<unsigned char> UDCLTestText(size_t size)
{
    static const char* const kWords[] = {
        "the",    "unit",   "archer", "tower",    "of",      "and",     "attack",   "range",
        "hit",    "points", "epoch",  "village",  "wall",    "gate",    "upgrade",  "food",
        "wood",   "stone",  "gold",   "iron",     "citizen", "priest",  "cannon",   "ship",
        "harbor", "market", "temple", "barracks", "stable",  "granary", "research", "speed",
        "armor",  "damage", "build",  "time"};
    std::vector<unsigned char> text;
    // A fixed start makes the same text on each run and machine, which the pinned checksums in
    // UDCLCodecOutputTest.cpp rely on. Changing a word, a constant or a shift here changes those
    // streams.
    std::uint32_t state = 12345;
    while (text.size() < size) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the choices are taken
        // from higher bits.
        const unsigned int pick = (state >> 16) % (sizeof kWords / sizeof kWords[0]);
        std::string word = kWords[pick];
        if ((state >> 8) % 11 == 0) {
            word += " " + std::to_string((state >> 4) % 1000);
        }
        word += (state >> 12) % 13 == 0 ? ".\n" : " ";
        text.insert(text.end(), word.begin(), word.end());
    }
    // The last word usually runs past the wanted size and is cut off here.
    text.resize(size);
    return text;
}

// Records of little-endian numbers, as saved games hold them.
inline std::vector<unsigned char> UDCLTestBinary(size_t size)
{
    std::vector<unsigned char> data;
    std::uint32_t state = 99;
    std::uint32_t id = 1000;
    while (data.size() < size) {
        state = state * 1664525u + 1013904223u;
        // Six numbers make a 24-byte record. The counting id and the random low half change, while
        // the zero and 0x3F800000 stay the same, which gives matches at a distance of 24.
        const std::uint32_t fields[6] = {
            id++, (state >> 20) % 64, 0, 100 + (state >> 24) % 8, 0x3F800000u, state & 0x0000FFFFu};
        for (std::uint32_t value : fields) {
            for (int b = 0; b < 4; ++b) {
                // Shifting the bytes out lowest first gives the same data whatever the byte order
                // of the machine.
                data.push_back(static_cast<unsigned char>(value >> (8 * b)));
            }
        }
    }
    data.resize(size);
    return data;
}

// The C++ standard fixes the sequence of mt19937 for a given seed, so the bytes are the same with
// each library. The standard's distributions carry no such promise, so the top byte is taken
// directly.
inline std::vector<unsigned char> UDCLTestRandom(size_t size, unsigned int seed)
{
    std::mt19937 generator(seed);
    std::vector<unsigned char> data(size);
    for (unsigned char& byte : data) {
        byte = static_cast<unsigned char>(generator() >> 24);
    }
    return data;
}

// Random bytes (seed 9) with short stretches copied from up to 5000 bytes back: long runs of
// literals broken by copies of 2 to 40 bytes at every distance.
inline std::vector<unsigned char> UDCLTestRandomRepeats(size_t size)
{
    std::vector<unsigned char> data = UDCLTestRandom(size, 9);
    std::uint32_t state = 31;
    // Starting at 6000 keeps the largest distance of 5000 inside the data. Sizes up to 6064 never
    // enter the loop and stay purely random.
    for (size_t i = 6000; i + 64 < size;) {
        state = state * 1103515245u + 12345u;
        i += 16 + (state >> 8) % 200;
        state = state * 1103515245u + 12345u;
        // Distances above 4096 lie outside even the largest dictionary, so some of the repeats
        // can't be coded as copies of their source.
        const size_t distance = 1 + (state >> 8) % 5000;
        const size_t length = 2 + (state >> 20) % 39;
        // Copies byte by byte, so a distance shorter than the length repeats bytes just written.
        // The check on i is needed because the gap before the copy, up to 215 bytes, may already
        // have passed the end.
        for (size_t k = 0; k < length && i < size; ++k, ++i) {
            data[i] = data[i - distance];
        }
    }
    return data;
}

// 16-byte records as units and paths are saved: an id counting up, a type, a slowly moving
// position and a few flag bits.
inline std::vector<unsigned char> UDCLTestRecords16(size_t size)
{
    std::vector<unsigned char> data;
    std::uint32_t state = 4242;
    std::uint32_t id = 1;
    std::uint32_t x = 5000;
    std::uint32_t y = 7000;
    while (data.size() < size) {
        state = state * 1664525u + 1013904223u;
        x += (state >> 28) % 3;
        y += (state >> 25) % 2;
        // x and y share one number, x in the low half. The mask 0x0107 in the last field lets
        // through four bits, the lowest three and bit 8.
        const std::uint32_t fields[4] = {id++, (state >> 20) % 24, x | (y << 16),
                                         (state >> 8) & 0x0107u};
        for (std::uint32_t value : fields) {
            for (int b = 0; b < 4; ++b) {
                data.push_back(static_cast<unsigned char>(value >> (8 * b)));
            }
        }
    }
    data.resize(size);
    return data;
}

// Runs of one byte, of lengths from 1 to a few hundred, as terrain and map layers hold them.
inline std::vector<unsigned char> UDCLTestRuns(size_t size)
{
    std::vector<unsigned char> data;
    std::uint32_t state = 77;
    while (data.size() < size) {
        state = state * 1103515245u + 12345u;
        // The top four bits are below 4 in a quarter of the cases. Those runs are 1 to 300 bytes
        // long, the others 1 to 12.
        const size_t run = 1 + (state >> 8) % ((state >> 28) < 4 ? 300 : 12);
        static const unsigned char kBytes[6] = {0, 1, 2, 7, 0x20, 0xFF};
        data.insert(data.end(), run, kBytes[(state >> 16) % 6]);
    }
    data.resize(size);
    return data;
}

// A pattern of the given period repeated: the encoder codes it as copies at that distance.
inline std::vector<unsigned char> UDCLTestPeriodic(size_t size, size_t period, unsigned int seed)
{
    std::vector<unsigned char> pattern = UDCLTestRandom(period, seed);
    std::vector<unsigned char> data(size);
    for (size_t i = 0; i < size; ++i) {
        data[i] = pattern[i % period];
    }
    return data;
}

// One code of the format: canonical, as count per length and symbols in code order.
struct UDCLTestCode
{
    std::vector<int> mLengths;
    int mCount[16] = {};
    std::vector<int> mSymbols;

    // Unpacks a table in which each byte stands for several symbols in a row: the high four bits
    // plus one are the number of symbols, the low four bits their code length. A byte 0x23 would
    // mean three symbols of length 3.
    explicit UDCLTestCode(const unsigned char* compact, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            for (int n = (compact[i] >> 4) + 1; n > 0; --n) {
                mLengths.push_back(compact[i] & 15);
            }
        }
        for (int length : mLengths) {
            ++mCount[length];
        }
        // Sorts the symbols by code length and, within a length, by number. That order is what
        // makes the code canonical, and both CodeOf and the decoder depend on it.
        for (int length = 1; length < 16; ++length) {
            for (size_t s = 0; s < mLengths.size(); ++s) {
                if (mLengths[s] == length) {
                    mSymbols.push_back(static_cast<int>(s));
                }
            }
        }
    }

    // The canonical code of a symbol, most significant bit first.
    unsigned int CodeOf(int symbol) const
    {
        unsigned int code = 0;
        size_t index = 0;
        for (int length = 1; length < 16; ++length) {
            for (int i = 0; i < mCount[length]; ++i, ++index, ++code) {
                if (mSymbols[index] == symbol) {
                    return code;
                }
            }
            code <<= 1;
        }
        return 0;
    }
};

struct UDCLTestItem
{
    unsigned int mLength; // 0 for a literal
    unsigned int mDistance;
};

// mOK turns true only when the end marker is reached. On an error the items and output decoded so
// far remain.
struct UDCLTestDecoded
{
    bool mOK = false;
    std::vector<UDCLTestItem> mItems;
};

// Decodes a whole stream bit by bit into output and lists its items.
inline UDCLTestDecoded UDCLTestDecode(const std::vector<unsigned char>& stream,
                                      std::vector<unsigned char>& output)
{
    static const UDCLTestCode literals(kLitLen, sizeof kLitLen);
    static const UDCLTestCode lengths(kLenLen, sizeof kLenLen);
    static const UDCLTestCode distances(kDistLen, sizeof kDistLen);
    UDCLTestDecoded decoded;
    output.clear();
    if (stream.size() < 2 || stream[0] > 1 || stream[1] < 4 || stream[1] > 6) {
        return decoded;
    }
    const bool ascii = stream[0] == 1;
    const unsigned int dictionaryBits = stream[1];
    // The bit position starts behind the two header bytes.
    size_t bit = 16;
    bool ran = false;
    // Reads a number lowest bit first. Past the end of the stream it sets ran and returns 0, which
    // could also be a real value, so ran has to be checked before the result is used.
    auto take = [&](int count) {
        unsigned int value = 0;
        for (int i = 0; i < count; ++i, ++bit) {
            if (bit / 8 >= stream.size()) {
                ran = true;
                return 0u;
            }
            value |= ((stream[bit / 8] >> (bit % 8)) & 1u) << i;
        }
        return value;
    };
    // Reads one canonical code, whose bits are stored inverted and highest first. At each length,
    // first is the lowest code of that length and index the place of its symbol. With lengths 1,
    // 2, 2 and the code 10, value is 1 and not below 0 + 1; then first becomes 2, value 2, and the
    // symbol at index 1 is found. It returns -1 when the input ends or no code fits.
    auto symbol = [&](const UDCLTestCode& code) {
        int value = 0;
        int first = 0;
        int index = 0;
        for (int length = 1; length < 16; ++length) {
            value |= static_cast<int>(take(1) ^ 1);
            if (ran) {
                return -1;
            }
            if (value < first + code.mCount[length]) {
                return code.mSymbols[static_cast<size_t>(index + value - first)];
            }
            index += code.mCount[length];
            first = (first + code.mCount[length]) << 1;
            value <<= 1;
        }
        return -1;
    };
    for (;;) {
        const unsigned int flag = take(1);
        if (ran) {
            return decoded;
        }
        if (flag == 0) {
            const int byte = ascii ? symbol(literals) : static_cast<int>(take(8));
            if (ran || byte < 0) {
                return decoded;
            }
            output.push_back(static_cast<unsigned char>(byte));
            decoded.mItems.push_back({0, 0});
            continue;
        }
        const int lengthSymbol = symbol(lengths);
        if (lengthSymbol < 0) {
            return decoded;
        }
        const unsigned int length =
            static_cast<unsigned int>(kBase[lengthSymbol]) + take(kExtra[lengthSymbol]);
        if (ran) {
            return decoded;
        }
        // 519 is the end marker and no copy, which is why real copies stop at 518. No distance
        // follows it.
        if (length == 519) {
            decoded.mOK = true;
            return decoded;
        }
        const int high = symbol(distances);
        // The distance code gives the high bits. Copies of two bytes add only two low bits, the
        // others as many as the header says.
        const unsigned int lowBits = length == 2 ? 2 : dictionaryBits;
        const unsigned int distance =
            ((static_cast<unsigned int>(high) << lowBits) | take(static_cast<int>(lowBits))) + 1;
        // The distance is already computed from high, but if that was -1 the value is dropped here
        // before use.
        if (ran || high < 0) {
            return decoded;
        }
        for (unsigned int i = 0; i < length; ++i) {
            // Grows the output byte by byte, so a copy may read what it has just written.
            // Positions before the first byte read as zero.
            output.push_back(output.size() >= distance ? output[output.size() - distance] : 0);
        }
        decoded.mItems.push_back({length, distance});
    }
}

// Builds streams item by item.
class UDCLTestWriter
{
public:
    // Writes the two header bytes unchecked. The dictionary is given as its number of low distance
    // bits, 4 to 6, not as a size.
    UDCLTestWriter(unsigned int mode, unsigned int dictionaryBits) : mDictionaryBits(dictionaryBits)
    {
        mBytes = {static_cast<unsigned char>(mode), static_cast<unsigned char>(dictionaryBits)};
        mAscii = mode == 1;
    }

    void Literal(unsigned char byte)
    {
        Put(0, 1);
        if (mAscii) {
            PutCode(Literals(), byte);
        } else {
            Put(byte, 8);
        }
    }

    // The length must be from 2 to 519, or the search below would leave the tables, and the
    // distance at least 1 unless the length is 519.
    void Copy(unsigned int length, unsigned int distance)
    {
        Put(1, 1);
        int symbol = 0;
        // Finds the length symbol whose range, from its base up to what its extra bits can add,
        // holds the length.
        while (!(static_cast<unsigned int>(kBase[symbol]) <= length &&
                 length < static_cast<unsigned int>(kBase[symbol]) + (1u << kExtra[symbol]))) {
            ++symbol;
        }
        PutCode(Lengths(), symbol);
        Put(length - static_cast<unsigned int>(kBase[symbol]), kExtra[symbol]);
        if (length == 519) {
            return;
        }
        const unsigned int lowBits = length == 2 ? 2 : mDictionaryBits;
        // The distance is stored less one and split. With 4 low bits, distance 130 gives 129: the
        // code for 8 and the low bits 1, which decode to 8 * 16 + 1 + 1 = 130.
        PutCode(Distances(), static_cast<int>((distance - 1) >> lowBits));
        Put((distance - 1) & ((1u << lowBits) - 1), static_cast<int>(lowBits));
    }

    // Appends the end marker and returns the stream. Call it once and last, as items added after
    // it would never be decoded.
    std::vector<unsigned char> Finish()
    {
        Copy(519, 0);
        return mBytes;
    }

private:
    // The three code tables are built on first use and shared by all writers.
    static const UDCLTestCode& Literals()
    {
        static const UDCLTestCode c(kLitLen, sizeof kLitLen);
        return c;
    }
    static const UDCLTestCode& Lengths()
    {
        static const UDCLTestCode c(kLenLen, sizeof kLenLen);
        return c;
    }
    static const UDCLTestCode& Distances()
    {
        static const UDCLTestCode c(kDistLen, sizeof kDistLen);
        return c;
    }

    // Writes the lowest count bits of value, lowest first, the order in which take in
    // UDCLTestDecode reads them.
    void Put(unsigned int value, int count)
    {
        for (int i = 0; i < count; ++i) {
            // Adds a zero byte only when a bit is about to go into it, so a stream that ends on a
            // byte boundary gets no spare byte.
            if (mBit % 8 == 0 && mBit / 8 + 2 >= mBytes.size()) {
                mBytes.push_back(0);
            }
            mBytes[2 + mBit / 8] |= static_cast<unsigned char>(((value >> i) & 1u) << (mBit % 8));
            ++mBit;
        }
    }

    // The code goes out most significant bit first, each bit inverted.
    void PutCode(const UDCLTestCode& code, int symbol)
    {
        const int length = code.mLengths[static_cast<size_t>(symbol)];
        const unsigned int value = code.CodeOf(symbol);
        for (int i = length - 1; i >= 0; --i) {
            Put(((value >> i) & 1u) ^ 1u, 1);
        }
    }

    std::vector<unsigned char> mBytes;
    // Counts the bits written after the header; the two header bytes are added when indexing.
    size_t mBit = 0;
    unsigned int mDictionaryBits;
    bool mAscii;
};

// Implode's choices read straight off their rules, with a plain search over every earlier position
// of the dictionary: the longest match (at most 518 bytes and what is left), the nearest among equal
// ones, length 2 only within 256 bytes, and the lazy check for matches of 2 to 7 bytes.
inline std::vector<unsigned char> UDCLTestReferenceImplode(const std::vector<unsigned char>& input,
                                                           unsigned int mode,
                                                           unsigned int dictionaryBits)
{
    // Turns 4, 5 and 6 into 1024, 2048 and 4096.
    const size_t dictionary = size_t(1) << (dictionaryBits + 6);
    const size_t n = input.size();
    // Tries distances from near to far and takes a match only when it is strictly longer, so the
    // nearest of equal length stays. A length of 0 means that nothing usable was found.
    auto search = [&](size_t p) {
        UDCLTestItem best = {0, 0};
        const size_t limit = std::min<size_t>(n - p, 518);
        if (limit < 2) {
            return best;
        }
        for (size_t d = 1; d <= std::min(p, dictionary); ++d) {
            size_t length = 0;
            // The compared source may run on into the bytes at p itself, which is how a run
            // matches at distance 1.
            while (length < limit && input[p - d + length] == input[p + length]) {
                ++length;
            }
            if (length > best.mLength && length >= 2 && (length > 2 || d <= 256)) {
                best = {static_cast<unsigned int>(length), static_cast<unsigned int>(d)};
                // Nothing can be longer than the limit, and a farther match of the same length
                // would lose anyway.
                if (length >= limit) {
                    break;
                }
            }
        }
        return best;
    };
    UDCLTestWriter writer(mode, dictionaryBits);
    size_t p = 0;
    while (p < n) {
        const UDCLTestItem match = search(p);
        if (match.mLength >= 2 && match.mLength <= 7 && p + 1 < n) {
            const UDCLTestItem next = search(p + 1);
            // A short match gives way when the next position has a better one. A match one byte
            // longer isn't enough if the current distance is below 130: length 3 at distance 50 is
            // kept against a following 4, but at distance 200 it isn't. A gain of two or more
            // always wins.
            const bool keep = next.mLength <= match.mLength ||
                              (next.mLength == match.mLength + 1 && match.mDistance < 130);
            if (!keep) {
                writer.Literal(input[p]);
                // Only one byte is passed over, and the match found at the next position is
                // weighed in the same way again.
                ++p;
                continue;
            }
        }
        if (match.mLength >= 2) {
            writer.Copy(match.mLength, match.mDistance);
            p += match.mLength;
        } else {
            writer.Literal(input[p]);
            ++p;
        }
    }
    return writer.Finish();
}
