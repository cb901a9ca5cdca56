/*
 * Carries out file and folder operations with POSIX calls while reporting Windows-style results.
 * Paths coming in are resolved to native form before any system call, and folders handed out are
 * converted back to game form. On failure the error number is stored for the calling thread and
 * the function returns its own failure value. Open files and mappings are small heap objects that
 * own a descriptor or a mapped range until they are closed or unmapped. Since cleanup calls can
 * change errno, it is saved or translated before they run.
 */
#include "PlatFile.h"

#include "PlatError.h"
#include "PlatFileAttributes.h"
#include "PlatPath.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Owns the descriptor: PlatFileClose both closes it and frees this object.
struct PlatFile
{
    int descriptor;
};

// Holds both values that munmap needs, so unmapping does not depend on the file handle.
struct PlatFileMapping
{
    void* address;
    uint64_t length;
};

namespace {

constexpr size_t kCopyChunk = 65536;
// The distance from 1601 to 1970 in units of 100 nanoseconds, added to turn Unix times into the
// form PlatFileGetWriteTime returns.
constexpr uint64_t kUnixEpochIn100ns = 116444736000000000ull;

// Atomic, so that threads creating temporary files at the same time start from different numbers.
std::atomic<uint32_t> sTempCounter{0};

// Follows links, and a failed stat counts as not a folder. It may overwrite errno, so callers that
// need errno must save it first.
bool IsFolder(const std::string& path)
{
    struct stat status
    {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The error of a failed system call on a resolved path: a missing entry in a missing folder is
// "path not found", everything else maps the system's error.
int FailPath(const std::string& path)
{
    // Saved first because the stat inside IsFolder can replace it.
    const int systemError = errno;
    if (systemError == ENOENT) {
        const size_t slash = path.rfind('/');
        // For a missing /a/b/c.txt the result is 3 if /a/b is not a folder and 2 if it is. An
        // entry directly under the root skips the test, as its parent is the root itself.
        if (slash != std::string::npos && slash != 0 && !IsFolder(path.substr(0, slash)))
            return PlatPosix::Fail(kPlatErrorPathNotFound);
    }
    return PlatPosix::Fail(PlatPosix::ErrorFromErrno(systemError));
}

bool IsHiddenName(const char* const name)
{
    // The entries "." and ".." begin with a dot but are not hidden.
    return name[0] == '.' && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

// The result points into the given string and is valid only while that string lives unchanged. A
// path ending in a slash gives an empty name.
const char* LastComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1;
}

// Performs one successful read, repeated only when a signal interrupts it. It may bring fewer
// bytes than asked, and got is 0 at the end of the file, so callers loop.
bool ReadAll(const int descriptor, char* const buffer, const size_t size, ssize_t& got)
{
    do {
        got = read(descriptor, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got >= 0;
}

// Keeps writing until all bytes are out, as write may accept only part: 10 bytes may go as 6 and
// then 4. The count in written is added to, not reset, so the caller starts it at 0 and can see
// how much went out before a failure.
bool WriteAll(const int descriptor, const char* bytes, size_t count, uint64_t* const written)
{
    while (count > 0) {
        const ssize_t put = write(descriptor, bytes, count);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += put;
        count -= static_cast<size_t>(put);
        if (written != nullptr)
            *written += static_cast<uint64_t>(put);
    }
    return true;
}

void SetTimesAndMode(const int descriptor, const struct stat& source)
{
#ifdef __APPLE__
    const timespec times[2] = {source.st_atimespec, source.st_mtimespec};
#else
    const timespec times[2] = {source.st_atim, source.st_mtim};
#endif
    futimens(descriptor, times);
    // Sets the mode explicitly, because the mode given to open is reduced by the umask and has no
    // effect on a file that already existed.
    fchmod(descriptor, source.st_mode & 0777);
}

size_t CopyOrNeeded(const std::string& text, char* const buffer, const size_t bufferSize)
{
    // The extra byte is the terminating zero. A text of 3 characters needs a buffer of 4 and then
    // returns 3; with a buffer of 3 nothing is written and 4 is returned.
    if (buffer == nullptr || bufferSize < text.size() + 1)
        return text.size() + 1;
    memcpy(buffer, text.c_str(), text.size() + 1);
    return text.size();
}

} // namespace

namespace PlatPosix {

// Read-only follows the owner's write bit alone. A file named .cfg with mode 0444 gives 0x20, 0x01
// and 0x02 together, which is 0x23; a folder with mode 0755 and a plain name gives 0x10.
uint32_t AttributesOf(const struct stat& status, const char* const name)
{
    uint32_t attributes = S_ISDIR(status.st_mode) ? kPlatAttributeDirectory : kPlatAttributeArchive;
    if ((status.st_mode & S_IWUSR) == 0)
        attributes |= kPlatAttributeReadOnly;
    if (IsHiddenName(name))
        attributes |= kPlatAttributeHidden;
    return attributes;
}

} // namespace PlatPosix

uint32_t PlatPathGetAttributes(const char* const path)
{
    std::string native;
    if (!PlatPosix::ResolvePath(path, native))
        return kPlatAttributesInvalid;
    struct stat status
    {};
    if (stat(native.c_str(), &status) != 0) {
        // Called just to store the error; its 0 would be a wrong return value here.
        FailPath(native);
        return kPlatAttributesInvalid;
    }
    return PlatPosix::AttributesOf(status, LastComponent(native));
}

int PlatPathSetAttributes(const char* const path, const uint32_t attributes)
{
    std::string native;
    if (!PlatPosix::ResolvePath(path, native))
        return 0;
    struct stat status
    {};
    if (stat(native.c_str(), &status) != 0)
        return FailPath(native);
    // Starts from the present mode so that the other bits survive: setting read-only turns 0664
    // into 0444, and clearing it turns 0444 into 0644.
    mode_t mode = status.st_mode & 07777;
    if ((attributes & kPlatAttributeReadOnly) != 0)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (chmod(native.c_str(), mode) != 0)
        return PlatPosix::FailErrno();
    return 1;
}

int PlatDeleteFile(const char* const path)
{
    std::string native;
    if (!PlatPosix::ResolvePath(path, native))
        return 0;
    struct stat status
    {};
    // Looks at a link itself and not at its target, matching unlink, which removes the link.
    if (lstat(native.c_str(), &status) != 0)
        return FailPath(native);
    // POSIX bases deletion on the folder's permissions, not the file's, so unlink alone could
    // remove a read-only file. This test refuses it, as Windows does.
    if (S_ISDIR(status.st_mode) || (status.st_mode & S_IWUSR) == 0)
        return PlatPosix::Fail(kPlatErrorAccessDenied);
    if (unlink(native.c_str()) != 0)
        return PlatPosix::FailErrno();
    return 1;
}

// Works in a fixed order: open both files, make sure they differ, empty the destination, copy the
// data, then set times and mode. A failure after the destination has been emptied leaves it there
// incomplete.
int PlatCopyFile(const char* const source, const char* const destination, const int failIfExists)
{
    std::string from;
    std::string to;
    if (!PlatPosix::ResolvePath(source, from) || !PlatPosix::ResolvePath(destination, to))
        return 0;
    const int input = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0)
        return FailPath(from);
    struct stat status
    {};
    if (fstat(input, &status) != 0) {
        // Taken before close, which can change errno.
        const int systemError = errno;
        close(input);
        return PlatPosix::Fail(PlatPosix::ErrorFromErrno(systemError));
    }
    if (S_ISDIR(status.st_mode)) {
        close(input);
        return PlatPosix::Fail(kPlatErrorAccessDenied);
    }
    // The destination is opened without truncating it, so that a destination that is the source
    // itself (another spelling, a link) is refused before anything is lost.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
    // The source's permission bits matter only if this call creates the file.
    const int output = open(to.c_str(), flags, status.st_mode & 0777);
    if (output < 0) {
        const int systemError = errno;
        close(input);
        // Put back because close may have changed it and FailPath reads errno.
        errno = systemError;
        if (failIfExists && systemError == EEXIST)
            return PlatPosix::Fail(kPlatErrorFileExists);
        return FailPath(to);
    }
    struct stat target
    {};
    // Device and inode number together identify a file, whatever path led to it. This must stay
    // ahead of the truncation, which would otherwise empty the source.
    if (fstat(output, &target) == 0 && target.st_dev == status.st_dev &&
        target.st_ino == status.st_ino) {
        close(output);
        close(input);
        return PlatPosix::Fail(kPlatErrorAccessDenied);
    }
    if (ftruncate(output, 0) != 0) {
        const int systemError = errno;
        close(output);
        close(input);
        return PlatPosix::Fail(PlatPosix::ErrorFromErrno(systemError));
    }

    char* const chunk = new (std::nothrow) char[kCopyChunk];
    if (chunk == nullptr) {
        close(output);
        close(input);
        return PlatPosix::Fail(kPlatErrorNotEnoughMemory);
    }
    bool copied = true;
    for (;;) {
        ssize_t got = 0;
        if (!ReadAll(input, chunk, kCopyChunk, got) ||
            (got > 0 && !WriteAll(output, chunk, static_cast<size_t>(got), nullptr))) {
            // Stored at once, before the buffer is freed and the files are closed.
            PlatPosix::FailErrno();
            copied = false;
            break;
        }
        // Zero bytes mean the end of the source, so an empty file is copied without a single
        // write.
        if (got == 0)
            break;
    }
    delete[] chunk;
    if (!copied) {
        close(output);
        close(input);
        return 0;
    }
    // Comes after the last write, since each write would set the modification time to the present
    // again.
    SetTimesAndMode(output, status);
    close(input);
    // Some file systems report a failed write only on closing, so the copy counts as done only if
    // this succeeds.
    if (close(output) != 0)
        return PlatPosix::FailErrno();
    return 1;
}

int PlatCreateDirectory(const char* const path)
{
    std::string native;
    if (!PlatPosix::ResolvePath(path, native))
        return kPlatCreateDirectoryFailed;
    if (mkdir(native.c_str(), 0777) == 0)
        return kPlatCreateDirectoryCreated;
    // An existing entry of either kind, file or folder, leads here.
    if (errno == EEXIST) {
        PlatPosix::SetLastError(kPlatErrorAlreadyExists);
        return kPlatCreateDirectoryExists;
    }
    FailPath(native);
    return kPlatCreateDirectoryFailed;
}

int PlatRemoveDirectory(const char* const path)
{
    std::string native;
    if (!PlatPosix::ResolvePath(path, native))
        return 0;
    if (rmdir(native.c_str()) == 0)
        return 1;
    // POSIX lets a system report a folder that is not empty with either number.
    if (errno == ENOTEMPTY || errno == EEXIST)
        return PlatPosix::Fail(kPlatErrorDirNotEmpty);
    return FailPath(native);
}

size_t PlatGetCurrentDirectory(char* const buffer, const size_t bufferSize)
{
    char folder[4096];
    // The 0 from FailErrno becomes the failure result, which cannot be mistaken for a length.
    if (getcwd(folder, sizeof folder) == nullptr)
        return PlatPosix::FailErrno();
    std::string game;
    if (!PlatPosix::GameForm(folder, game))
        return 0;
    return CopyOrNeeded(game, buffer, bufferSize);
}

size_t PlatGetTempDirectory(char* const buffer, const size_t bufferSize)
{
    const char* const variable = getenv("TMPDIR");
    // An empty variable is treated like an unset one.
    std::string folder = variable != nullptr && variable[0] != 0 ? variable : "/tmp";
    // Drops trailing slashes but keeps a lone "/", which is the root.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // Resolves links in the folder. If that fails, for example because the folder does not exist,
    // the unresolved path is used. The string comes from malloc and is released with free.
    if (char* const real = realpath(folder.c_str(), nullptr)) {
        folder = real;
        free(real);
    }
    std::string game;
    if (!PlatPosix::GameForm(folder.c_str(), game))
        return 0;
    // Adds the closing separator only if it is not there yet, so a root does not end in two.
    if (game.back() != '\\')
        game += '\\';
    return CopyOrNeeded(game, buffer, bufferSize);
}

// Tries numbered names until one can be created, and leaves that file in place, empty and closed.
// The name is passed out in the form built here from the folder argument, not as the native path.
int PlatCreateTempFile(const char* const folder, const char* const prefix, char* const buffer)
{
    std::string base = folder != nullptr ? folder : "";
    // An empty or null folder gets no separator, so the name stays relative instead of pointing at
    // a root.
    if (!base.empty() && base.back() != '\\' && base.back() != '/')
        base += '\\';
    const std::string start = std::string(prefix != nullptr ? prefix : "").substr(0, 3);
    const uint32_t old = sTempCounter.fetch_add(1);
    // The process id spreads the starting points of different processes. With counter 0 and
    // process id 1 the sum is 7920, so the first name ends in 1EF0.TMP.
    uint16_t number = static_cast<uint16_t>(old + static_cast<uint32_t>(getpid()) * 7919u + 1u);
    for (uint32_t attempt = 0; attempt < 65536; ++attempt, ++number) {
        // The 16-bit number wraps from 65535 to 0, which is skipped; the 65536 rounds therefore
        // try each of the other 65535 values once.
        if (number == 0)
            continue;
        char tail[16];
        snprintf(tail, sizeof tail, "%04X.TMP", number);
        const std::string name = base + start + tail;
        // The limit includes the terminating zero, so a name of exactly kPlatMaxPath characters is
        // already too long.
        if (name.size() >= kPlatMaxPath)
            return PlatPosix::Fail(kPlatErrorNameTooLong);
        std::string native;
        if (!PlatPosix::ResolvePath(name.c_str(), native))
            return 0;
        // O_EXCL makes the test and the creation one step, so two processes cannot both get the
        // same name.
        const int descriptor = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            close(descriptor);
            if (buffer != nullptr)
                memcpy(buffer, name.c_str(), name.size() + 1);
            return 1;
        }
        // Only a taken name is worth another number; any other error would most likely repeat.
        if (errno != EEXIST)
            return FailPath(native);
    }
    return PlatPosix::Fail(kPlatErrorFileExists);
}

PlatFile* PlatFileOpen(const char* const path, const uint32_t access)
{
    std::string native;
    if (!PlatPosix::ResolvePath(path, native))
        return nullptr;
    // Without the write bit the file is opened for reading, even if access is 0.
    int flags = O_RDONLY;
    if ((access & kPlatFileAccessWrite) != 0)
        flags = (access & kPlatFileAccessRead) != 0 ? O_RDWR : O_WRONLY;
    const int descriptor = open(native.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0) {
        FailPath(native);
        return nullptr;
    }
    struct stat status
    {};
    // POSIX allows a folder to be opened for reading, so it has to be refused here.
    if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        close(descriptor);
        PlatPosix::SetLastError(kPlatErrorAccessDenied);
        return nullptr;
    }
    PlatFile* const file = new (std::nothrow) PlatFile{descriptor};
    if (file == nullptr) {
        // No object exists to own the descriptor, so it must be closed here or it would leak.
        close(descriptor);
        PlatPosix::SetLastError(kPlatErrorNotEnoughMemory);
    }
    return file;
}

int PlatFileCreateNew(const char* const path)
{
    std::string native;
    // A path that cannot be resolved counts as not found, with the error number ResolvePath left
    // behind.
    if (!PlatPosix::ResolvePath(path, native))
        return kPlatCreateNewPathNotFound;
    const int descriptor = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
        close(descriptor);
        return kPlatCreateNewCreated;
    }
    switch (errno) {
    case EEXIST: PlatPosix::SetLastError(kPlatErrorFileExists); return kPlatCreateNewExists;
    // These three all mean that the path leads nowhere usable. The mapping is done here because
    // ErrorFromErrno would give ENOENT and ENAMETOOLONG other numbers.
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        PlatPosix::SetLastError(kPlatErrorPathNotFound);
        return kPlatCreateNewPathNotFound;
    default: PlatPosix::FailErrno(); return kPlatCreateNewFailed;
    }
}

