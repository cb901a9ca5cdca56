#include "QORFile.h"

#include <vector>

#include "PlatFile.h"
#include "PlatPath.h"
#include "PlatText.h"

namespace QORAPI {
namespace {

constexpr uint32_t kAttributeReadOnly = 0x01;
constexpr uint32_t kAttributeFolder = 0x10;
constexpr uint32_t kAttributeNormal = 0x80;
constexpr uint32_t kAttributesInvalid = 0xFFFFFFFFu;
constexpr uint64_t kWindowsEpochTo1970 = 116444736000000000ull;

} // namespace

void QORFile::SetFilePath(const std::string& path)
{
    Reset();
    mPath = path;
    for (char& c : mPath)
        if (c == '/')
            c = PATH_SEP;
}

void QORFile::Reset()
{
    *this = QORFile();
}

void QORFile::CalcFileDirectory()
{
    const size_t separator = mPath.rfind(PATH_SEP);
    if (separator != std::string::npos) {
        mDirectory = mPath.substr(0, separator);
        mName = mPath.substr(separator + 1);
    } else {
        mDirectory.clear();
        mName = mPath;
    }
    mDirectoryComputed = true;
    mNameComputed = true;
}

void QORFile::CalcFileExtension()
{
    if (!mNameComputed)
        CalcFileDirectory();
    const size_t dot = mName.rfind('.');
    if (dot != std::string::npos) {
        mTitle = mName.substr(0, dot);
        mExtension = mName.substr(dot + 1);
    } else {
        mTitle = mName;
        mExtension.clear();
    }
    mExtensionComputed = true;
}

const std::string& QORFile::GetFileDirectory()
{
    if (!mDirectoryComputed)
        CalcFileDirectory();
    return mDirectory;
}

const std::string& QORFile::GetFileName()
{
    if (!mNameComputed)
        CalcFileDirectory();
    return mName;
}

const std::string& QORFile::GetFileTitle()
{
    if (!mExtensionComputed)
        CalcFileExtension();
    return mTitle;
}

const std::string& QORFile::GetFileExtension()
{
    if (!mExtensionComputed)
        CalcFileExtension();
    return mExtension;
}

void QORFile::CalcFileInfo()
{
    mInfoComputed = true;
    mSize = 0;
    const uint32_t attributes = PlatPathGetAttributes(mPath.c_str());
    if (attributes == kAttributesInvalid) {
        mModifyTime = 0;
        mExists = mReadOnly = mIsDir = false;
        return;
    }
    mExists = true;
    mReadOnly = (attributes & kAttributeReadOnly) != 0;
    mIsDir = (attributes & kAttributeFolder) != 0;
    mModifyTime = 0;
    if (mIsDir)
        return;
    PlatFile* const file = PlatFileOpen(mPath.c_str(), 1);
    if (file == nullptr)
        return;
    const uint32_t size = PlatFileGetSize(file);
    if (size != 0xFFFFFFFFu)
        mSize = size;
    uint64_t time = 0;
    if (PlatFileGetWriteTime(file, &time) != 0 && time > kWindowsEpochTo1970 - 1)
        mModifyTime = (time - kWindowsEpochTo1970) / 10000000ull;
    PlatFileClose(file);
}

uint64_t QORFile::GetSize()
{
    if (!mInfoComputed)
        CalcFileInfo();
    return mSize;
}

uint64_t QORFile::GetModifyTime()
{
    if (!mInfoComputed)
        CalcFileInfo();
    return mModifyTime;
}

bool QORFile::Exists()
{
    if (!mInfoComputed)
        CalcFileInfo();
    return mExists;
}

bool QORFile::IsDir()
{
    if (!mInfoComputed)
        CalcFileInfo();
    return mIsDir;
}

bool QORFile::IsReadOnly()
{
    if (!mInfoComputed)
        CalcFileInfo();
    return mReadOnly;
}

bool QORFile::SetReadOnly(bool readOnly)
{
    const uint32_t attributes = PlatPathGetAttributes(mPath.c_str());
    if (attributes == kAttributesInvalid)
        return false;
    uint32_t changed = attributes & ~kAttributeReadOnly;
    if (readOnly)
        changed |= kAttributeReadOnly;
    if (changed == 0)
        changed = kAttributeNormal;
    mInfoComputed = false;
    return PlatPathSetAttributes(mPath.c_str(), changed) != 0;
}

bool QORFile::Delete(bool force)
{
    if (force && IsReadOnly())
        SetReadOnly(false);
    mInfoComputed = false;
    return PlatDeleteFile(mPath.c_str()) != 0;
}

bool QORFile::CreateAsDirectory(bool)
{
    if (Exists())
        return IsDir();
    mInfoComputed = false;
    return PlatCreateDirectory(mPath.c_str()) == 0;
}

std::string QORFile::GetRelativePath(QORFile& other)
{
    const std::string& directory = GetFileDirectory();
    const std::string& path = other.GetFilePath();
    if (directory.size() < path.size() &&
        PlatStrNICmp(directory.c_str(), path.c_str(), directory.size()) == 0 &&
        path[directory.size()] == PATH_SEP)
        return path.substr(directory.size() + 1);
    return path;
}

bool QORFile::NormalizePath()
{
    if (mPath.empty())
        return false;
    std::string work = mPath;
    const bool added = work[0] != PATH_SEP;
    if (added)
        work.insert(work.begin(), PATH_SEP);
    std::vector<size_t> separators;
    size_t i = 0;
    while (i < work.size()) {
        if (work[i] != PATH_SEP) {
            ++i;
            continue;
        }
        const auto endsComponent = [&](size_t at) {
            return at >= work.size() || work[at] == PATH_SEP;
        };
        if (i + 1 < work.size() && work[i + 1] == '.' && endsComponent(i + 2)) {
            work.erase(i, 2);
            continue;
        }
        if (i + 2 < work.size() && work[i + 1] == '.' && work[i + 2] == '.' &&
            endsComponent(i + 3)) {
            if (separators.empty()) {
                ++i;
                continue;
            }
            const size_t back = separators.back();
            separators.pop_back();
            work.erase(back, i + 3 - back);
            i = back;
            continue;
        }
        separators.push_back(i);
        ++i;
    }
    if (added && !work.empty() && work[0] == PATH_SEP)
        work.erase(0, 1);
    mPath = work;
    mDirectory.clear();
    mDirectoryComputed = false;
    mNameComputed = false;
    mExtensionComputed = false;
    return true;
}

void QORFile::CalcFullPath()
{
    mFullPathComputed = true;
    mFullPath.clear();
    const bool hasDrive = mPath.size() >= 2 && mPath[1] == ':';
    std::string full;
    if ((hasDrive && mPath.size() >= 3 && mPath[2] == PATH_SEP) ||
        (mPath.size() >= 2 && mPath[0] == PATH_SEP && mPath[1] == PATH_SEP)) {
        full = mPath;
    } else {
        char buffer[260];
        const size_t length = PlatGetCurrentDirectory(buffer, sizeof(buffer));
        if (length == 0 || length >= sizeof(buffer))
            return;
        std::string current(buffer, length);
        if (current.back() != PATH_SEP)
            current += PATH_SEP;
        const std::string drive =
            current.size() >= 2 && current[1] == ':' ? current.substr(0, 2) : std::string();
        if (!mPath.empty() && mPath[0] == PATH_SEP) {
            full = drive + mPath;
        } else if (hasDrive) {
            if (PlatStrNICmp(mPath.c_str(), drive.c_str(), 2) != 0 || drive.empty())
                full = mPath.substr(0, 2) + PATH_SEP + mPath.substr(2);
            else
                full = current + mPath.substr(2);
        } else {
            full = current + mPath;
        }
    }
    QORFile normalized(full);
    normalized.NormalizePath();
    mFullPath = normalized.GetFilePath();
}

const std::string& QORFile::GetFullPath()
{
    if (!mFullPathComputed)
        CalcFullPath();
    return mFullPath;
}

QORFile QORFile::GetWorkingDirectory()
{
    char buffer[260];
    const size_t length = PlatGetCurrentDirectory(buffer, sizeof(buffer));
    if (length == 0 || length >= sizeof(buffer))
        return QORFile();
    return QORFile(std::string(buffer, length));
}

bool QORFile::SetWorkingDirectory(const QORFile&)
{
    return false;
}

} // namespace QORAPI
