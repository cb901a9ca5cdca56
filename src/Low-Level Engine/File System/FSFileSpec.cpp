/*
 * Names a file by volume, directory and file name, and creates, opens, reads, writes, compares and
 * lists files through the platform layer. An open object holds either a platform handle from Open
 * or a C stream from FOpen; the data, length and position methods need the handle and refuse a
 * stream. Typed reads and writes go through ReadValue and WriteValue to the raw byte versions. A
 * folder listing is separate state, started by GetFirstFile and continued by GetNextFile.
 * FSInitialize sets the startup folder that newly constructed objects begin with.
 */
#include "FSFileSpec.h"

#include <cstring>
#include <vector>

#include "ESVerify.h"
#include "PlatError.h"
#include "PlatFile.h"
#include "PlatText.h"

// The default constructor reads both, so FSInitialize has to run before objects that rely on the
// startup folder are built.
UString gStartupVolume;
UString gStartupDirectory;

namespace {

ESResult Failed()
{
    // Has to come before any other platform call that could replace the last error.
    ESRecordNativeError(PlatGetLastError());
    return keseFailed;
}

// Platform access bits of an engine access mode.
uint32_t PlatformAccess(unsigned long mode)
{
    switch (mode) {
    case kfsaRead: return kPlatFileAccessRead;
    case kfsaWrite:
    case kfsaAppend: return kPlatFileAccessWrite;
    // kfsaReadWrite lands here, and so does a mode without a case of its own.
    default: return kPlatFileAccessRead | kPlatFileAccessWrite;
    }
}

// Platform seek origin of an engine origin (0 start, 1 end, 2 current).
int PlatformOrigin(unsigned long origin)
{
    if (origin == kfsoStart)
        return kPlatSeekStart;
    if (origin == kfsoCurrent)
        return kPlatSeekCurrent;
    return kPlatSeekEnd;
}

bool IsDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// A file name must not hold : * ? " < > | and must not be blanks only (an empty name is).
bool IsValidFileName(const UString& file)
{
    bool onlyBlanks = true;
    for (long i = 0; i < file.GetLength(); ++i) {
        const char c = file[static_cast<int>(i)];
        if (std::strchr(":*?\"<>|", c) != nullptr)
            return false;
        if (c != ' ')
            onlyBlanks = false;
    }
    return !onlyBlanks;
}

} // namespace

FSFileSpec::FSFileSpec() : mStream(nullptr), mFileHandle(nullptr), mFindHandle(nullptr)
{
    mVolume = gStartupVolume;
    mDirectory = gStartupDirectory;
}

// Takes the name only. The handles stay null, because two objects holding the same handle would
// both close it.
FSFileSpec::FSFileSpec(const FSFileSpec& other) : FSFileSpec()
{
    mVolume = other.mVolume;
    mDirectory = other.mDirectory;
    mFile = other.mFile;
}

FSFileSpec::FSFileSpec(const UString& path) : FSFileSpec()
{
    const unsigned long length = static_cast<unsigned long>(path.GetLength());
    if (length < 3)
        return;
    if (path[static_cast<int>(length - 1)] == '\\') {
        mVolume = path.GetSubstring(0, 2);
        mDirectory = path.GetSubstring(2, length - 2);
        return;
    }
    const unsigned long slash = path.FindBackwards("\\", length);
    if (slash == length)
        return; // no backslash: the text names nothing
    mVolume = path.GetSubstring(0, 2);
    if (slash >= 2) {
        mDirectory = path.GetIndexedSubstring(2, slash);
        mFile = path.GetSubstring(slash + 1, length - slash - 1);
    } else {
        // A backslash among the first two characters: the volume keeps it, the directory is empty.
        mDirectory = "";
        mFile = path.GetSubstring(2, length - 2);
    }
}

FSFileSpec::~FSFileSpec()
{
    ResetToClosed();
}

FSFileSpec& FSFileSpec::operator=(const FSFileSpec& other)
{
    // Without this test an assignment to itself would close the object's own file.
    if (this == &other)
        return *this;
    ResetToClosed();
    mVolume = other.mVolume;
    mDirectory = other.mDirectory;
    mFile = other.mFile;
    return *this;
}

void FSFileSpec::EndListing()
{
    if (mFindHandle != nullptr)
        mFindHandle = PlatFindClose(mFindHandle);
}

