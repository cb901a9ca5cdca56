// The post-game report target file from any bytes: a text that reads gives a host word of 1 to
// 255 bytes without blanks and a port from 1 to 65535, both found in the text; the reports made
// for that target keep their exact lengths.
#include <cstdlib>
#include <cstring>
#include <string>

#include "VHPGSReports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the file's length, so a read past it is caught.
    char* const text = new char[size == 0 ? 1 : size];
    if (size != 0)
        std::memcpy(text, data, size);
    VHPGSReportTarget target;
    const bool read = VHParsePGSReportTarget(text, size, target);
    if (read) {
        if (target.mHost.empty() || target.mHost.size() > kVHPGSReportHostMax ||
            target.mPort == 0 || target.mHost.find_first_of(" \t\r\n") != std::string::npos)
            std::abort();
        if (std::string(text, size).find(target.mHost) == std::string::npos)
            std::abort();
        VHPGSPlayerReport player;
        player.mName = UWideString(target.mHost.c_str());
        if (player.ExportMessage().size() != player.ExportSize())
            std::abort();
    }
    delete[] text;
    return 0;
}