// The object is freed even when close reports an error, so the handle must not be used again
// whatever the result.
int PlatFileClose(PlatFile* const file)
{
    if (file == nullptr)
        return PlatPosix::Fail(kPlatErrorInvalidHandle);
    const int result = close(file->descriptor);
    const int systemError = errno;
    delete file;
    if (result != 0)
        return PlatPosix::Fail(PlatPosix::ErrorFromErrno(systemError));
    return 1;
}

// Reads until count bytes have arrived or the file ends. Asking for 10000 bytes of a 4096-byte
// file returns 1 with 4096 in bytesRead, so the end shows as a short count and not as a failure.
int PlatFileRead(PlatFile* const file, void* const buffer, const uint32_t count,
                 uint32_t* const bytesRead)
{
    if (bytesRead != nullptr)
        *bytesRead = 0;
    if (file == nullptr)
        return PlatPosix::Fail(kPlatErrorInvalidHandle);
    char* const bytes = static_cast<char*>(buffer);
    uint32_t total = 0;
    while (total < count) {
        ssize_t got = 0;
        if (!ReadAll(file->descriptor, bytes + total, count - total, got)) {
            // Bytes read before the error are still reported, as they are already in the buffer.
            if (bytesRead != nullptr)
                *bytesRead = total;
            return PlatPosix::FailErrno();
        }
        if (got == 0)
            break;
        total += static_cast<uint32_t>(got);
    }
    if (bytesRead != nullptr)
        *bytesRead = total;
    return 1;
}

