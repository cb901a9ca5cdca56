/*
 * Keeps the engine's shut-down callbacks in one process-wide vector used as a stack, and answers
 * questions about the operating system. Entries stay until UShutdown pops them, so a second call
 * finds the registry empty. The progress flag is a separate atomic, set before the first callback
 * runs, so callbacks already see it as true.
 */
#include "UShutdown.h"

#include <atomic>
#include <cstdlib>
#include <vector>

#include "PlatSystem.h"

namespace {

// Function-local so that registrations from static initialisers find it built.
std::vector<UShutdownFunction>& Registry()
{
    static std::vector<UShutdownFunction> sRegistry;
    return sRegistry;
}

std::atomic<bool> gShutdownInProgress{false};

} // namespace

ESResult URegisterShutdown(UShutdownFunction function)
{
    Registry().push_back(function);
    return keseOK;
}

void UShutdown(bool normalEnd, bool exitProcess)
{
    gShutdownInProgress.store(true);
    std::vector<UShutdownFunction>& registry = Registry();
    while (!registry.empty()) {
        const UShutdownFunction function = registry.back();
        // Removed before the call, so a function that calls UShutdown again does not run its own
        // entry twice.
        registry.pop_back();
        if (function != nullptr) {
            function(normalEnd);
        }
    }
    if (!exitProcess) {
        return;
    }
    PlatSystemShutdown();
    if (normalEnd) {
        std::exit(0);
    }
    std::abort();
}

bool UShutdownInProgress()
{
    return gShutdownInProgress.load();
}

std::uint16_t UGetOSLanguage()
{
    return PlatSystemLanguageId();
}

// For example, 0x80000A04 has major 4 and minor 10 and gives 2, 0x80000004 gives 1, and 10 without
// the top bit gives 3.
unsigned long UOSTypeFromVersion(std::uint32_t version)
{
    const unsigned major = version & 0xFF;
    const unsigned minor = (version >> 8) & 0xFF;
    if ((version & 0x80000000u) != 0) {
        if (major < 4) {
            return 4;
        }
        return (major == 4 && minor <= 9) ? 1 : 2;
    }
    return major < 5 ? 4 : 3;
}

unsigned long UGetOSType()
{
    return UOSTypeFromVersion(PlatSystemVersion());
}

std::vector<UShutdownFunction> UGetShutdownFunctions()
{
    return Registry();
}