// Closes whatever is held and returns to a closed object with access mode 1.
void FSFileSpec::ResetToClosed()
{
    // Close results are dropped here; a caller that must learn of a failed close has to call Close
    // first. The name parts stay as they are.
    if (mStream != nullptr)
        std::fclose(mStream);
    mStream = nullptr;
    if (mFileHandle != nullptr)
        PlatFileClose(mFileHandle);
    mFileHandle = nullptr;
    EndListing();
    mIsOpen = false;
    mAccessMode = kfsaRead;
}

// Makes the file on disk but does not open it. An existing file is reported as keseAlready, a
// missing folder as keseBadData.
ESResult FSFileSpec::Create()
{
    if (!IsValidFileName(mFile))
        return keseBadData;
    if (!FullPathFits())
        return kesePathTooLong;
    switch (PlatFileCreateNew(GetFullPath().GetText())) {
    case kPlatCreateNewCreated: return keseOK;
    case kPlatCreateNewExists: return keseAlready;
    case kPlatCreateNewPathNotFound: return keseBadData;
    default: return Failed();
    }
}

ESResult FSFileSpec::Close()
{
    // Closing a closed object succeeds, and a pending folder listing is not ended by Close.
    if (!mIsOpen)
        return keseOK;
    if (mStream != nullptr) {
        if (std::fclose(mStream) != 0) {
            mStream = nullptr; // a stream is gone after fclose, whatever it answered
            mIsOpen = false;
            return keseFailed;
        }
        mStream = nullptr;
    } else if (mFileHandle != nullptr) {
        if (PlatFileClose(mFileHandle) == 0)
            return Failed();
        mFileHandle = nullptr;
    }
    mIsOpen = false;
    return keseOK;
}

ESResult FSFileSpec::Copy(const UString& destination, bool failIfExists, bool keepReadOnly)
{
    const UString source = GetFullPath();
    if (PlatCopyFile(source.GetText(), destination.GetText(), failIfExists ? 1 : 0) == 0)
        return Failed();
    // Only the read-only bit is taken out of the source's attributes, the others are set on the
    // copy. A failure in this step does not fail the copy, which is already made.
    if (!keepReadOnly) {
        const uint32_t attributes = PlatPathGetAttributes(source.GetText());
        if (attributes != kPlatAttributesInvalid)
            PlatPathSetAttributes(destination.GetText(), attributes & ~kPlatAttributeReadOnly);
    }
    return keseOK;
}

// Ends whatever the object still holds, a listing included, before it opens the file. mIsOpen is
// set early, so each failure path below has to clear it again.
ESResult FSFileSpec::Open(unsigned long mode)
{
    if (mIsOpen || mFindHandle != nullptr)
        ResetToClosed();
    mIsOpen = true;
    mAccessMode = mode;
    if (!FullPathFits()) {
        mIsOpen = false;
        return kesePathTooLong;
    }
    mFileHandle = PlatFileOpen(GetFullPath().GetText(), PlatformAccess(mode));
    // Of the four modes only kfsaAppend (4) has this bit; 1, 2 and 3 do not. The move to the end
    // happens once, at opening.
    if (mFileHandle != nullptr && (mode & kfsaAppend) != 0 &&
        PlatFileSeek(mFileHandle, 0, kPlatSeekEnd) == kPlatFileError) {
        // The seek error is saved and put back because closing the handle may replace it, and
        // Failed below records the last error.
        const uint32_t error = PlatGetLastError();
        PlatFileClose(mFileHandle);
        PlatPosix::SetLastError(error);
        mFileHandle = nullptr;
    }
    if (mFileHandle == nullptr) {
        mIsOpen = false;
        return Failed();
    }
    return keseOK;
}

// The mode is a C stream mode such as "rb", not an engine access mode. While the stream is open,
// Read and Write of this class answer keseBadData, so the data has to go through the stream
// itself.
ESResult FSFileSpec::FOpen(const char* mode)
{
    if (mIsOpen || mFindHandle != nullptr)
        ResetToClosed();
    if (!FullPathFits())
        return kesePathTooLong;
    mStream = PlatFOpen(GetFullPath().GetText(), mode);
    if (mStream == nullptr)
        return Failed();
    mIsOpen = true;
    return keseOK;
}