int PlatFileWrite(PlatFile* const file, const void* const bytes, const uint32_t count,
                  uint32_t* const bytesWritten)
{
    if (bytesWritten != nullptr)
        *bytesWritten = 0;
    if (file == nullptr)
        return PlatPosix::Fail(kPlatErrorInvalidHandle);
    uint64_t written = 0;
    const bool complete =
        WriteAll(file->descriptor, static_cast<const char*>(bytes), count, &written);
    // Set on failure too, so the caller learns how much was written.
    if (bytesWritten != nullptr)
        *bytesWritten = static_cast<uint32_t>(written);
    if (!complete)
        return PlatPosix::FailErrno();
    return 1;
}

uint32_t PlatFileGetSize(PlatFile* const file)
{
    if (file == nullptr) {
        PlatPosix::SetLastError(kPlatErrorInvalidHandle);
        return kPlatFileError;
    }
    struct stat status
    {};
    if (fstat(file->descriptor, &status) != 0) {
        PlatPosix::FailErrno();
        return kPlatFileError;
    }
    return static_cast<uint32_t>(static_cast<uint64_t>(status.st_size));
}

// Returns the new position from the start of the file. In a 100-byte file, an offset of -10 from
// the end gives 90. Moving past the end is allowed and does not change the size.
uint32_t PlatFileSeek(PlatFile* const file, const int32_t offset, const int origin)
{
    if (file == nullptr) {
        PlatPosix::SetLastError(kPlatErrorInvalidHandle);
        return kPlatFileError;
    }
    const int whence = origin == kPlatSeekStart     ? SEEK_SET
                       : origin == kPlatSeekCurrent ? SEEK_CUR
                                                    : SEEK_END;
    const off_t position = lseek(file->descriptor, static_cast<off_t>(offset), whence);
    if (position < 0) {
        // The whence value is always one of three valid ones, so EINVAL here points to a resulting
        // position that is out of range, such as -10 from the start.
        PlatPosix::SetLastError(errno == EINVAL ? kPlatErrorNegativeSeek
                                                : PlatPosix::ErrorFromErrno(errno));
        return kPlatFileError;
    }
    return static_cast<uint32_t>(static_cast<uint64_t>(position));
}

