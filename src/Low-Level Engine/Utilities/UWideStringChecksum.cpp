// The string's part of a game-state checksum, kept beside the checksum it feeds.
#include "UWideString.h"

#include <cstdint>

#include "ESChecksum.h"

void UWideString::GetChecksum(ESChecksum& checksum) const
{
    const long length = GetLength();
    const char* const text = GetText();
    std::int64_t sum = 0;
    for (long i = 0; i < length; ++i) {
        sum += static_cast<std::int64_t>(static_cast<signed char>(text[i])) * (i + 2);
    }
    UString tag;
    sprintf(tag, "UWideString (%s)", text);
    checksum.AddChecksum(tag, static_cast<unsigned long>(static_cast<std::int64_t>(length) * sum));
}
