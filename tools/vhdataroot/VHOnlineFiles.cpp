/*
 * Assembles a big file in a byte vector from front to back, with its numbers written low byte
 * first.
 */
#include "VHOnlineFiles.h"

namespace VHDemoRoot {
namespace {

void PutLong(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

std::vector<uint8_t> BigFileBytes(const std::vector<BigFilePiece>& pieces, uint32_t pieceCount,
                                  uint32_t version, uint32_t payload)
{
    constexpr uint32_t kHeaderSize = 15;
    std::vector<uint8_t> bytes = {'Q', 'B', 'F'};
    PutLong(bytes, version);
    PutLong(bytes, pieceCount);
    // The table starts right after the payload: at 15 + 64 = 79 with the default payload.
    PutLong(bytes, kHeaderSize + payload);
    for (uint32_t i = 0; i < payload; ++i)
        bytes.push_back(static_cast<uint8_t>(i));
    for (const BigFilePiece& piece : pieces) {
        const size_t length = piece.mName.size();
        // The length field has 16 bits, so a name must stay within 65535 bytes.
        bytes.push_back(static_cast<uint8_t>(length));
        bytes.push_back(static_cast<uint8_t>(length >> 8));
        bytes.insert(bytes.end(), piece.mName.begin(), piece.mName.end());
        PutLong(bytes, static_cast<uint32_t>(piece.mOffset));
        PutLong(bytes, static_cast<uint32_t>(piece.mSize));
    }
    return bytes;
}

} // namespace VHDemoRoot
