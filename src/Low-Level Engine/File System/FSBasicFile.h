// The part of a file shared by disk and memory files: the three name parts, the access mode, a
// version number and the open flag.
#pragma once

#include "FSFile.h"
#include "UString.h"

class FSBasicFile : public FSFile
{
public:
    FSBasicFile();
    ~FSBasicFile() override;

    // Deletes the named file from disk: keseBusy while open, kesePathTooLong, keseFailed.
    ESResult Delete() override;

    void GetDirectory(UString& directory) const override;
    const UString& GetDirectory() const override;
    void GetFile(UString& file) const override;
    const UString& GetFile() const override;
    bool GetIsOpen() const override;
    void GetVolume(UString& volume) const override;
    const UString& GetVolume() const override;

    // Copy the given text verbatim, without checks.
    void SetDirectory(const UString& directory) override;
    void SetFile(const UString& file) override;
    void SetVolume(const UString& volume) override;

    unsigned long GetVersion() const { return mVersion; }
    void SetVersion(unsigned long version) { mVersion = version; }

    unsigned long GetAccessMode() const { return mAccessMode; }
    bool IsReadable() const { return (mAccessMode & 1) != 0; }
    bool IsWritable() const { return (mAccessMode & 6) != 0; }

    // volume + directory + file, and whether that fits the 260-character limit.
    UString GetFullPath() const;
    bool FullPathFits() const;
    // volume + directory, and whether that fits.
    UString GetDirectoryPath() const;
    bool DirectoryPathFits() const;

protected:
    UString mVolume;
    UString mDirectory;
    UString mFile;
    unsigned long mAccessMode;
    unsigned long mVersion;
    bool mIsOpen;
};

// The longest joined path the file layer accepts.
constexpr unsigned long kfsMaximumPath = 260;
