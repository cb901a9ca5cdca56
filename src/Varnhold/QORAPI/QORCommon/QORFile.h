// One file path of the online-service library, in the game's Windows form with backslashes: its
// folder, name, title and extension, its full normalised path against the current folder, and its
// attributes through the platform. Each derived value is computed on first use and kept. Queries
// report failure by value and never throw.
#pragma once

#include <cstdint>
#include <string>

namespace QORAPI {

class QORFile
{
public:
    static constexpr char PATH_SEP = '\\';

    QORFile() = default;
    explicit QORFile(const std::string& path) { SetFilePath(path); }

    // Stores the path with every "/" turned into "\" and forgets every derived value.
    void SetFilePath(const std::string& path);
    void Reset();

    const std::string& GetFilePath() const { return mPath; }
    const std::string& GetFileDirectory();
    const std::string& GetFileName();
    const std::string& GetFileTitle();
    const std::string& GetFileExtension();
    const std::string& GetFullPath();

    uint64_t GetSize();
    // Seconds since 1 January 1970; 0 when unknown.
    uint64_t GetModifyTime();
    bool Exists();
    bool IsDir();
    bool IsReadOnly();

    bool SetReadOnly(bool readOnly);
    bool Delete(bool force);
    bool CreateAsDirectory(bool unused = false);
    // The other's path relative to this file's folder when it lies below it; else unchanged.
    std::string GetRelativePath(QORFile& other);

    // Removes "." and resolves ".." components; false for an empty path.
    bool NormalizePath();

    static QORFile GetWorkingDirectory();
    static bool SetWorkingDirectory(const QORFile& folder);

private:
    void CalcFileDirectory();
    void CalcFileExtension();
    void CalcFileInfo();
    void CalcFullPath();

    std::string mPath;
    std::string mDirectory;
    std::string mName;
    std::string mTitle;
    std::string mExtension;
    std::string mFullPath;
    uint64_t mSize = 0;
    uint64_t mModifyTime = 0;
    bool mExists = false;
    bool mReadOnly = false;
    bool mIsDir = false;
    bool mDirectoryComputed = false;
    bool mNameComputed = false;
    bool mExtensionComputed = false;
    bool mInfoComputed = false;
    bool mFullPathComputed = false;
};

} // namespace QORAPI
