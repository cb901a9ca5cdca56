/*
 * Keeps one error number per thread and translates POSIX error numbers into the platform's own.
 * Failing operations store a number through the setters, and callers read it back afterwards on
 * the same thread.
 */
#include "PlatError.h"

#include <cerrno>

namespace {

// Thread-local, so a failure on one thread never replaces the number another thread is about to
// read.
thread_local uint32_t tLastError = 0;

} // namespace

uint32_t PlatGetLastError()
{
    return tLastError;
}

namespace PlatPosix {

void SetLastError(const uint32_t number)
{
    tLastError = number;
}

int Fail(const uint32_t number)
{
    tLastError = number;
    return 0;
}

int FailErrno()
{
    // Reads errno as it stands, so nothing that may change it can run between the failed system
    // call and this one.
    tLastError = ErrorFromErrno(errno);
    return 0;
}

uint32_t ErrorFromErrno(const int systemError)
{
    switch (systemError) {
    case 0: return kPlatErrorSuccess;
    case ENOENT: return kPlatErrorFileNotFound;
    case EPERM:
    case EACCES:
    case EISDIR: return kPlatErrorAccessDenied;
    case EBADF: return kPlatErrorInvalidHandle;
    case ENOMEM: return kPlatErrorNotEnoughMemory;
    case EBUSY: return kPlatErrorBusy;
    case EEXIST: return kPlatErrorAlreadyExists;
    case EXDEV: return kPlatErrorNotSameDevice;
    case ENOTDIR: return kPlatErrorPathNotFound;
    case EINVAL: return kPlatErrorInvalidParameter;
    case ENFILE:
    case EMFILE: return kPlatErrorTooManyOpenFiles;
    case ENOSPC: return kPlatErrorDiskFull;
    case EROFS: return kPlatErrorWriteProtect;
    case ENOTSUP:
#if defined(EOPNOTSUPP) && EOPNOTSUPP != ENOTSUP
    // Compiled only where the two numbers differ, because two equal case labels in one switch are
    // an error.
    case EOPNOTSUPP:
#endif
    case ENOSYS: return kPlatErrorNotSupported;
    case ETIMEDOUT: return kPlatErrorTimeout;
    case ENAMETOOLONG: return kPlatErrorNameTooLong;
    case ENOTEMPTY: return kPlatErrorDirNotEmpty;
    // The flag keeps raw system numbers apart from the mapped ones: EIO, which is 5 on Linux,
    // becomes 0x20000005 and not 5, access denied.
    default: return static_cast<uint32_t>(systemError) | kPlatErrorSystemFlag;
    }
}

} // namespace PlatPosix