// Makes one platform read, so fewer than n bytes can arrive with keseOK and the caller has to look
// at count. With 10 bytes left, a request for 16 gives count 10 and keseOK, and the next one
// keseEndOfFile. A request for 0 bytes cannot end in keseOK.
ESResult FSFileSpec::Read(unsigned char* destination, unsigned long n, unsigned long& count)
{
    count = 0;
    if (!mIsOpen)
        return keseNotOpen;
    if (mStream != nullptr || mFileHandle == nullptr)
        return keseBadData;
    if (!IsReadable())
        return keseNotReadable;
    const uint32_t ask = n > 0x7FFFFFFFul ? 0x7FFFFFFFu : static_cast<uint32_t>(n);
    uint32_t got = 0;
    const int ok = PlatFileRead(mFileHandle, destination, ask, &got);
    count = got;
    // Bytes that arrived count as success even when the platform reported an error with them.
    if (got > 0)
        return keseOK;
    if (ok != 0)
        return keseEndOfFile;
    return Failed();
}

ESResult FSFileSpec::Read(char* destination, unsigned long n, unsigned long& count)
{
    return Read(reinterpret_cast<unsigned char*>(destination), n, count);
}

ESResult FSFileSpec::Write(const unsigned char* source, unsigned long n, unsigned long& count)
{
    count = 0;
    if (!mIsOpen)
        return keseNotOpen;
    if (mStream != nullptr || mFileHandle == nullptr)
        return keseBadData;
    if (!IsWritable())
        return keseNotWritable;
    // Unlike Read, this goes on until all n bytes are out or a step fails. The platform takes a
    // 32-bit size, so 3221225472 bytes go as 2147483647 and then 1073741825. count is raised
    // before the test, so it is right on failure too.
    while (count < n) {
        const unsigned long left = n - count;
        const uint32_t ask = left > 0x7FFFFFFFul ? 0x7FFFFFFFu : static_cast<uint32_t>(left);
        uint32_t written = 0;
        const int ok = PlatFileWrite(mFileHandle, source + count, ask, &written);
        count += written;
        if (ok == 0 || written != ask)
            return Failed();
    }
    return keseOK;
}

ESResult FSFileSpec::Write(const char* source, unsigned long n, unsigned long& count)
{
    return Write(reinterpret_cast<const unsigned char*>(source), n, count);
}

namespace {

// A typed read: a short read of the value is bad data.
ESResult ReadValue(FSFile& file, void* value, unsigned long size)
{
    // With 2 of 4 bytes left the result is keseBadData; with none left Read itself answers
    // keseEndOfFile. A caller can so tell a cut value from the end of the file.
    unsigned long count = 0;
    const ESResult result = file.Read(static_cast<unsigned char*>(value), size, count);
    if (result == keseOK && count < size)
        return keseBadData;
    return result;
}

ESResult WriteValue(FSFile& file, const void* value, unsigned long size)
{
    unsigned long count = 0;
    // The count needs no test, because the raw Write returns keseOK only when all bytes went out.
    return file.Write(static_cast<const unsigned char*>(value), size, count);
}

} // namespace

ESResult FSFileSpec::Read(unsigned int& value)
{
    return ReadValue(*this, &value, sizeof value);
}
ESResult FSFileSpec::Read(int& value)
{
    return ReadValue(*this, &value, sizeof value);
}
ESResult FSFileSpec::Read(unsigned short& value)
{
    return ReadValue(*this, &value, sizeof value);
}
ESResult FSFileSpec::Read(short& value)
{
    return ReadValue(*this, &value, sizeof value);
}
ESResult FSFileSpec::Read(unsigned char& value)
{
    return ReadValue(*this, &value, sizeof value);
}
ESResult FSFileSpec::Read(signed char& value)
{
    return ReadValue(*this, &value, sizeof value);
}
ESResult FSFileSpec::Read(float& value)
{
    return ReadValue(*this, &value, sizeof value);
}
ESResult FSFileSpec::Read(double& value)
{
    return ReadValue(*this, &value, sizeof value);
}

ESResult FSFileSpec::Read(bool& value)
{
    // Read as a byte first, since a bool may not hold anything but 0 or 1. Any other byte counts
    // as true, and value is left alone when the read fails.
    unsigned char byte = 0;
    const ESResult result = ReadValue(*this, &byte, 1);
    if (result == keseOK)
        value = byte != 0;
    return result;
}

