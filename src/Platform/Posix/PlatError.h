// Per-thread last-error numbers of the platform layer (Windows error numbers) and the mapping
// of POSIX error numbers onto them.
#pragma once

#include <cstdint>

// Last-error numbers stored by failing Plat* operations.
constexpr uint32_t kPlatErrorSuccess = 0;
constexpr uint32_t kPlatErrorFileNotFound = 2;
constexpr uint32_t kPlatErrorPathNotFound = 3;
constexpr uint32_t kPlatErrorTooManyOpenFiles = 4;
constexpr uint32_t kPlatErrorAccessDenied = 5;
constexpr uint32_t kPlatErrorInvalidHandle = 6;
constexpr uint32_t kPlatErrorNotEnoughMemory = 8;
constexpr uint32_t kPlatErrorNotSameDevice = 17;
constexpr uint32_t kPlatErrorNoMoreFiles = 18;
constexpr uint32_t kPlatErrorWriteProtect = 19;
constexpr uint32_t kPlatErrorNotSupported = 50;
constexpr uint32_t kPlatErrorFileExists = 80;
constexpr uint32_t kPlatErrorInvalidParameter = 87;
constexpr uint32_t kPlatErrorDiskFull = 112;
constexpr uint32_t kPlatErrorNegativeSeek = 131;
constexpr uint32_t kPlatErrorDirNotEmpty = 145;
constexpr uint32_t kPlatErrorBusy = 170;
constexpr uint32_t kPlatErrorAlreadyExists = 183;
constexpr uint32_t kPlatErrorNameTooLong = 206;
constexpr uint32_t kPlatErrorFileInvalid = 1006;
constexpr uint32_t kPlatErrorTimeout = 1460;
// A system error without a Windows number is reported as the system number with this bit set.
constexpr uint32_t kPlatErrorSystemFlag = 0x20000000;

// The calling thread's last-error number; failures set it, successes leave it alone.
uint32_t PlatGetLastError();

namespace PlatPosix {

void SetLastError(uint32_t number);
// Stores the number and returns 0, for "return PlatPosix::Fail(n);" in 0-on-failure operations.
int Fail(uint32_t number);
// Stores the mapping of the current errno and returns 0.
int FailErrno();
uint32_t ErrorFromErrno(int systemError);

} // namespace PlatPosix
