// The big file's table of contents from any bytes: it never reads outside the block, and every
// piece it keeps lies inside the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "QORBigFile.h"

using namespace QORAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that any read past it is caught.
    uint8_t* const block = new uint8_t[size];
    if (size != 0)
        std::memcpy(block, data, size);
    const SmartPtr<QORBigFile> big(new QORBigFile(block, size, true));
    for (const auto& [name, piece] : big->GetPieces()) {
        if (piece.mOffset < 0 || piece.mSize < 0 ||
            piece.mOffset + piece.mSize > static_cast<int64_t>(size))
            std::abort();
        if (big->FindPiece(name) != &piece)
            std::abort();
    }
    return 0;
}