// Makes the current position the new end of the file and leaves the position where it is. If the
// position lies beyond the end, the file grows and the gap reads as zeros.
int PlatFileTruncate(PlatFile* const file)
{
    if (file == nullptr)
        return PlatPosix::Fail(kPlatErrorInvalidHandle);
    const off_t position = lseek(file->descriptor, 0, SEEK_CUR);
    if (position < 0 || ftruncate(file->descriptor, position) != 0)
        return PlatPosix::FailErrno();
    return 1;
}

int PlatFileGetWriteTime(PlatFile* const file, uint64_t* const time)
{
    if (file == nullptr)
        return PlatPosix::Fail(kPlatErrorInvalidHandle);
    struct stat status
    {};
    if (fstat(file->descriptor, &status) != 0)
        return PlatPosix::FailErrno();
#ifdef __APPLE__
    const timespec& modified = status.st_mtimespec;
#else
    const timespec& modified = status.st_mtim;
#endif
    // Nanoseconds are divided by 100, rounding down. A time of 1.5 seconds after 1970 gives
    // 15000000 plus the offset, 116444736015000000.
    if (time != nullptr)
        *time = static_cast<uint64_t>(modified.tv_sec) * 10000000ull +
                static_cast<uint64_t>(modified.tv_nsec) / 100ull + kUnixEpochIn100ns;
    return 1;
}

