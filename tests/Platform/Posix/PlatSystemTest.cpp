/*
 * Checks the single-instance lock, the restart of the program, the wait for a previous process,
 * the language id and the version. Tests that need a second process start this same executable
 * with a helper variable set; a static object notices it before main, plays the part and exits.
 * Test and helper talk through pipes: the helper prints its result on standard output, and a lock
 * helper keeps running until the test closes its standard input. Lock tests point TMPDIR at a
 * folder of their own, which a helper sees because it gets a copy of the current environment.
 */
#include "PlatPosixTestSupport.h"
#include "PlatSystem.h"
#include "PlatThread.h"
#include "PlatTime.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The value is the mode given to RunHelper; a process that has the variable set at all never
// reaches the tests.
constexpr const char* kHelperVariable = "VH_PLAT_TEST_HELPER";

// The test program doubles as the second process of these tests: started again with
// VH_PLAT_TEST_HELPER set, it plays its part and ends before any test runs. It uses only
// platform calls that need no initialised state of other files.
int RunHelper(const std::string& mode, const std::vector<std::string>& arguments)
{
    if (mode == "lock") {
        printf("%d\n", PlatSystemSingleInstance(arguments.empty() ? "" : arguments[0].c_str()));
        // Standard output is a pipe here and therefore fully buffered. The test waits for this
        // line while the helper still blocks below, and the later _exit would not flush it either.
        fflush(stdout);
        char byte = 0;
        // Blocks until the test closes its end of the pipe, so the lock stays held for exactly as
        // long as the test wants.
        while (read(0, &byte, 1) > 0) {
        }
        return 0;
    }
    if (mode == "relaunch") {
        const char* const previous = getenv(kPlatPreviousProcessVariable);
        // This mode runs twice: the first process finds no variable and starts the program again,
        // and the copy finds it set and goes on to wait and report.
        if (previous == nullptr) {
            printf("started %d\n", PlatSystemStartAgain());
            fflush(stdout);
            return 0;
        }
        // Copied because the wait below is expected to unset the variable, after which the pointer
        // from getenv may no longer be used.
        const std::string previousText = previous;
        PlatSystemWaitForPrevious(60000);
        // Signal 0 sends nothing and only asks whether the process exists, so a failure means that
        // it is gone.
        const bool gone = kill(static_cast<pid_t>(atol(previousText.c_str())), 0) != 0;
        // Brackets keep an empty argument visible: "first arg", "-x" and "" become [first
        // arg][-x][].
        std::string joined;
        for (const std::string& argument : arguments)
            joined += "[" + argument + "]";
        printf("again previous=%s gone=%d unset=%d args=%s\n", previousText.c_str(), gone ? 1 : 0,
               getenv(kPlatPreviousProcessVariable) == nullptr ? 1 : 0, joined.c_str());
        fflush(stdout);
        return 0;
    }
    return 99;
}

struct HelperHook
{
    // Runs while static objects are being set up, so a helper ends before main can start the test
    // framework. _exit also skips destructors and buffered output, hence the explicit flushes in
    // RunHelper.
    HelperHook()
    {
        const char* const mode = getenv(kHelperVariable);
        if (mode == nullptr)
            return;
        std::vector<std::string> arguments;
        PlatPosix::ProcessArguments(arguments);
        _exit(RunHelper(mode, arguments));
    }
} gHelperHook;

// A helper process with pipes on its standard input and output.
struct Helper
{
    pid_t pid = -1;
    // -1 marks a descriptor that is not open; Finish sets it again so that the destructor does not
    // close the same number twice.
    int input = -1;
    int output = -1;

