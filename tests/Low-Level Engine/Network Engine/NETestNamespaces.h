// Two network namespaces joined by a veth pair (10.201.0.1 and 10.201.0.2, one /24 with its
// broadcast address), made for one test and removed after it, so that broadcasts travel between
// them and never reach the machine's real interfaces. A thread enters one with Enter; the sockets
// it makes afterwards live there.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class NETestNamespaces
{
public:
    NETestNamespaces()
        : mA("vh" + std::to_string(getpid()) + "a"), mB("vh" + std::to_string(getpid()) + "b")
    {
        const std::string steps[] = {
            "ip netns add " + mA,
            "ip netns add " + mB,
            "ip link add " + mA + " netns " + mA + " type veth peer name " + mB + " netns " + mB,
            "ip -n " + mA + " addr add 10.201.0.1/24 broadcast 10.201.0.255 dev " + mA,
            "ip -n " + mB + " addr add 10.201.0.2/24 broadcast 10.201.0.255 dev " + mB,
            "ip -n " + mA + " link set " + mA + " up",
            "ip -n " + mB + " link set " + mB + " up",
            "ip -n " + mA + " link set lo up",
            "ip -n " + mB + " link set lo up",
        };
        for (const std::string& step : steps) {
            if (std::system((step + " >/dev/null 2>&1").c_str()) != 0) {
                mFailure = "cannot make the namespaces (" + step + ")";
                return;
            }
        }
    }
    ~NETestNamespaces()
    {
        std::system(("ip netns del " + mA + " >/dev/null 2>&1").c_str());
        std::system(("ip netns del " + mB + " >/dev/null 2>&1").c_str());
    }
    NETestNamespaces(const NETestNamespaces&) = delete;
    NETestNamespaces& operator=(const NETestNamespaces&) = delete;

    // Empty when both namespaces are ready.
    const std::string& Failure() const { return mFailure; }

    // Moves the calling thread into namespace A (first) or B.
    bool Enter(bool inFirst) const
    {
        const std::string path = "/run/netns/" + (inFirst ? mA : mB);
        const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            return false;
        }
        const bool entered = setns(descriptor, CLONE_NEWNET) == 0;
        close(descriptor);
        return entered;
    }

private:
    std::string mA;
    std::string mB;
    std::string mFailure;
};