ESResult FSFileSpec::Write(const unsigned int& value)
{
    return WriteValue(*this, &value, sizeof value);
}
ESResult FSFileSpec::Write(const int& value)
{
    return WriteValue(*this, &value, sizeof value);
}
ESResult FSFileSpec::Write(const unsigned short& value)
{
    return WriteValue(*this, &value, sizeof value);
}
ESResult FSFileSpec::Write(const short& value)
{
    return WriteValue(*this, &value, sizeof value);
}
ESResult FSFileSpec::Write(const unsigned char& value)
{
    return WriteValue(*this, &value, sizeof value);
}
ESResult FSFileSpec::Write(const signed char& value)
{
    return WriteValue(*this, &value, sizeof value);
}
ESResult FSFileSpec::Write(const float& value)
{
    return WriteValue(*this, &value, sizeof value);
}
ESResult FSFileSpec::Write(const double& value)
{
    return WriteValue(*this, &value, sizeof value);
}

ESResult FSFileSpec::Write(const bool& value)
{
    const unsigned char byte = value ? 1 : 0;
    return WriteValue(*this, &byte, 1);
}

ESResult FSFileSpec::GetLength(unsigned long& length)
{
    if (!mIsOpen)
        return keseNotOpen;
    if (mStream != nullptr || mFileHandle == nullptr)
        return keseBadData;
    const uint32_t size = PlatFileGetSize(mFileHandle);
    if (size == kPlatFileError)
        return Failed();
    length = size;
    return keseOK;
}

ESResult FSFileSpec::GetPosition(unsigned long& position)
{
    if (!mIsOpen)
        return keseNotOpen;
    if (mStream != nullptr || mFileHandle == nullptr)
        return keseBadData;
    // A move by 0 from the current place changes nothing and returns the position.
    const uint32_t at = PlatFileSeek(mFileHandle, 0, kPlatSeekCurrent);
    if (at == kPlatFileError)
        return Failed();
    position = at;
    return keseOK;
}

ESResult FSFileSpec::SetLength(unsigned long length, bool)
{
    if (!mIsOpen)
        return keseNotOpen;
    if (mStream != nullptr || mFileHandle == nullptr)
        return keseBadData;
    if (!IsWritable())
        return keseNotWritable;
    // The file is cut or extended at its current position, so the seek has to come first.
    // Afterwards the position is the new end.
    if (PlatFileSeek(mFileHandle, static_cast<int32_t>(length), kPlatSeekStart) == kPlatFileError)
        return Failed();
    if (PlatFileTruncate(mFileHandle) == 0)
        return Failed();
    return keseOK;
}

ESResult FSFileSpec::SetPosition(long offset, unsigned long origin, bool allowBeyond)
{
    if (!mIsOpen)
        return keseNotOpen;
    if (mStream != nullptr || mFileHandle == nullptr)
        return keseBadData;
    const uint32_t size = PlatFileGetSize(mFileHandle);
    if (size == kPlatFileError)
        return Failed();
    const int platformOrigin = PlatformOrigin(origin);
    // Moving by 0 from the origin yields the origin's absolute position.
    const uint32_t base = PlatFileSeek(mFileHandle, 0, platformOrigin);
    if (base == kPlatFileError)
        return Failed();
    // Unsigned 32-bit arithmetic makes a negative offset come out right: base 100 and offset -20
    // give 80. A target before the start wraps to a huge number, base 10 and -20 give 4294967286,
    // and so fails the size test. A target equal to size is the end of the file and allowed.
    const uint32_t target = base + static_cast<uint32_t>(offset);
    if (target <= size || (allowBeyond && IsWritable())) {
        if (PlatFileSeek(mFileHandle, static_cast<int32_t>(offset), platformOrigin) ==
            kPlatFileError)
            return Failed();
        return keseOK;
    }
    return keseOutOfRange;
}

// Opens a second object under the same name, so this object's own handle and position are not
// touched. The result is keseOK even when the file cannot be opened; length is then 0, as for an
// empty file.
ESResult FSFileSpec::GetLengthFromClosedFile(unsigned long& length)
{
    length = 0;
    FSFileSpec probe(*this);
    if (probe.Open(kfsaRead) != keseOK)
        return keseOK;
    if (probe.GetLength(length) != keseOK)
        length = 0;
    probe.Close();
    return keseOK;
}

