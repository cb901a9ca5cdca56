// Event select: a poll thread watches every armed registered socket for readability and sets its
// event once, until a receive call arms it again (the way Windows sockets report read events).

#include "PlatSocketPoll.h"

#include "PlatEvent.h"
#include "PlatSocket.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Registration
{
    PlatEvent* mEvent;
    uint32_t mMask; // kept as given; every registration is watched for reading
    bool mArmed;
};

// The poll thread runs to the end of the process, past the destruction of its statics: what it
// touches is made once and never destroyed.
std::mutex sPollLock;
std::map<int, Registration>& sRegistrations = *new std::map<int, Registration>;
int sWakePipe[2] = {-1, -1};
bool sPollStarted = false;
// The descriptors of the poll call in progress, and a count of the poll calls that have returned.
// A descriptor in a poll call stays open in the kernel until the call returns, whatever close does
// meanwhile: its port stays taken. Forget waits for that return (see there).
std::vector<int>& sPolled = *new std::vector<int>;
bool sPolling = false;
uint64_t sPollsReturned = 0;
std::condition_variable& sPollReturned = *new std::condition_variable;

bool SetDescriptorFlags(int descriptor)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0 &&
           ::fcntl(descriptor, F_SETFD, FD_CLOEXEC) == 0;
}

// Called with sPollLock held; the pipe is non-blocking, so a full pipe never blocks.
void Wake()
{
    if (sPollStarted) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(sWakePipe[1], &byte, 1);
    }
}

void PollMain()
{
    std::vector<pollfd> watched;
    for (;;) {
        watched.clear();
        {
            const std::lock_guard<std::mutex> guard(sPollLock);
            watched.push_back({sWakePipe[0], POLLIN, 0});
            sPolled.clear();
            for (const auto& [descriptor, registration] : sRegistrations) {
                if (registration.mArmed) {
                    watched.push_back({descriptor, POLLIN, 0});
                    sPolled.push_back(descriptor);
                }
            }
            sPolling = true;
        }
        const int polled = ::poll(watched.data(), watched.size(), -1);
        {
            const std::lock_guard<std::mutex> guard(sPollLock);
            sPolling = false;
            ++sPollsReturned;
        }
        sPollReturned.notify_all();
        if (polled < 0) {
            continue;
        }
        if ((watched[0].revents & POLLIN) != 0) {
            char drain[64];
            while (::read(sWakePipe[0], drain, sizeof(drain)) > 0) {
            }
        }
        const std::lock_guard<std::mutex> guard(sPollLock);
        for (size_t index = 1; index < watched.size(); ++index) {
            // A descriptor closed behind the platform's back reads as invalid: it is disarmed too
            // (its event set, the next receive fails), or every poll would return at once for it.
            if ((watched[index].revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)) == 0) {
                continue;
            }
            const auto found = sRegistrations.find(watched[index].fd);
            if (found != sRegistrations.end() && found->second.mArmed) {
                found->second.mArmed = false;
                PlatEventSet(found->second.mEvent);
            }
        }
    }
}

// Called with sPollLock held: makes the wake pipe and the poll thread on first use.
bool StartPolling()
{
    if (sPollStarted) {
        return true;
    }
    int pipeEnds[2] = {-1, -1};
    if (::pipe(pipeEnds) != 0) {
        return false;
    }
    if (!SetDescriptorFlags(pipeEnds[0]) || !SetDescriptorFlags(pipeEnds[1])) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return false;
    }
    sWakePipe[0] = pipeEnds[0];
    sWakePipe[1] = pipeEnds[1];
    try {
        std::thread(PollMain).detach();
    } catch (...) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        sWakePipe[0] = sWakePipe[1] = -1;
        return false;
    }
    sPollStarted = true;
    return true;
}

} // namespace

namespace PlatSocketPoll {

bool Select(int descriptor, PlatEvent* event, uint32_t mask)
{
    const std::lock_guard<std::mutex> guard(sPollLock);
    if (event == nullptr || mask == 0) {
        sRegistrations.erase(descriptor);
        Wake();
        return true;
    }
    if (!StartPolling()) {
        PlatSocketError::Set(kPlatWSAENOBUFS);
        return false;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) != 0) {
        PlatSocketError::SetFromErrno(errno);
        return false;
    }
    sRegistrations[descriptor] = Registration{event, mask, true};
    Wake();
    return true;
}

void Rearm(int descriptor)
{
    const std::lock_guard<std::mutex> guard(sPollLock);
    const auto found = sRegistrations.find(descriptor);
    if (found != sRegistrations.end() && !found->second.mArmed) {
        found->second.mArmed = true;
        Wake();
    }
}

void Forget(int descriptor)
{
    std::unique_lock<std::mutex> guard(sPollLock);
    if (sRegistrations.erase(descriptor) != 0) {
        Wake();
    }
    // A poll call that holds the descriptor is woken and waited for: a close right after would
    // otherwise leave the socket (and the port it is bound to) open until the next wake, and a
    // session hosted again at once could not bind its port.
    if (sPolling && std::find(sPolled.begin(), sPolled.end(), descriptor) != sPolled.end()) {
        Wake();
        const uint64_t returned = sPollsReturned;
        sPollReturned.wait(guard, [returned] { return sPollsReturned != returned; });
    }
}

bool IsRegistered(int descriptor)
{
    const std::lock_guard<std::mutex> guard(sPollLock);
    return sRegistrations.count(descriptor) != 0;
}

bool IsArmed(int descriptor)
{
    const std::lock_guard<std::mutex> guard(sPollLock);
    const auto found = sRegistrations.find(descriptor);
    return found != sRegistrations.end() && found->second.mArmed;
}

} // namespace PlatSocketPoll
