// HTTP date parsing on any text: it ends with a value or 0, never a crash, and a value of the
// years 1970 to 9999 formats to a 29-character RFC 1123 text that parses back to itself.
#include <cstdlib>
#include <string>

#include "HTTPDate.h"

using namespace QORAPI;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr int64_t kYear10000 = 253402300800;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1024)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int64_t time = ParseInternetDateTime(text.c_str());
    if (time > 0 && time < kYear10000) {
        const std::string formatted = MakeInternetDateTime(time);
        Check(formatted.size() == 29);
        Check(ParseInternetDateTime(formatted.c_str()) == time);
    }
    return 0;
}