    // Takes one byte at a time so that nothing after the newline is consumed and ReadAll can still
    // deliver it. End of file also ends the line, so a helper that printed nothing yields an empty
    // string.
    std::string ReadLine() const
    {
        std::string line;
        char c = 0;
        while (read(output, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    // Returns only when every process holding the write end has closed it, which includes a
    // relaunched copy that inherited it.
    std::string ReadAll() const
    {
        std::string all;
        char buffer[256];
        ssize_t got = 0;
        while ((got = read(output, buffer, sizeof buffer)) > 0)
            all.append(buffer, static_cast<size_t>(got));
        return all;
    }
    // Closes the input before waiting, since a lock helper ends only at end of file and the wait
    // would otherwise never return. A helper ended by a signal gives -1 instead of an exit code.
    int Finish()
    {
        if (input >= 0)
            close(input);
        input = -1;
        int status = -1;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~Helper()
    {
        if (input >= 0)
            close(input);
        if (output >= 0)
            close(output);
    }
};

// Returns nothing because the ASSERT macros may only be used in void functions. Pipes opened for
// earlier helpers are inherited by later ones, so a later lock helper must be finished first; its
// copy of the write end would keep the earlier one from seeing end of file.
void StartHelper(Helper& helper, const char* const mode, const std::vector<std::string>& arguments)
{
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // The child must not keep the write end of its own input, or its read would never reach end of
    // file.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);

    std::string executable;
    ASSERT_TRUE(PlatPosix::ExecutablePath(executable));
    std::vector<std::string> command{executable};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // The pointers refer to the strings in command, which must stay unchanged until the spawn call
    // has returned.
    std::vector<char*> argv;
    for (std::string& text : command)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.emplace_back(*variable);
    environment.push_back(std::string(kHelperVariable) + "=" + mode);
    std::vector<char*> envp;
    for (std::string& text : environment)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    ASSERT_EQ(
        posix_spawn(&helper.pid, executable.c_str(), &actions, nullptr, argv.data(), envp.data()),
        0);
    posix_spawn_file_actions_destroy(&actions);
    // Once the parent has dropped its copies of the child's ends, the output pipe reaches end of
    // file when the child side closes it.
    close(toChild[0]);
    close(fromChild[1]);
    helper.input = toChild[1];
    helper.output = fromChild[0];
}

// The process id separates test runs going on at the same time, and the tick count separates names
// made within one run.
std::string UniqueName(const char* const base)
{
    return std::string(base) + std::to_string(getpid()) + "-" + std::to_string(PlatCounterTicks());
}

TEST(PlatSystem, SecondProcessIsRefusedUntilTheFirstEnds)
{
    PlatTest::TempTree tree;
    const PlatTest::ScopedEnvironment temp("TMPDIR", tree.Root().c_str());
    const std::string name = UniqueName("VarnholdTest");

    Helper first;
    StartHelper(first, "lock", {name});
    ASSERT_EQ(first.ReadLine(), "1");
    EXPECT_TRUE(tree.Exists(name + "-" + std::to_string(getuid()) + ".lock"));
    // The lock also refuses this process, not just another helper, while the first helper holds
    // it.
    EXPECT_EQ(PlatSystemSingleInstance(name.c_str()), 0);
    Helper second;
    StartHelper(second, "lock", {name});
    EXPECT_EQ(second.ReadLine(), "0");
    EXPECT_EQ(second.Finish(), 0);

    // The end of the first helper alone gives the lock up; nothing deletes the file or unlocks it
    // explicitly.
    EXPECT_EQ(first.Finish(), 0);
    EXPECT_EQ(PlatSystemSingleInstance(name.c_str()), 1);
    // This process holds it now.
    Helper third;
    StartHelper(third, "lock", {name});
    EXPECT_EQ(third.ReadLine(), "0");
    EXPECT_EQ(third.Finish(), 0);
}

TEST(PlatSystem, LockFileThatCannotBeOpenedLetsTheProgramRun)
{
    const PlatTest::ScopedEnvironment temp("TMPDIR", "/nonexistent-folder-for-varnhold-tests");
    // The answer is 1, as for a lock obtained: a missing temporary folder must not stop the
    // program from starting.
    EXPECT_EQ(PlatSystemSingleInstance("Whatever"), 1);
}

TEST(PlatSystem, LockNameThatIsASymbolicLinkIsNotFollowed)
{
    PlatTest::TempTree tree;
    const PlatTest::ScopedEnvironment temp("TMPDIR", tree.Root().c_str());
    const std::string name = UniqueName("Planted");
    const std::string lock = tree.Path(name + "-" + std::to_string(getuid()) + ".lock");
    // The link points to a file that does not exist. Opening through it with creation would make
    // "target" appear, which the last check rules out.
    ASSERT_EQ(symlink(tree.Path("target").c_str(), lock.c_str()), 0);
    EXPECT_EQ(PlatSystemSingleInstance(name.c_str()), 1);
    EXPECT_FALSE(tree.Exists("target"));
}

TEST(PlatSystem, StartAgainRunsTheProgramWithTheSameArgumentsAndWaitsForThePrevious)
{
    Helper first;
    StartHelper(first, "relaunch", {"first arg", "-x", ""});
    EXPECT_EQ(first.ReadLine(), "started 1");
    const pid_t previous = first.pid;
    // Finish also reaps the first process. It has to come before ReadAll, because an ended child
    // that nobody has waited for can still count as existing in the helper's check.
    EXPECT_EQ(first.Finish(), 0);
    // The new instance inherited the output pipe and reports once the previous one has ended.
    const std::string report = first.ReadAll();
    EXPECT_EQ(report, "again previous=" + std::to_string(previous) +
                          " gone=1 unset=1 args=[first arg][-x][]\n");
}

TEST(PlatSystem, RelaunchFromABundleGoesThroughTheOpenCommand)
{
    std::vector<std::string> command;
    bool viaOpen = false;
    // Only builds the command and starts nothing. For a bundle the path is cut after ".app", the
    // variable travels behind --env and the arguments follow --args.
    PlatPosix::RelaunchCommand("/Applications/Game.app/Contents/MacOS/game", {"-a", "b c"},
                               "PLAT_PREVIOUS_PROCESS=42", command, viaOpen);
    EXPECT_TRUE(viaOpen);
    EXPECT_EQ(command,
              (std::vector<std::string>{"/usr/bin/open", "-n", "--env", "PLAT_PREVIOUS_PROCESS=42",
                                        "/Applications/Game.app", "--args", "-a", "b c"}));
    // The same vector is passed again, so the earlier command must be replaced, not extended. The
    // variable is not part of a direct command.
    PlatPosix::RelaunchCommand("/opt/varnhold/game", {"-a"}, "PLAT_PREVIOUS_PROCESS=42", command,
                               viaOpen);
    EXPECT_FALSE(viaOpen);
    EXPECT_EQ(command, (std::vector<std::string>{"/opt/varnhold/game", "-a"}));
}

TEST(PlatSystem, WaitForPreviousReturnsAtOnceForAnEndedProcess)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    int status = 0;
    // Reaping the child makes sure that its id no longer names a process.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const PlatTest::ScopedEnvironment previous(kPlatPreviousProcessVariable,
                                               std::to_string(child).c_str());
    const uint64_t start = PlatTimeMilliseconds64();
    PlatSystemWaitForPrevious(60000);
    // Half of the 60000 timeout separates an early return from one caused by the timeout.
    EXPECT_LT(PlatTimeMilliseconds64() - start, 30000u);
    EXPECT_EQ(getenv(kPlatPreviousProcessVariable), nullptr);
}

uint32_t WaitForPreviousThread(void*)
{
    PlatSystemWaitForPrevious(60000);
    return 0;
}

TEST(PlatSystem, WaitForPreviousWaitsWhileThePreviousRuns)
{
    Helper running;
    // The lock plays no part here; the helper merely serves as a process that lives until its
    // input is closed.
    StartHelper(running, "lock", {UniqueName("Unused")});
    ASSERT_EQ(running.ReadLine(), "1");
    const PlatTest::ScopedEnvironment previous(kPlatPreviousProcessVariable,
                                               std::to_string(running.pid).c_str());
    PlatThread* const waiter = PlatThreadCreate(WaitForPreviousThread, nullptr, 0, 0, nullptr);
    ASSERT_NE(waiter, nullptr);
    EXPECT_EQ(PlatThreadWait(waiter, 150), kPlatWaitTimeout);
    EXPECT_EQ(running.Finish(), 0);
    // 20000 is well below the waiter's own 60000, so success here means that it noticed the end of
    // the process and did not just time out.
    EXPECT_EQ(PlatThreadWait(waiter, 20000), 0);
    PlatThreadClose(waiter);
}

// A null pointer stands for a variable that is not set. An empty one is passed over too: "" in
// LC_ALL with "fr_FR" in LANG gives 1036.
struct LanguageCase
{
    const char* all;
    const char* messages;
    const char* lang;
    uint16_t identifier;
};

TEST(PlatSystem, LanguageComesFromTheFirstSetLocaleVariable)
{
    // Region matters (pt_BR 1046, pt_PT 2070), the encoding after the dot does not, and a bare
    // "hu" is enough. "C", an unknown name and no variable at all fall back to 1033.
    const LanguageCase cases[] = {
        {nullptr, nullptr, "zh_TW.Big5", 1028},  {nullptr, nullptr, "zh_CN.UTF-8", 2052},
        {nullptr, nullptr, "zh_HK", 3076},       {nullptr, nullptr, "en_US", 1033},
        {nullptr, nullptr, "en_GB", 2057},       {"", nullptr, "fr_FR", 1036},
        {nullptr, nullptr, "de_DE.UTF-8", 1031}, {nullptr, nullptr, "pt_BR.UTF-8", 1046},
        {nullptr, nullptr, "pt_PT.UTF-8", 2070}, {nullptr, nullptr, "C", 1033},
        {nullptr, nullptr, nullptr, 1033},       {nullptr, nullptr, "xx_YY", 1033},
        {"ja_JP", "ko_KR", "ru_RU", 1041},       {nullptr, "sv_SE", "ru_RU", 1053},
        {nullptr, nullptr, "hu", 1038},
    };
    for (const LanguageCase& c : cases) {
        const PlatTest::ScopedEnvironment all("LC_ALL", c.all);
        const PlatTest::ScopedEnvironment messages("LC_MESSAGES", c.messages);
        const PlatTest::ScopedEnvironment lang("LANG", c.lang);
        EXPECT_EQ(PlatSystemLanguageId(), c.identifier) << (c.lang != nullptr ? c.lang : "(none)");
    }
}

TEST(PlatSystem, VersionIsFixed)
{
    EXPECT_EQ(PlatSystemVersion(), 0x0A00000Au);
    PlatSystemShutdown();
}

} // namespace
