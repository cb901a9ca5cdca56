// The date texts of HTTP headers and whole seconds since 1970-01-01 00:00:00 UTC.
#pragma once

#include <cstdint>
#include <string>

namespace QORAPI {

// Reads the three HTTP/1.1 forms (RFC 1123, RFC 850 and the C library's asctime form), every one
// as UTC; 0 when the text does not parse, which callers take as "no date".
int64_t ParseInternetDateTime(const char* text);
// The RFC 1123 form, for example "Sun, 06 Nov 1994 08:49:37 GMT".
std::string MakeInternetDateTime(int64_t time);

} // namespace QORAPI