namespace {

// The last write time of a file, through its open handle or by opening a copy of its name.
bool WriteTimeOf(FSFileSpec& file, PlatFile* handle, uint64_t& time)
{
    if (handle != nullptr)
        return PlatFileGetWriteTime(handle, &time) != 0;
    PlatFile* const probe = PlatFileOpen(file.GetFullPath().GetText(), kPlatFileAccessRead);
    if (probe == nullptr)
        return false;
    const bool ok = PlatFileGetWriteTime(probe, &time) != 0;
    PlatFileClose(probe);
    return ok;
}

} // namespace

// Orders by last write time, oldest first. Equal times give false both ways, so such files count
// as equivalent in a sort.
bool FSFileSpec::operator<(FSFileSpec& other)
{
    uint64_t mine = 0;
    uint64_t theirs = 0;
    const bool mineKnown = WriteTimeOf(*this, mFileHandle, mine);
    const bool theirsKnown = WriteTimeOf(other, other.mFileHandle, theirs);
    if (mineKnown && theirsKnown)
        return mine < theirs;
    // Files that cannot be read sort first, among themselves by name, so that the order stays a
    // strict weak ordering that sorting can rely on.
    if (mineKnown != theirsKnown)
        return !mineKnown;
    return GetFullPath() < other.GetFullPath();
}

// Works on the read-only attribute of the file on disk, not on the open handle, and reports
// keseAlready when it is set. Unlock is the reverse.
ESResult FSFileSpec::Lock()
{
    if (!FullPathFits())
        return kesePathTooLong;
    const UString path = GetFullPath();
    const uint32_t attributes = PlatPathGetAttributes(path.GetText());
    if (attributes == kPlatAttributesInvalid)
        return Failed();
    if ((attributes & kPlatAttributeReadOnly) != 0)
        return keseAlready;
    if (PlatPathSetAttributes(path.GetText(), kPlatAttributeReadOnly) == 0)
        return Failed();
    return keseOK;
}

ESResult FSFileSpec::Unlock()
{
    if (!FullPathFits())
        return kesePathTooLong;
    const UString path = GetFullPath();
    const uint32_t attributes = PlatPathGetAttributes(path.GetText());
    if (attributes == kPlatAttributesInvalid)
        return Failed();
    if ((attributes & kPlatAttributeReadOnly) == 0)
        return keseAlready;
    if (PlatPathSetAttributes(path.GetText(), kPlatAttributeNormal) == 0)
        return Failed();
    return keseOK;
}

ESResult FSFileSpec::CreateDirectory()
{
    if (!DirectoryPathFits())
        return kesePathTooLong;
    switch (PlatCreateDirectory(GetDirectoryPath().GetText())) {
    case kPlatCreateDirectoryCreated: return keseOK;
    case kPlatCreateDirectoryExists: return keseAlready;
    default: return Failed();
    }
}

ESResult FSFileSpec::DeleteDirectory()
{
    if (!DirectoryPathFits())
        return kesePathTooLong;
    // The root of a volume is refused before the platform is asked.
    if (mDirectory == "\\")
        return keseBadData;
    if (PlatRemoveDirectory(GetDirectoryPath().GetText()) == 0)
        return Failed();
    return keseOK;
}

bool FSFileSpec::IsDirectory()
{
    // An object with a file name is not a folder, whatever the disk holds under that name.
    if (!mFile.IsEmpty() || !DirectoryPathFits())
        return false;
    const uint32_t attributes = PlatPathGetAttributes(GetDirectoryPath().GetText());
    return attributes != kPlatAttributesInvalid && (attributes & kPlatAttributeDirectory) != 0;
}

ESResult FSFileSpec::GetParentDirectory(FSFileSpec& out)
{
    const UString volume = mVolume;
    UString directory = mDirectory;
    const unsigned long length = static_cast<unsigned long>(directory.GetLength());
    if (!(directory == "\\") && length >= 2) {
        const unsigned long slash = directory.FindBackwards("\\", length - 1);
        if (slash < length)
            directory = directory.GetIndexedSubstring(0, slash);
    }
    out.ResetToClosed();
    out.mVolume = volume;
    out.mDirectory = directory;
    out.mFile = "";
    return keseOK;
}

void FSFileSpec::NameAfterEntry(const UString& volume, const UString& directory, const char* name,
                                unsigned long attributes)
{
    // This also ends a listing pending on the receiving object, so the object that runs a listing
    // must not be passed as its own output.
    ResetToClosed();
    mVolume = volume;
    if ((attributes & kPlatAttributeDirectory) != 0) {
        mDirectory = directory + name + "\\";
        mFile = "";
    } else {
        mDirectory = directory;
        mFile = name;
    }
}

