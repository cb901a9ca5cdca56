// Process-level services: language, system version, relaunch, waiting for the previous instance
// and the single-instance lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Version answered by PlatSystemVersion (major 10 in the low byte).
constexpr uint32_t kPlatSystemVersion = 0x0A00000A;
// Environment variable naming the instance that asked for a restart.
constexpr const char* kPlatPreviousProcessVariable = "PLAT_PREVIOUS_PROCESS";

// The user's language as a Windows language identifier (from LC_ALL, LC_MESSAGES, LANG); 1033
// by default.
uint16_t PlatSystemLanguageId();
uint32_t PlatSystemVersion();
void PlatSystemShutdown();
// Starts a new instance with the same arguments: 1, or 0.
int PlatSystemStartAgain();
// Waits until the instance named by PLAT_PREVIOUS_PROCESS has ended, or the timeout passed.
void PlatSystemWaitForPrevious(uint32_t timeoutMilliseconds);
// 1 when this process may run, 0 when another process holds the lock of that name.
int PlatSystemSingleInstance(const char* instanceName);

namespace PlatPosix {

// The command that starts the program again: from an application bundle (a path holding
// ".app/Contents/MacOS/") "/usr/bin/open -n --env <entry> <bundle> --args <arguments>", to be
// waited for (viaOpen true); otherwise the executable with the arguments, with the entry added to
// the environment.
void RelaunchCommand(const std::string& executable, const std::vector<std::string>& arguments,
                     const std::string& environmentEntry, std::vector<std::string>& command,
                     bool& viaOpen);
// This process's arguments after the program name.
bool ProcessArguments(std::vector<std::string>& arguments);

} // namespace PlatPosix
