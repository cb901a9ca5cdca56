// Files of the online-service library for its tests and fuzz seeds: big files (the magic "QBF",
// a version, the piece count and the table's offset, the piece bytes, then the table of named
// pieces), whole or damaged as a test asks. Test data only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VHDemoRoot {

struct BigFilePiece
{
    std::string mName;
    int32_t mOffset;
    int32_t mSize;
};

// A big file with the records as given (offsets and sizes unchecked, so damaged tables can be
// made), claiming pieceCount records, with `payload` counting bytes 0, 1, 2 ... between the
// 15-byte header and the table.
std::vector<uint8_t> BigFileBytes(const std::vector<BigFilePiece>& pieces, uint32_t pieceCount,
                                  uint32_t version = 1, uint32_t payload = 64);

} // namespace VHDemoRoot
