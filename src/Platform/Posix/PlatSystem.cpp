/*
 * Starts the program again, lets the new instance wait for the old one, and answers questions
 * about language and version. PlatSystemStartAgain collects the executable path and arguments, has
 * RelaunchCommand build the command, and passes its own process id on in an environment variable.
 * The new process reads that variable in PlatSystemWaitForPrevious. That wait belongs before
 * PlatSystemSingleInstance, because the old process holds the instance lock until it ends.
 */
#include "PlatSystem.h"

#include "PlatPath.h"
#include "PlatTime.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __APPLE__
#include <crt_externs.h>
#endif

// POSIX leaves this declaration to the program; PlatSystemStartAgain copies its entries for the
// new process.
extern char** environ;

namespace {

struct LanguagePrefix
{
    // Compared with the start of the locale value, so "de" also covers "de_AT.UTF-8".
    const char* prefix;
    uint16_t identifier;
};

// Tried in this order: longer regional prefixes before their language.
const LanguagePrefix kLanguages[] = {
    {"zh_TW", 1028}, {"zh_HK", 3076}, {"zh", 2052}, {"de", 1031},    {"en_GB", 2057},
    {"en", 1033},    {"es", 3082},    {"fr", 1036}, {"it", 1040},    {"ja", 1041},
    {"ko", 1042},    {"nl", 1043},    {"pl", 1045}, {"pt_BR", 1046}, {"pt", 2070},
    {"ru", 1049},    {"sv", 1053},    {"cs", 1029}, {"hu", 1038},
};
constexpr uint16_t kDefaultLanguage = 1033;
constexpr uint32_t kWaitStep = 50;
constexpr size_t kLockPathRoom = 1024;

// The pointers lead into the strings themselves, so the vector must stay alive and unchanged until
// the spawn call is over. The closing null is the end mark that argv and envp need.
std::vector<char*> PointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

namespace PlatPosix {

// For "/Games/Foo.app/Contents/MacOS/Foo" the mark is found at ".app", and keeping four characters
// more gives the bundle "/Games/Foo.app". The search runs from the end, so the innermost of nested
// bundles is chosen.
void RelaunchCommand(const std::string& executable, const std::vector<std::string>& arguments,
                     const std::string& environmentEntry, std::vector<std::string>& command,
                     bool& viaOpen)
{
    command.clear();
    static const std::string kBundleMark = ".app/Contents/MacOS/";
    const size_t mark = executable.rfind(kBundleMark);
    viaOpen = mark != std::string::npos;
    if (viaOpen) {
        command = {"/usr/bin/open", "-n", "--env", environmentEntry, executable.substr(0, mark + 4),
                   "--args"};
    } else {
        command = {executable};
    }
    command.insert(command.end(), arguments.begin(), arguments.end());
}

bool ProcessArguments(std::vector<std::string>& arguments)
{
    arguments.clear();
#ifdef __APPLE__
    const int count = *_NSGetArgc();
    char** const values = *_NSGetArgv();
    for (int i = 1; i < count; ++i)
        arguments.emplace_back(values[i]);
    return true;
#else
    FILE* const file = fopen("/proc/self/cmdline", "rb");
    if (file == nullptr)
        return false;
    std::string all;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        all.append(buffer, got);
    fclose(file);
    size_t start = 0;
    bool first = true;
    // Arguments are separated by NUL bytes. "game", NUL, "-w", NUL, NUL gives "-w" and one empty
    // argument: the program name is skipped and empty arguments are kept.
    while (start < all.size()) {
        const size_t end = all.find('\0', start);
        const std::string argument =
            all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!first)
            arguments.push_back(argument);
        first = false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
#endif
}

} // namespace PlatPosix

// The first variable that is not empty decides alone: with LC_ALL "C" and LANG "de_DE" the answer
// is 1033, not German. "zh_CN" matches neither regional Chinese prefix and falls to "zh", 2052.
uint16_t PlatSystemLanguageId()
{
    const char* value = nullptr;
    for (const char* const name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* const candidate = getenv(name);
        if (candidate != nullptr && candidate[0] != 0) {
            value = candidate;
            break;
        }
    }
    if (value == nullptr || strlen(value) < 2)
        return kDefaultLanguage;
    for (const LanguagePrefix& language : kLanguages) {
        if (strncmp(value, language.prefix, strlen(language.prefix)) == 0)
            return language.identifier;
    }
    return kDefaultLanguage;
}

uint32_t PlatSystemVersion()
{
    return kPlatSystemVersion;
}

void PlatSystemShutdown() {}

int PlatSystemStartAgain()
{
    std::string executable;
    if (!PlatPosix::ExecutablePath(executable) || executable.size() > 1024)
        return 0;
    // When the path can't be resolved, the unresolved one is used. The buffer from realpath is
    // allocated with malloc and has to be freed here.
    if (char* const real = realpath(executable.c_str(), nullptr)) {
        executable = real;
        free(real);
    }
    const std::string entry =
        std::string(kPlatPreviousProcessVariable) + "=" + std::to_string(getpid());
    std::vector<std::string> arguments;
    if (!PlatPosix::ProcessArguments(arguments))
        return 0;
    std::vector<std::string> command;
    bool viaOpen = false;
    PlatPosix::RelaunchCommand(executable, arguments, entry, command, viaOpen);
    std::vector<char*> argv = PointersTo(command);

    // The environment of this process; the direct start adds the entry (replacing an older one).
    std::vector<std::string> environment;
    const std::string name = std::string(kPlatPreviousProcessVariable) + "=";
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
        // An older entry is left out, so the new process doesn't find the variable twice. With
        // open, the entry travels in the command instead.
        if (viaOpen || strncmp(*variable, name.c_str(), name.size()) != 0)
            environment.emplace_back(*variable);
    }
    if (!viaOpen)
        environment.push_back(entry);
    std::vector<char*> envp = PointersTo(environment);

