/*
 * Checks the translation of errno values to Windows error numbers, the helpers that store such a
 * number and return 0, and that each thread keeps its own last error.
 */
#include "PlatError.h"
#include "PlatThread.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct ErrnoCase
{
    int systemError;
    uint32_t lastError;
};

TEST(PlatError, MapsSystemErrorsToWindowsNumbers)
{
    // Several errno values may share one number, such as EPERM, EACCES and EISDIR with 5. The last
    // two rows expect the errno itself with bit 0x20000000 set; where EPIPE is 32, that is
    // 0x20000020.
    const ErrnoCase cases[] = {
        {0, 0},
        {ENOENT, 2},
        {EPERM, 5},
        {EACCES, 5},
        {EISDIR, 5},
        {EBADF, 6},
        {ENOMEM, 8},
        {EBUSY, 170},
        {EEXIST, 183},
        {EXDEV, 17},
        {ENOTDIR, 3},
        {EINVAL, 87},
        {ENFILE, 4},
        {EMFILE, 4},
        {ENOSPC, 112},
        {EROFS, 19},
        {ENOTSUP, 50},
        {ENOSYS, 50},
        {ETIMEDOUT, 1460},
        {ENAMETOOLONG, 206},
        {ENOTEMPTY, 145},
        {EPIPE, EPIPE | 0x20000000u},
        {ECONNRESET, ECONNRESET | 0x20000000u},
    };
    for (const ErrnoCase& c : cases)
        EXPECT_EQ(PlatPosix::ErrorFromErrno(c.systemError), c.lastError)
            << "errno " << c.systemError;
}

TEST(PlatError, FailStoresAndReturnsZero)
{
    EXPECT_EQ(PlatPosix::Fail(87), 0);
    EXPECT_EQ(PlatGetLastError(), 87u);
    // Set directly before the call, since FailErrno takes its code from errno and any library call
    // between could change it.
    errno = ENOENT;
    EXPECT_EQ(PlatPosix::FailErrno(), 0);
    EXPECT_EQ(PlatGetLastError(), 2u);
}

uint32_t FailInOtherThread(void*)
{
    PlatPosix::SetLastError(5);
    return PlatGetLastError();
}

TEST(PlatError, LastErrorIsPerThread)
{
    PlatPosix::SetLastError(131);
    PlatThread* const thread = PlatThreadCreate(FailInOtherThread, nullptr, 0, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The exit code carries the other thread's last error back, so the thread must have ended
    // before it is read.
    ASSERT_EQ(PlatThreadWait(thread, kPlatWaitForever), 0);
    uint32_t code = 0;
    ASSERT_EQ(PlatThreadGetExitCode(thread, &code), 1);
    EXPECT_EQ(code, 5u);
    EXPECT_EQ(PlatGetLastError(), 131u);
    PlatThreadClose(thread);
}

} // namespace
