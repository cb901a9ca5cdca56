// The FTP download's readers of outside text: reply lines (their codes and the PASV port) and
// FTP locations with credentials. The first byte picks the reader. A code is -1 or three digits;
// a PASV port read is never 0; the credentials come only from before the host, so the host never
// holds an '@' once they were taken.
#include <cstdlib>
#include <string>

#include "FTPGetOp.h"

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
    if (size < 1 || size > 16384)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0) {
        const int32_t code = FTPGetOp::ReplyCode(text);
        Check(code == -1 || (code >= 0 && code <= 999));
        unsigned short port = 0;
        if (FTPGetOp::ParsePasvPort(text, port))
            Check(port != 0 && text.find('(') != std::string::npos);
        return 0;
    }
    const FTPGetOp withCredentials(text, true);
    Check(withCredentials.mHost.find('/') == std::string::npos);
    if (withCredentials.mUserName != "anonymous" || withCredentials.mPassword != "anonymous")
        Check(withCredentials.mHost.find('@') == std::string::npos);
    Check(withCredentials.mRemoteFile.find('/') == std::string::npos);
    const FTPGetOp plain(text, false);
    Check(plain.mUserName == "anonymous" && plain.mPassword == "anonymous");
    return 0;
}