    pid_t child = 0;
    if (posix_spawn(&child, command[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return 0;
    // A direct child is the new instance itself, so waiting for it would block until it ended. The
    // open command ends by itself, and its exit status tells whether the launch worked.
    if (!viaOpen)
        return 1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return 0;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
}

void PlatSystemWaitForPrevious(const uint32_t timeoutMilliseconds)
{
    const char* const value = getenv(kPlatPreviousProcessVariable);
    if (value == nullptr || value[0] == 0)
        return;
    const long previous = strtol(value, nullptr, 10);
    // Removed so that a later restart or child process doesn't inherit the number of a process
    // long gone.
    unsetenv(kPlatPreviousProcessVariable);
    // Text that isn't a number gives 0 and ends the wait at once; zero and negative values would
    // make kill address process groups. Time is counted in whole steps: a timeout of 120 sleeps at
    // 0, 50 and 100, about 150 milliseconds.
    for (uint32_t waited = 0; waited < timeoutMilliseconds && previous > 0 && previous <= INT_MAX;
         waited += kWaitStep) {
        // Signal 0 sends nothing and just tests for existence. EPERM means that the process exists
        // but belongs to another user, so the wait goes on.
        if (kill(static_cast<pid_t>(previous), 0) != 0 && errno != EPERM)
            return;
        PlatSleep(kWaitStep);
    }
}

// The user id in the file name gives each user a separate lock. The file itself may stay behind,
// since the lock on it counts and not its existence. If the file can't be opened, the process is
// allowed to run.
int PlatSystemSingleInstance(const char* const instanceName)
{
    const char* const variable = getenv("TMPDIR");
    const char* const folder = variable != nullptr && variable[0] != 0 ? variable : "/tmp";
    char path[kLockPathRoom];
    snprintf(path, sizeof path, "%s/%s-%u.lock", folder,
             instanceName != nullptr ? instanceName : "", static_cast<unsigned>(getuid()));
    // A symbolic link planted under the lock's name in a shared temporary folder is not followed.
    const int descriptor = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return 1;
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        return 1; // the descriptor stays open: the lock lasts as long as the process
    close(descriptor);
    return 0;
}