ESResult FSFileSpec::GetFirstFile(FSFileSpec& out)
{
    return GetFirstFile(UString("*.*"), out);
}

ESResult FSFileSpec::GetFirstFile(const UString& pattern, FSFileSpec& out)
{
    if (!IsDirectory())
        return keseBadData;
    EndListing();
    const UString fullPattern = GetDirectoryPath() + pattern;
    const FSFileSpec listed(fullPattern);
    PlatFindData entry;
    mFindHandle = PlatFindFirst(fullPattern.GetText(), &entry);
    if (mFindHandle == nullptr)
        return keseNotFound;
    // Later entries are named in the same folder as the first, also when the pattern names a
    // sub-folder.
    mListingVolume = listed.mVolume;
    mListingDirectory = listed.mDirectory;
    // GetNextFile goes on past the dot entries, so a folder with nothing else in it ends in
    // keseNoMore, while a search without a first match gives keseNotFound.
    if (IsDotEntry(entry.name))
        return GetNextFile(out);
    out.NameAfterEntry(mListingVolume, mListingDirectory, entry.name, entry.attributes);
    return keseOK;
}

ESResult FSFileSpec::GetNextFile(FSFileSpec& out)
{
    // A pending listing was started on a folder (GetFirstFile checks it), and the name cannot
    // change while it is pending; resolving the folder again for every entry would read the
    // whole folder once per entry.
    if (mFindHandle == nullptr)
        return keseBadData;
    PlatFindData entry;
    for (;;) {
        const int result = PlatFindNext(mFindHandle, &entry);
        if (result == kPlatFindNoMore) {
            EndListing();
            return keseNoMore;
        }
        if (result != kPlatFindMore) {
            // The error is recorded before the listing is closed, because closing may replace it.
            // After either ending the handle is gone and a further call gives keseBadData.
            const ESResult failure = Failed();
            EndListing();
            return failure;
        }
        if (!IsDotEntry(entry.name))
            break;
    }
    out.NameAfterEntry(mListingVolume, mListingDirectory, entry.name, entry.attributes);
    return keseOK;
}

void FSGetVolumeAndDirectory(const UString& folder, FSFileSpec& location)
{
    const unsigned long length = static_cast<unsigned long>(folder.GetLength());
    // A drive takes two characters: C:\Data gives C: and \Data\. A network path takes everything
    // up to the next backslash: \\server\share gives \\server and \share\.
    unsigned long volumeEnd = length < 2 ? length : 2;
    if (folder[0] == '\\' && folder[1] == '\\')
        volumeEnd = folder.Find("\\", 2);
    UString directory = folder.GetSubstring(volumeEnd, length - volumeEnd);
    // The folder text normally ends without a backslash; a root (C:\) already has one.
    if (directory[static_cast<int>(directory.GetLength() - 1)] != '\\')
        directory = directory + "\\";
    location.SetVolume(folder.GetSubstring(0, volumeEnd));
    location.SetDirectory(directory);
}

namespace {

void CurrentDirectory(UString& folder)
{
    char buffer[kfsMaximumPath + 1];
    const size_t length = PlatGetCurrentDirectory(buffer, sizeof buffer);
    // A length of 0 is a failure and one of the buffer's size or more did not fit; both leave an
    // empty text.
    if (length == 0 || length >= sizeof buffer)
        buffer[0] = 0;
    folder = buffer;
}

UString UpperCase(const UString& text)
{
    // PlatMbsUpr changes the text in place, so it works on a copy; the extra byte is the closing
    // zero.
    std::vector<char> bytes(text.GetText(), text.GetText() + text.GetLength() + 1);
    PlatMbsUpr(bytes.data());
    return UString(bytes.data());
}

} // namespace

// Uses the given folder when it exists and the process's current directory otherwise. Both results
// are stored in upper case, and the call reports keseOK in either case.
ESResult FSInitialize(const UString& folder)
{
    FSFileSpec location;
    bool found = false;
    if (!folder.IsEmpty()) {
        FSGetVolumeAndDirectory(folder, location);
        found = location.IsDirectory();
    }
    if (!found) {
        UString current;
        CurrentDirectory(current);
        FSGetVolumeAndDirectory(current, location);
    }
    gStartupVolume = UpperCase(location.GetVolume());
    gStartupDirectory = UpperCase(location.GetDirectory());
    return keseOK;
}
