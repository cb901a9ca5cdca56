// The check shared by the message fuzz targets: the receive path either refuses any bytes or builds
// a message that occupies no more than the bytes given, whose wire form builds the same message
// again. Aborts on a failed check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "NEMessage.h"

namespace VHFuzzMessages {

struct Exported
{
    unsigned char* mBytes = nullptr;
    unsigned long mSize = 0;
    ~Exported() { delete[] mBytes; }
};

inline void CheckReceived(const uint8_t* data, size_t size)
{
    // A copy of exactly the received length, so a read past it is caught.
    unsigned char* const block = new unsigned char[size == 0 ? 1 : size];
    if (size != 0)
        std::memcpy(block, data, size);
    NEMessageReference message(
        NEMessage::ConvertMemoryToMessage(block, static_cast<unsigned long>(size)));
    delete[] block;
    if (!message)
        return;
    if (message->ExportSize() > size)
        std::abort();

    Exported first;
    message->ExportMessage(&first.mBytes, first.mSize);
    if (first.mSize != message->ExportSize())
        std::abort();
    NEMessageReference again(NEMessage::ConvertMemoryToMessage(first.mBytes, first.mSize));
    if (!again || again->ExportSize() != first.mSize)
        std::abort();
    Exported second;
    again->ExportMessage(&second.mBytes, second.mSize);
    if (second.mSize != first.mSize || std::memcmp(first.mBytes, second.mBytes, first.mSize) != 0)
        std::abort();
}

} // namespace VHFuzzMessages
