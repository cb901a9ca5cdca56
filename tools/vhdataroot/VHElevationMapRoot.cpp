/*
 * Builds a fixed table of elevation map pairs and writes each as two files with one base name, the
 * size text as .txt and the raw 16-bit heights as .dat. The table is built on the first call and
 * then shared, so the writer and other callers see the same bytes.
 */
#include "VHElevationMapRoot.h"

#include <cstdint>

#include "VHDbDataRoot.h"

namespace VHElevationMapRoot {

namespace {

// R rows of C values, little-endian, the value of each given by its row and column.
template <class F>
std::string Heights(long columns, long rows, F value)
{
    std::string bytes;
    for (long r = 0; r < rows; ++r) {
        for (long c = 0; c < columns; ++c) {
            // The int16_t step keeps a negative height's sign bits: column 4 of Coast gives 300 -
            // 320 = -20, or 0xFFEC, stored as EC FF.
            const uint16_t v = static_cast<uint16_t>(static_cast<int16_t>(value(r, c)));
            bytes.push_back(static_cast<char>(v & 0xFF));
            bytes.push_back(static_cast<char>(v >> 8));
        }
    }
    return bytes;
}

} // namespace

const std::vector<Pair>& Pairs()
{
    // Size text and heights are set independently, so they can disagree: Huge has only 32 bytes of
    // heights, and Short lacks the last of its 4 x 4 x 2 = 32.
    static const std::vector<Pair> pairs = {
        {"Plateau", "4 4\n", Heights(4, 4, [](long, long) { return 120; }), true},
        {"Coast", "8 4\n", Heights(8, 4, [](long, long c) { return 300 - 80 * c; }), true},
        {"Negative", "-4 4\n", Heights(4, 4, [](long, long) { return 1; }), false},
        {"Flat Strip", "100 1\n", Heights(100, 1, [](long, long) { return 1; }), false},
        {"Huge", "99999 99999\n", Heights(4, 4, [](long, long) { return 1; }), false},
        {"Short", "4 4\n", Heights(4, 4, [](long, long) { return 1; }).substr(0, 31), false},
        {"Digits", std::string(32, '7') + " 4\n", Heights(4, 4, [](long, long) { return 1; }),
         false},
    };
    return pairs;
}

void WriteElevationMaps(const VHDbDataRoot::Folder& folder)
{
    for (const Pair& pair : Pairs()) {
        // The name alone tells pairs apart here, so two entries with the same mName would share
        // both paths.
        folder.Write(std::string(kFolder) + pair.mName + ".txt", pair.mSize);
        folder.Write(std::string(kFolder) + pair.mName + ".dat", pair.mHeights);
    }
}

} // namespace VHElevationMapRoot
