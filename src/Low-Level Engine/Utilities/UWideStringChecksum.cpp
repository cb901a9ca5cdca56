#include "UWideString.h"

#include "ESChecksum.h"
#include "UString.h"

void UWideString::GetChecksum(ESChecksum& checksum) const
{
    // Only the first `length` bytes take part, each as a signed byte weighted by its place + 2.
    const long length = mLength;
    long long sum = 0;
    for (long i = 0; i < length && i < mByteLength; ++i)
        sum += static_cast<long long>(static_cast<signed char>(mText[i])) * (i + 2);
    UString tag;
    sprintf(tag, "UWideString (%s)", mText);
    checksum.AddChecksum(tag, static_cast<unsigned long>(static_cast<long long>(length) * sum));
}