int PlatPathSetWriteTime(const char* const path, const int64_t seconds)
{
    std::string native;
    if (!PlatPosix::ResolvePath(path, native))
        return 0;
    // Entry 0 is the access time and entry 1 the modification time. The zero initialisation
    // matters, as it clears the nanosecond fields.
    timespec times[2] = {};
    times[0].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_sec = static_cast<time_t>(seconds);
    if (utimensat(AT_FDCWD, native.c_str(), times, 0) != 0)
        return FailPath(native);
    return 1;
}

PlatFileMapping* PlatFileMap(PlatFile* const file, const void** const address)
{
    if (file == nullptr) {
        PlatPosix::SetLastError(kPlatErrorInvalidHandle);
        return nullptr;
    }
    struct stat status
    {};
    if (fstat(file->descriptor, &status) != 0) {
        PlatPosix::FailErrno();
        return nullptr;
    }
    // mmap rejects a length of 0, so an empty file gets its own error number first.
    if (status.st_size == 0) {
        PlatPosix::SetLastError(kPlatErrorFileInvalid);
        return nullptr;
    }
    const size_t length = static_cast<size_t>(status.st_size);
    void* const bytes = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, file->descriptor, 0);
    if (bytes == MAP_FAILED) {
        PlatPosix::FailErrno();
        return nullptr;
    }
    PlatFileMapping* const mapping = new (std::nothrow) PlatFileMapping{bytes, length};
    if (mapping == nullptr) {
        // Without the object nobody could unmap the range later. The address is passed out only
        // after this point, so a failed call leaves it untouched.
        munmap(bytes, length);
        PlatPosix::SetLastError(kPlatErrorNotEnoughMemory);
        return nullptr;
    }
    if (address != nullptr)
        *address = bytes;
    return mapping;
}

// The address argument is ignored because the mapping object holds its own. A null mapping does
// nothing.
void PlatFileUnmap(PlatFileMapping* const mapping, const void*)
{
    if (mapping == nullptr)
        return;
    munmap(mapping->address, static_cast<size_t>(mapping->length));
    delete mapping;
}

int PlatReplaceFile(const char* const source, const char* const destination)
{
    std::string from;
    std::string to;
    if (!PlatPosix::ResolvePath(source, from) || !PlatPosix::ResolvePath(destination, to))
        return 0;
    // rename works only within one file system; across two it fails with EXDEV, which is stored as
    // 17, and nothing is copied instead.
    if (rename(from.c_str(), to.c_str()) != 0)
        return PlatPosix::FailErrno();
    return 1;
}
