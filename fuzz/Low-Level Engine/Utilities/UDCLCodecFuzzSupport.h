// The engine's DCL codec over memory for the codec's fuzz targets: input handed over in pieces of
// a chosen size, output collected whole.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "UDCLCodec.h"

namespace VHFuzz {

struct CodecTransfer
{
    const uint8_t* mSource;
    size_t mSourceLength;
    size_t mTaken;
    unsigned int mPiece; // most bytes one read hands over; 0 for as many as asked
    std::vector<uint8_t> mOutput;
};

inline unsigned int CodecRead(char* buffer, unsigned int* size, void* record)
{
    CodecTransfer& transfer = *static_cast<CodecTransfer*>(record);
    size_t n = transfer.mSourceLength - transfer.mTaken;
    if (n > *size)
        n = *size;
    if (transfer.mPiece != 0 && n > transfer.mPiece)
        n = transfer.mPiece;
    if (n != 0)
        std::memcpy(buffer, transfer.mSource + transfer.mTaken, n);
    transfer.mTaken += n;
    return static_cast<unsigned int>(n);
}

inline void CodecWrite(char* buffer, unsigned int* size, void* record)
{
    CodecTransfer& transfer = *static_cast<CodecTransfer*>(record);
    const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(buffer);
    transfer.mOutput.insert(transfer.mOutput.end(), bytes, bytes + *size);
}

// Explodes a whole stream; the codec's result, with what it wrote in output.
inline unsigned int Explode(const uint8_t* data, size_t size, unsigned int piece,
                            std::vector<uint8_t>& output)
{
    std::vector<char> work(kUDCExplodeWorkSize, 0);
    CodecTransfer transfer{data, size, 0, piece, {}};
    const unsigned int result = explode(CodecRead, CodecWrite, work.data(), &transfer);
    output.swap(transfer.mOutput);
    return result;
}

} // namespace VHFuzz
