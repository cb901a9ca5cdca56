// Prints one digest per group of engine computations that every machine of a lock-step game must
// perform bit for bit alike: the fast math of the table functions, the random-number series, the
// fractals, the implode codec, the engine's sort, the string checksums and the geometry of points,
// vectors, transformations and quaternions that the simulation moves units with. Builds of this program
// for different processors, compilers and optimisation levels must print the same lines; the
// determinism check compares them. A failed round trip of the codec is reported on standard error
// and ends the program with 1.
//
//   vhdeterminism            all groups, one "<group> <16 hex digits>" line each
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ESChecksum.h"
#include "GE3DPoint.h"
#include "GEQuaternion.h"
#include "GETransformation.h"
#include "GEVector.h"
#include "U2DFractal.h"
#include "UDCLCodec.h"
#include "UDataCompression.h"
#include "UMFastMath.h"
#include "URandom.h"
#include "USort.h"
#include "UString.h"
#include "UWideString.h"
#include "VHDigest.h"

namespace {

// The zero padding keeps each digest at 16 digits, so one of 0x1f prints as fourteen zeros and 1f,
// and lines from two builds can be compared as plain text.
void PrintGroup(const char* name, const VHDigest& digest)
{
    std::printf("%s %016" PRIx64 "\n", name, digest.GetValue());
}

// Copies the bits without converting the number: 0x3f800000 becomes 1.0, where a cast would give
// 1065353216.0. Patterns for infinities and not-a-numbers come through the same way.
float FloatFromBits(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A random 32-bit pattern from two steps of the game's generator (whose states have 31 bits).
std::uint32_t NextBits(URandom& random)
{
    // The two draws are separate statements because their order decides which becomes the upper
    // half. Dropping 15 of 31 bits leaves 16, so each half fills its place exactly, and the weaker
    // low bits of such a generator are left out.
    const std::uint32_t high = random.NextInSeries() >> 15;
    const std::uint32_t low = random.NextInSeries() >> 15;
    return (high << 16) ^ low;
}

// The arguments of the one-argument functions: fine sweeps around the table's range, powers of ten
// and two up to the largest float of both signs, the smallest numbers, the non-finite values and
// random bit patterns (which hold not-a-numbers and infinities too).
std::vector<float> MathArguments()
{
    // The vector holds 78,947 values in a fixed order. The digests depend on order, so adding,
    // removing or moving a value changes all four one-argument lines.
    std::vector<float> values;
    // Covers -128 to 128 in steps of 1/64, which a float holds exactly, so these arguments carry
    // no rounding of their own.
    for (int i = -8192; i <= 8192; ++i) {
        values.push_back(static_cast<float>(i) / 64.0f);
    }
    // Covers four pi to either side of zero, two full turns each way, in 20,000 steps per side.
    for (int i = -20000; i <= 20000; ++i) {
        values.push_back(static_cast<float>(i) * (4.0f * kUMPi / 20000.0f));
    }
    // Covers -1 to 1 in thousandths, the whole domain of the arc cosine.
    for (int i = -1000; i <= 1000; ++i) {
        values.push_back(static_cast<float>(i) / 1000.0f);
    }
    // The last power used is about 1e38, and three times that still fits a float (the largest is
    // about 3.4e38). The multiplication after the last pass overflows, but its result is never
    // stored.
    float power = 1.0f;
    for (int k = 0; k <= 38; ++k, power *= 10.0f) {
        values.push_back(power);
        values.push_back(-power);
        values.push_back(power * 1.2345678f);
        values.push_back(-power * 3.0000002f);
    }
    // Ends at 2 to the 127th; a third more is about 2.27e38 and still finite. Only the doubling
    // after the last pass reaches infinity, and nothing reads it.
    float two = 1.0f;
    for (int k = 0; k < 128; ++k, two *= 2.0f) {
        values.push_back(two);
        values.push_back(-two);
        values.push_back(two + two / 3.0f);
    }
    // Both zeros are listed because they compare equal but differ in their sign bit, which a
    // function may carry into its result and the digest would then record.
    const float specials[] = {0.0f,
                              -0.0f,
                              kUMLargestFloat,
                              -kUMLargestFloat,
                              std::numeric_limits<float>::min(),
                              -std::numeric_limits<float>::min(),
                              std::numeric_limits<float>::denorm_min(),
                              -std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              -std::numeric_limits<float>::quiet_NaN(),
                              kUMPi,
                              -kUMPi,
                              kUMHalfPi,
                              -kUMHalfPi,
                              0.9995f,
                              0.99949998f,
                              1.0f,
                              -1.0f};
    values.insert(values.end(), std::begin(specials), std::end(specials));
    // The starting state is a constant, so every run and every machine draws the same 20,000
    // patterns.
    URandom random = {20240611u, 214013, 0x80000000u, 2531011};
    for (int i = 0; i < 20000; ++i) {
        values.push_back(FloatFromBits(NextBits(random)));
    }
    return values;
}

// A smaller set for the functions of two and three arguments.
std::vector<float> FewMathArguments(int count, std::uint32_t seed)
{
    // These 13 values are present whatever count is asked for; a count below 13 still returns all
    // of them. The seed changes only the values that follow.
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 -1.0f,
                                 0.5f,
                                 -2.0f,
                                 1e-20f,
                                 -3e20f,
                                 kUMLargestFloat,
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    URandom random = {seed, 214013, 0x80000000u, 2531011};
    while (static_cast<int>(values.size()) < count) {
        // Mostly ordinary numbers of both signs, some random patterns.
        const std::uint32_t bits = NextBits(random);
        // The position in the vector makes the choice: indices 15, 20, 25 and so on take the raw
        // pattern, the others a number below 32768 in size.
        if (values.size() % 5 == 0) {
            values.push_back(FloatFromBits(bits));
        } else {
            // The low 24 bits give a fraction from 0 up to but not including 1, without rounding
            // since a float has 24 significant bits. Bits 24 to 27 pick a scale from 1 to 32768
            // and bit 31 the sign. For 0x83800000 the fraction is 0.5, the scale 8 and the result
            // -4.0.
            const float unit = static_cast<float>(bits & 0xffffffu) / 16777216.0f;
            const float scale = static_cast<float>(1u << ((bits >> 24) & 15u));
            values.push_back((bits & 0x80000000u) != 0 ? -unit * scale : unit * scale);
        }
    }
    return values;
}

// Gives each function a digest of its own, so a line that differs between two builds names the
// function that differs. The inputs are built once per argument count and shared.
void MathGroups()
{
    const std::vector<float> arguments = MathArguments();
    VHDigest cosDigest;
    VHDigest tanDigest;
    VHDigest arcCosDigest;
    VHDigest arcTanDigest;
    for (const float x : arguments) {
        cosDigest.AddFloat(UMCos(x));
        tanDigest.AddDouble(UMTan(x));
        arcCosDigest.AddDouble(UMArcCos(x));
        arcTanDigest.AddDouble(UMArcTan(x));
    }
    PrintGroup("math.cos", cosDigest);
    PrintGroup("math.tan", tanDigest);
    PrintGroup("math.arccos", arcCosDigest);
    PrintGroup("math.arctan", arcTanDigest);

    // Every value is paired with every value, itself included, which makes 102,400 calls. The
    // special values thus meet each other as well as ordinary numbers.
    const std::vector<float> pairs = FewMathArguments(320, 77u);
    VHDigest arcTan2Digest;
    for (const float y : pairs) {
        for (const float x : pairs) {
            arcTan2Digest.AddDouble(UMArcTan2(y, x));
        }
    }
    PrintGroup("math.arctan2", arcTan2Digest);

    // The cube of 48 gives 110,592 equations. Zero is among the coefficients, so equations without
    // a square term, and without any x at all, are covered.
    const std::vector<float> coefficients = FewMathArguments(48, 991u);
    VHDigest quadraticDigest;
    for (const float a : coefficients) {
        for (const float b : coefficients) {
            for (const float c : coefficients) {
                // The roots enter the digest even when the equation is not solved. Starting values
                // make that well defined: a root the function leaves alone is recorded as -7 or
                // -9, where an uninitialised one would differ from run to run.
                float root1 = -7.0f;
                float root2 = -9.0f;
                const bool solved = UMQuadraticEquation(a, b, c, root1, root2);
                quadraticDigest.AddByte(solved ? 1 : 0);
                quadraticDigest.AddFloat(root1);
                quadraticDigest.AddFloat(root2);
            }
        }
    }
    PrintGroup("math.quadratic", quadraticDigest);
}

// Runs two generators side by side from each seed and mixes their output into one digest, so the
// order of the statements in the loop is part of the result.
void RandomGroup()
{
    // The last two seeds do not fit the 31 bits of the game's states, so they show how the first
    // step treats a state from outside that range.
    const std::uint32_t seeds[] = {0u, 1u, 12345u, 0x7fffffffu, 0x80000000u, 0xffffffffu};
    VHDigest digest;
    for (const std::uint32_t seed : seeds) {
        URandom game = kURandomStandard;
        game.mState = seed;
        URandom wide = {seed, 1664525u, 0u, 1013904223u};
        for (int i = 0; i < 50000; ++i) {
            digest.AddU32(game.NextInSeries());
            digest.AddDouble(game.Generate());
            digest.AddDouble(wide.Generate());
        }
        // The states left after the last draw go in too, so a difference that the converted
        // numbers would hide still shows.
        digest.AddU32(game.mState);
        digest.AddU32(wide.mState);
    }
    PrintGroup("random", digest);
}

// Builds each fractal from fixed parameters and adds its values row by row.
void FractalGroup()
{
    struct Case
    {
        unsigned long size;
        float initialValue;
        float amplitude;
        unsigned long seed;
    };
    // The sizes include powers of two as well as 5, 33 and 100, and the smallest possible grid.
    const Case cases[] = {
        {1, 0.5f, 0.5f, 1},      {2, 0.25f, 0.75f, 2},     {5, 0.5f, 1.0f, 3},
        {16, 0.5f, 0.5f, 12345}, {33, 0.1f, 2.0f, 999},    {64, 0.9f, 0.3f, 7},
        {100, 0.5f, 0.5f, 42},   {256, 0.5f, 0.45f, 2024}, {512, 0.3f, 0.6f, 31337}};
    VHDigest digest;
    for (const Case& c : cases) {
        const U2DFractal fractal(c.size, c.initialValue, c.amplitude, c.seed);
        // The loops run to the size the fractal reports, not the size asked for, so the indices
        // follow the object.
        for (unsigned long row = 0; row < fractal.GetSize(); ++row) {
            for (unsigned long column = 0; column < fractal.GetSize(); ++column) {
                digest.AddFloat(fractal.GetValue(row, column));
            }
        }
    }
    PrintGroup("fractal", digest);
}

// About 1.5 MB of text: words of a small vocabulary (some with bytes above 127) in lines.
std::string MakeText()
{
    // A hex escape takes in every hex digit that follows it. The literal is therefore split before
    // ber, whose b and e would otherwise be read as part of the escape. Changing any word changes
    // the implode digest.
    const char* const words[] = {"the",
                                 "village",
                                 "of",
                                 "Varnhold",
                                 "gathers",
                                 "wood",
                                 "stone",
                                 "gold",
                                 "and",
                                 "food",
                                 "while",
                                 "its",
                                 "ships",
                                 "sail",
                                 "north",
                                 "\xe9"
                                 "poque",
                                 "\xfc"
                                 "ber",
                                 "m\xf8nt",
                                 "castle",
                                 "cavalry",
                                 "archers",
                                 "march",
                                 "at",
                                 "dawn",
                                 "toward",
                                 "the river",
                                 "\xa9",
                                 "1024",
                                 "-17.5",
                                 "x"};
    const int wordCount = static_cast<int>(sizeof words / sizeof words[0]);
    URandom random = {4242u, 214013, 0x80000000u, 2531011};
    std::string text;
    // The loop stops at the first word that reaches 1,500,000 bytes, so the text ends only a few
    // bytes past that and never outgrows this reservation.
    text.reserve(1600000);
    int column = 0;
    while (text.size() < 1500000) {
        // One draw settles the whole step: the bits from the eighth up pick the word, the lowest
        // five decide whether a sentence ends (1 in 32) and the lowest three whether a comma
        // follows.
        const std::uint32_t r = random.NextInSeries();
        text += words[(r >> 8) % static_cast<std::uint32_t>(wordCount)];
        // Each word counts as 8 columns whatever its length, so a line with no sentence end breaks
        // after its ninth word, when the count reaches 72.
        column += 8;
        if ((r & 31u) == 0) {
            text += ".\r\n";
            column = 0;
        } else if (column > 70) {
            text += "\n";
            column = 0;
        } else {
            text += (r & 7u) == 1 ? ", " : " ";
        }
    }
    return text;
}

// About 1 MB of binary data: random bytes, runs, repeated blocks and slowly changing counters.
std::string MakeBinary()
{
    URandom random = {777u, 214013, 0x80000000u, 2531011};
    std::string data;
    data.reserve(1100000);
    while (data.size() < 1000000) {
        // The lowest two bits choose the kind of block and bits 4 to 13 its length, 1 to 1024.
        // Higher bits of the same draw give the run's byte or the distance to copy from.
        const std::uint32_t r = random.NextInSeries();
        const std::uint32_t length = 1 + ((r >> 4) & 1023u);
        switch (r & 3u) {
        case 0:
            for (std::uint32_t i = 0; i < length; ++i) {
                data += static_cast<char>(static_cast<std::uint8_t>(random.NextInSeries() >> 16));
            }
            break;
        case 1: data.append(length, static_cast<char>(static_cast<std::uint8_t>(r >> 20))); break;
        case 2:
            // The copy starts up to 4096 bytes back, so shorter data cannot be its source. At 4097
            // bytes the earliest start is index 1. When there is too little data the block is
            // skipped and the loop draws again.
            if (data.size() > 4096) {
                const std::size_t from = data.size() - 1 - ((r >> 14) & 4095u);
                // Appending byte by byte lets the source run into bytes this loop has just
                // written, because the string grows as fast as the index. A copy from the last
                // byte repeats it, and one from three back repeats a group of three.
                for (std::uint32_t i = 0; i < length; ++i) {
                    data += data[from + i];
                }
            }
            break;
        default:
            for (std::uint32_t i = 0; i < length; ++i) {
                // Each value stands three times before it rises by 7: 0, 0, 0, 7, 7, 7, 14 and so
                // on, wrapping at 256.
                data += static_cast<char>(static_cast<std::uint8_t>((i / 3) * 7));
            }
            break;
        }
    }
    return data;
}

// The state of one codec call, handed to both callbacks as their untyped record. The input is
// borrowed and must outlive the call; the output is owned and grows with each write.
struct CodecTransfer
{
    const std::string* input;
    std::size_t offset;
    std::string output;
};

// Feeds the codec from the string, at most the requested size at a time, and moves the offset on.
// With 10 bytes left and requests of 4 it returns 4, 4, 2 and then 0, which marks the end.
unsigned int ReadInput(char* buffer, unsigned int* size, void* record)
{
    CodecTransfer& transfer = *static_cast<CodecTransfer*>(record);
    const std::size_t left = transfer.input->size() - transfer.offset;
    const std::size_t count = left < *size ? left : *size;
    std::memcpy(buffer, transfer.input->data() + transfer.offset, count);
    transfer.offset += count;
    return static_cast<unsigned int>(count);
}

// The size arrives by pointer but is only read. The codec may call this many times, so each piece
// is appended.
void WriteOutput(char* buffer, unsigned int* size, void* record)
{
    static_cast<CodecTransfer*>(record)->output.append(buffer, *size);
}

// Implodes input in one mode and dictionary size, adds the stream to the digest, and checks that
// explode gives the input back.
bool ImplodeCase(const std::string& input, unsigned int mode, unsigned int dictionary,
                 VHDigest& digest)
{
    std::vector<char> implodeWork(kUDCImplodeWorkSize, 0);
    CodecTransfer packing = {&input, 0, std::string()};
    // The mode and dictionary size are passed by address, which is why they are by-value
    // parameters here: the caller's constants are not involved.
    const unsigned int packed =
        implode(ReadInput, WriteOutput, implodeWork.data(), &packing, &mode, &dictionary);
    // The digest takes the result code and length as well as the bytes, and takes them before the
    // check, so a failed case still leaves its mark on the line.
    digest.AddU32(packed);
    digest.AddU64(packing.output.size());
    digest.AddBytes(packing.output.data(), packing.output.size());

    std::vector<char> explodeWork(kUDCExplodeWorkSize, 0);
    // Explode reads straight from the packed string, which must stay unchanged until the call
    // returns.
    CodecTransfer unpacking = {&packing.output, 0, std::string()};
    const unsigned int unpacked = explode(ReadInput, WriteOutput, explodeWork.data(), &unpacking);
    if (packed != kUDCOK || unpacked != kUDCOK || unpacking.output != input) {
        std::fprintf(stderr, "vhdeterminism: implode round trip failed (mode %u, dictionary %u)\n",
                     mode, dictionary);
        return false;
    }
    return true;
}

bool ImplodeGroup()
{
    const std::string text = MakeText();
    const std::string binary = MakeBinary();
    VHDigest digest;
    bool ok = ImplodeCase(text, kUDCAscii, 4096, digest);
    // The call stands before the running result on purpose: with the operands swapped, one failure
    // would skip the remaining cases and their bytes would be missing from the digest.
    ok = ImplodeCase(text, kUDCBinary, 2048, digest) && ok;
    ok = ImplodeCase(binary, kUDCBinary, 4096, digest) && ok;
    ok = ImplodeCase(binary, kUDCAscii, 1024, digest) && ok;

    // The "PK01" container over a part of both.
    const std::string mixed = text.substr(0, 200000) + binary.substr(0, 200000);
    // Half as much again plus 1024 bytes leaves room for data that grows when packed: 601,024
    // bytes for the 400,000 of the input.
    std::vector<char> packed(mixed.size() + mixed.size() / 2 + 1024);
    unsigned long packedLength = 0;
    UDataCompression compression;
    const ESResult result = compression.Compress(mixed.data(), mixed.size(), packed.data(),
                                                 packed.size(), packedLength, 4096);
    digest.AddU32(static_cast<std::uint32_t>(result));
    // Only the bytes reported as written are added; the rest of the buffer is unused room.
    digest.AddBytes(packed.data(), packedLength);
    std::vector<char> unpacked(mixed.size());
    unsigned long unpackedLength = 0;
    const ESResult back = compression.Decompress(packed.data(), packedLength, unpacked.data(),
                                                 unpacked.size(), unpackedLength);
    // The length is tested before the bytes, so the comparison runs only when the whole block came
    // back.
    if (result != keseOK || back != keseOK || unpackedLength != mixed.size() ||
        std::memcmp(unpacked.data(), mixed.data(), mixed.size()) != 0) {
        std::fprintf(stderr, "vhdeterminism: compressed block round trip failed\n");
        ok = false;
    }
    PrintGroup("implode", digest);
    return ok;
}

// Only the key is compared. The id is the item's place before sorting, so it tells items with
// equal keys apart and shows the order the sort left them in.
struct SortItem
{
    std::int32_t key;
    std::uint32_t id;
};

void SortGroup()
{
    const long sizes[] = {0, 1, 2, 3, 15, 16, 17, 18, 33, 100, 1000, 4097, 60000};
    // A range of 1 makes every key equal, and the small ranges give long ties. Machines agree on
    // the order of ties only if the sort takes the same steps.
    const std::uint32_t keyRanges[] = {1, 2, 3, 10, 1000};
    URandom random = {9001u, 214013, 0x80000000u, 2531011};
    VHDigest digest;
    for (const long size : sizes) {
        for (const std::uint32_t range : keyRanges) {
            // Random keys, then ascending and descending runs of equal keys, which drive the
            // partitions into the heap sort.
            for (int shape = 0; shape < 3; ++shape) {
                std::vector<SortItem> items(static_cast<std::size_t>(size));
                for (long i = 0; i < size; ++i) {
                    // The key is drawn even for the two ordered shapes, which replace it, so each
                    // shape uses up the same share of the series.
                    std::int32_t key =
                        static_cast<std::int32_t>((random.NextInSeries() >> 8) % range);
                    if (shape == 1) {
                        // With size 3 and range 2 the ascending keys are 0, 0, 1 and the
                        // descending ones 2, 1, 0. The largest product, under 60 million, fits 32
                        // bits, and size 0 never gets here to divide by itself.
                        key = static_cast<std::int32_t>(static_cast<std::uint32_t>(i) * range /
                                                        static_cast<std::uint32_t>(size));
                    } else if (shape == 2) {
                        key = static_cast<std::int32_t>(static_cast<std::uint32_t>(size - i) *
                                                        range / static_cast<std::uint32_t>(size));
                    }
                    items[static_cast<std::size_t>(i)] = {key, static_cast<std::uint32_t>(i)};
                }
                USort(items.begin(), items.end(),
                      [](const SortItem& a, const SortItem& b) { return a.key < b.key; });
                // The ids alone are enough, since each one stands for a single item and its key.
                for (const SortItem& item : items) {
                    digest.AddU32(item.id);
                }
            }
        }
    }
    // Floats where 0 and −0 compare equal: their order shows in the bit patterns.
    std::vector<float> values;
    for (int i = 0; i < 5000; ++i) {
        const std::uint32_t r = random.NextInSeries();
        // Half the values are negative zero, a quarter zero and the rest whole numbers from -3 to
        // 3, which gives thousands of ties.
        values.push_back((r & 1u) != 0   ? -0.0f
                         : (r & 2u) != 0 ? 0.0f
                                         : static_cast<float>(r % 7) - 3.0f);
    }
    USort(values.begin(), values.end(), [](float a, float b) { return a < b; });
    for (const float value : values) {
        digest.AddFloat(value);
    }
    PrintGroup("sort", digest);
}

void ChecksumGroup()
{
    std::vector<std::string> texts = {
        "", "a", "Varnhold", "\xe9\xe8\xea", "\xff\x80\x7f\x01", "Ship of the line (\xa9 1066)"};
    URandom random = {31u, 214013, 0x80000000u, 2531011};
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        const int length = 1 + static_cast<int>(random.NextInSeries() % 60);
        for (int j = 0; j < length; ++j) {
            // Every byte but NUL, with many above 127.
            text += static_cast<char>(
                static_cast<std::uint8_t>(1 + (random.NextInSeries() >> 9) % 255));
        }
        texts.push_back(text);
    }
    VHDigest digest;
    // Both objects gather the checksums of all the texts, so the order of the texts matters. The
    // first is made with the flag set and also has its single entries read below.
    ESChecksum verbose(true);
    ESChecksum total(false);
    for (const std::string& text : texts) {
        // The text is passed as a C string, which ends at the first NUL; that is why the random
        // texts contain none.
        const UWideString wide(text.c_str());
        wide.GetChecksum(verbose);
        wide.GetChecksum(total);
    }
    for (const ESChecksumEntry& entry : verbose.GetEntries()) {
        digest.AddBytes(entry.mTag.GetText(), static_cast<std::size_t>(entry.mTag.GetLength()));
        digest.AddU32(entry.mChecksum);
    }
    digest.AddU32(verbose.GetTotalChecksum());
    digest.AddU32(total.GetTotalChecksum());
    PrintGroup("checksum", digest);
}

// Adds every element in storage order. The sign of a zero counts, so two matrices that compare
// equal can still give different digests.
void AddTransformation(VHDigest& digest, const GETransformation& transformation)
{
    for (const auto& row : transformation.m) {
        for (const float value : row) {
            digest.AddFloat(value);
        }
    }
}

// Each round feeds its results onward: a transformation is built, applied and inverted, then
// turned into a quaternion, blended with another and turned back. An early difference therefore
// spreads to the later values.
void GeometryGroup()
{
    URandom random = {5150u, 214013, 0x80000000u, 2531011};
    // Coordinates of map size with fractions, of both signs.
    auto coordinate = [&random]() {
        // The division is done in double, which holds a 31-bit draw exactly, and only the final
        // result is rounded to float. A draw of 0 gives -256 and one of 1073741824 gives 0.
        return static_cast<float>(
            static_cast<double>(random.NextInSeries()) / 2147483648.0 * 512.0 - 256.0);
    };
    auto angle = [&random]() {
        // Angles run from -7 to 7, slightly more than a full turn each way, so wrapping past two
        // pi is covered.
        return static_cast<float>(static_cast<double>(random.NextInSeries()) / 2147483648.0 * 14.0 -
                                  7.0);
    };
    // The order in which a call's arguments are evaluated is unspecified (g++ for x86-64 takes
    // them from the right, clang and g++ for aarch64 from the left), so every draw is a statement
    // of its own.
    auto point = [&coordinate]() {
        GE3DPoint p;
        p.x = coordinate();
        p.y = coordinate();
        p.z = coordinate();
        return p;
    };
    auto vector = [&coordinate]() {
        GEVector v;
        v.x = coordinate();
        v.y = coordinate();
        v.z = coordinate();
        return v;
    };
    auto angles = [&angle](float(&out)[3]) {
        out[0] = angle();
        out[1] = angle();
        out[2] = angle();
    };
    VHDigest digest;
    for (int i = 0; i < 4000; ++i) {
        GEVector a = vector();
        const GEVector b = vector();
        GEVector cross;
        a.CrossProduct(b, cross);
        digest.AddFloat(cross.x);
        digest.AddFloat(cross.y);
        digest.AddFloat(cross.z);
        digest.AddDouble(a.DotProduct(b));
        digest.AddDouble(a.GetMagnitude());
        // Normalising overwrites the vector, so it has to follow the cross product, dot product
        // and magnitude, which use the original length.
        a.Normalize();
        digest.AddFloat(a.x);
        digest.AddFloat(a.y);
        digest.AddFloat(a.z);

        GETransformation transformation;
        float turn[3];
        angles(turn);
        transformation.SetOrientationYPR(turn[0], turn[1], turn[2]);
        transformation.SetPosition(point());
        // The second set of angles turns an orientation that is already set, so the rotation is
        // tested on top of an arbitrary one.
        angles(turn);
        transformation.Rotate(turn[0], turn[1], turn[2]);
        AddTransformation(digest, transformation);
        digest.AddDouble(transformation.GetYaw());
        digest.AddDouble(transformation.GetPitch());
        digest.AddDouble(transformation.GetRoll());
        GE3DPoint moved;
        // The point is the only draw in this call, so the order in which its arguments are
        // evaluated cannot matter.
        transformation.Apply(point(), moved);
        digest.AddFloat(moved.x);
        digest.AddFloat(moved.y);
        digest.AddFloat(moved.z);
        GETransformation inverse;
        transformation.MakeInverse(inverse);
        AddTransformation(digest, inverse);

        GEQuaternion from;
        from.ConvertFrom(transformation);
        GETransformation other;
        angles(turn);
        other.SetOrientationRPY(turn[0], turn[1], turn[2]);
        GEQuaternion to;
        to.ConvertFrom(other);
        GEQuaternion between;
        // The fraction steps through 0, 1/16 and so on to 1, both ends included, and each is exact
        // in a float. Round 8 blends halfway.
        from.Slerp(to, static_cast<float>(i % 17) / 16.0f, between);
        digest.AddFloat(between.x);
        digest.AddFloat(between.y);
        digest.AddFloat(between.z);
        digest.AddFloat(between.w);
        GETransformation back;
        between.ConvertTo(back);
        AddTransformation(digest, back);
    }
    PrintGroup("geometry", digest);
}

} // namespace

int main()
{
    // This has to come before the first group, because the results of all of them depend on the
    // floating-point state they run in.
    UMEnsureSimulationFloatingPoint();
    MathGroups();
    RandomGroup();
    FractalGroup();
    // A codec failure does not stop the run: the remaining groups still print their lines and the
    // result is only used for the exit code.
    const bool codecOk = ImplodeGroup();
    SortGroup();
    ChecksumGroup();
    GeometryGroup();
    return codecOk ? 0 : 1;
}
