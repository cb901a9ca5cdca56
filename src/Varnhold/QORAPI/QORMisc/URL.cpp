#include "URL.h"

#include "PlatText.h"
#include "QORFile.h"

namespace QORAPI {

URL::URL(const std::string& text)
{
    const size_t marker = text.find("://");
    if (marker == std::string::npos) {
        mType = Type_File;
        mPath = text;
    } else {
        const std::string scheme = text.substr(0, marker);
        if (PlatStrICmp(scheme.c_str(), "HTTP") == 0)
            mType = Type_HTTP;
        else if (PlatStrICmp(scheme.c_str(), "FTP") == 0)
            mType = Type_FTP;
        else if (PlatStrICmp(scheme.c_str(), "FILE") == 0)
            mType = Type_File;
        else
            return;
        mAbsolute = true;
        const size_t hostStart = marker + 3;
        const size_t slash = text.find('/', hostStart);
        if (slash == std::string::npos) {
            mHost = text.substr(hostStart);
            mPath.assign(1, '/');
        } else {
            mHost = text.substr(hostStart, slash - hostStart);
            mPath = text.substr(slash);
        }
    }
    if (mType == Type_File)
        for (char& c : mPath)
            if (c == '\\')
                c = '/';
}

void URL::GetEntire(std::string& out) const
{
    out.clear();
    if (mType == Type_HTTP)
        out += "http://";
    else if (mType == Type_FTP)
        out += "ftp://";
    out += mHost;
    out += mPath;
}

void URL::CalcRelativeTo(const URL& base)
{
    if (mAbsolute)
        return;
    mAbsolute = base.mAbsolute;
    mType = base.mType;
    mHost = base.mHost;
    if (!mPath.empty() && mPath[0] == '#') {
        mPath = base.mPath + mPath;
        return;
    }
    if (!mPath.empty() && !base.mPath.empty() && mPath[0] != '/') {
        const size_t slash = base.mPath.rfind('/');
        const std::string folder =
            slash == std::string::npos ? base.mPath + "/" : base.mPath.substr(0, slash + 1);
        mPath = folder + mPath;
    }
}

std::string URL::GetPathAsLocalFilePath() const
{
    const QORFile file(mPath);
    return file.GetFilePath();
}

} // namespace QORAPI
