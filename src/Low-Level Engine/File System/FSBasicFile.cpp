#include "FSBasicFile.h"

#include "ESVerify.h"
#include "PlatError.h"
#include "PlatFile.h"

FSBasicFile::FSBasicFile()
    : mVolume(256ul), mDirectory(256ul), mFile(256ul), mAccessMode(kfsaRead), mVersion(0),
      mIsOpen(false)
{}

FSBasicFile::~FSBasicFile() = default;

ESResult FSBasicFile::Delete()
{
    if (mIsOpen)
        return keseBusy;
    if (!FullPathFits())
        return kesePathTooLong;
    if (PlatDeleteFile(GetFullPath().GetText()) == 0) {
        ESRecordNativeError(PlatGetLastError());
        return keseFailed;
    }
    return keseOK;
}

void FSBasicFile::GetDirectory(UString& directory) const
{
    directory = mDirectory;
}
const UString& FSBasicFile::GetDirectory() const
{
    return mDirectory;
}
void FSBasicFile::GetFile(UString& file) const
{
    file = mFile;
}
const UString& FSBasicFile::GetFile() const
{
    return mFile;
}
bool FSBasicFile::GetIsOpen() const
{
    return mIsOpen;
}
void FSBasicFile::GetVolume(UString& volume) const
{
    volume = mVolume;
}
const UString& FSBasicFile::GetVolume() const
{
    return mVolume;
}

void FSBasicFile::SetDirectory(const UString& directory)
{
    mDirectory = directory;
}
void FSBasicFile::SetFile(const UString& file)
{
    mFile = file;
}
void FSBasicFile::SetVolume(const UString& volume)
{
    mVolume = volume;
}

UString FSBasicFile::GetFullPath() const
{
    return mVolume + mDirectory + mFile;
}

bool FSBasicFile::FullPathFits() const
{
    return static_cast<unsigned long>(mVolume.GetLength() + mDirectory.GetLength() +
                                      mFile.GetLength()) <= kfsMaximumPath;
}

UString FSBasicFile::GetDirectoryPath() const
{
    return mVolume + mDirectory;
}

bool FSBasicFile::DirectoryPathFits() const
{
    return static_cast<unsigned long>(mVolume.GetLength() + mDirectory.GetLength()) <=
           kfsMaximumPath;
}
