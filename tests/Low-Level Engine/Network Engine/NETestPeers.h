// Peers in processes of their own for the lock-step tests: a private network namespace with its
// loopback up, and forked peer processes that the test starts, stops, lets go on and waits for.
// Peers are forked while the test process has no threads yet, so each child starts the engine
// afresh; a pipe tells them when the host is there.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Moves the test process into a network namespace of its own and brings its loopback up, so that
// the fixed game ports of several tests never meet. False with the reason when it cannot.
bool NEEnterPrivateNetwork(std::string& reason);

class NETestPeer
{
public:
    // Forks; the child waits for Release and then runs body, whose answer is its exit code.
    explicit NETestPeer(const std::function<int()>& body);
    ~NETestPeer();
    NETestPeer(const NETestPeer&) = delete;
    NETestPeer& operator=(const NETestPeer&) = delete;

    bool IsStarted() const { return mPid > 0; }
    // Lets the child run its body.
    void Release();
    // SIGSTOP and SIGCONT.
    void Stop();
    void Continue();
    // Waits for the child's end: its exit code, or -1 when it did not end within the time (then
    // it is killed) or ended by a signal.
    int Wait(int milliseconds);
    // Kills the child at once (SIGKILL), as a crash or a pulled plug would end it, and reaps it.
    void Kill();

private:
    int mPid = -1;
    int mPidFd = -1;
    int mReleaseWrite = -1;
    bool mEnded = false;
    int mExitStatus = 0;
};
