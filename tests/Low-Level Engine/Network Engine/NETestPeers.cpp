/*
 * Isolates the test process in its own network and runs peers as forked children. A child blocks
 * on a pipe until Release writes one byte, then its body's result becomes the exit code. Wait,
 * Kill and the destructor share mEnded, so that a child is reaped only once.
 */
#include "NETestPeers.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

bool NEEnterPrivateNetwork(std::string& reason)
{
    if (unshare(CLONE_NEWNET) != 0) {
        reason = std::string("no private network namespace: ") + std::strerror(errno);
        return false;
    }
    const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0) {
        reason = std::string("no socket in the namespace: ") + std::strerror(errno);
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(control, SIOCGIFFLAGS, &request) == 0;
    if (up) {
        // The flags were read first so that those already set survive the write.
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
        up = ioctl(control, SIOCSIFFLAGS, &request) == 0;
    }
    if (!up)
        reason = std::string("loopback not brought up: ") + std::strerror(errno);
    close(control);
    return up;
}

NETestPeer::NETestPeer(const std::function<int()>& body)
{
    int release[2];
    if (pipe2(release, O_CLOEXEC) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        // End of file reaches the reader only when no write end is open, so the child gives up its
        // own copy.
        close(release[1]);
        char go = 0;
        const ssize_t got = read(release[0], &go, 1);
        close(release[0]);
        // A read of 0 bytes, the pipe closed without Release, exits with 90 and skips body. _exit
        // avoids running the exit handlers inherited from the test process.
        _exit(got == 1 ? body() : 90);
    }
    close(release[0]);
    if (pid < 0) {
        close(release[1]);
        return;
    }
    mPid = pid;
    mReleaseWrite = release[1];
    mPidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

NETestPeer::~NETestPeer()
{
    if (mPid > 0 && !mEnded) {
        kill(mPid, SIGKILL);
        kill(mPid, SIGCONT);
        int status = 0;
        waitpid(mPid, &status, 0);
    }
    if (mReleaseWrite >= 0)
        close(mReleaseWrite);
    if (mPidFd >= 0)
        close(mPidFd);
}

void NETestPeer::Release()
{
    if (mReleaseWrite < 0)
        return;
    const char go = 1;
    const ssize_t written = write(mReleaseWrite, &go, 1);
    (void)written;
    close(mReleaseWrite);
    mReleaseWrite = -1;
}

void NETestPeer::Stop()
{
    if (mPid > 0)
        kill(mPid, SIGSTOP);
}

void NETestPeer::Continue()
{
    if (mPid > 0)
        kill(mPid, SIGCONT);
}

int NETestPeer::Wait(const int milliseconds)
{
    if (mPid <= 0)
        return -1;
    // The descriptor turns readable when the child ends. A timeout or poll error kills the child,
    // so the waitpid below returns and the signal death yields -1.
    if (!mEnded && mPidFd >= 0) {
        pollfd ready{mPidFd, POLLIN, 0};
        if (poll(&ready, 1, milliseconds) <= 0) {
            kill(mPid, SIGKILL);
            kill(mPid, SIGCONT);
        }
    }
    int status = 0;
    if (!mEnded) {
        if (waitpid(mPid, &status, 0) != mPid)
            return -1;
        // The status is kept for later calls: a body that returned 3 gives 3 on every Wait, with
        // no second waitpid on a pid already released.
        mEnded = true;
        mExitStatus = status;
    }
    status = mExitStatus;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void NETestPeer::Kill()
{
    if (mPid <= 0 || mEnded)
        return;
    kill(mPid, SIGKILL);
    kill(mPid, SIGCONT);
    int status = 0;
    if (waitpid(mPid, &status, 0) == mPid) {
        mEnded = true;
        mExitStatus = status;
    }
}
