// A small parsed web or file address: scheme kind, host (as written, port included) and path
// (query and fragment included, nothing decoded). The browser splits typed and linked addresses
// with it, resolves links against their page and turns file addresses into local paths.
#pragma once

#include <cstdint>
#include <string>

namespace QORAPI {

class URL
{
public:
    enum Type : int32_t
    {
        Type_Other = 0,
        Type_File = 1,
        Type_HTTP = 2,
        Type_FTP = 3,
    };

    URL() = default;
    explicit URL(const std::string& text);

    // The scheme in lower case (none for files and unknown schemes), then host and path.
    void GetEntire(std::string& out) const;
    // A relative reference becomes an address on the base's host; an absolute one is kept.
    void CalcRelativeTo(const URL& base);
    // The path as a file path of the platform's file calls.
    std::string GetPathAsLocalFilePath() const;

    int32_t mType = Type_Other;
    std::string mHost;
    std::string mPath;
    bool mAbsolute = false;
};

} // namespace QORAPI
