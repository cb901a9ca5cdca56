// URL parsing on any text: the kind is one of the four, a text with no recognised scheme keeps no
// host, an absolute address rebuilds to a text that parses to the same host and path, and
// resolving against a page never loses the page's host.
#include <cstdlib>
#include <string>

#include "URL.h"

using namespace QORAPI;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    URL url(text);
    Check(url.mType >= URL::Type_Other && url.mType <= URL::Type_FTP);
    if (url.mType == URL::Type_Other)
        Check(url.mHost.empty() && url.mPath.empty() && !url.mAbsolute);
    std::string entire;
    url.GetEntire(entire);
    if (url.mAbsolute && url.mType != URL::Type_File && url.mHost.find('/') == std::string::npos) {
        const URL again(entire);
        Check(again.mHost == url.mHost && again.mPath == url.mPath && again.mType == url.mType);
    }
    const URL base("http://base.invalid:8080/folder/page.html");
    const bool wasAbsolute = url.mAbsolute;
    const std::string host = url.mHost;
    url.CalcRelativeTo(base);
    Check(url.mHost == (wasAbsolute ? host : base.mHost));
    url.GetPathAsLocalFilePath();
    return 0;
}
