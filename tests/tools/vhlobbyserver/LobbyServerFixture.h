// The one way the tests start the built lobby server: the program in a process of its own with
// port 0 for each service (free ports of the system's choice), its printed lines read until it is
// ready, and the process stopped by its id at the end. The tests talk to it over 127.0.0.1.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "VHLobbyServerPath.h"

namespace VHLobbyTest {

constexpr int kLongWaitMs = 10000; // only reached when a test fails

class LobbyServerProcess
{
public:
    // Starts the program with the arguments (after "--common 0" unless withDefaults is false);
    // another program may stand in, such as the script that starts the server.
    explicit LobbyServerProcess(const std::vector<std::string>& arguments = {},
                                bool withDefaults = true,
                                const std::string& program = VH_LOBBY_SERVER_PROGRAM)
    {
        int input[2];
        int output[2];
        if (::pipe(input) != 0 || ::pipe(output) != 0)
            return;
        std::vector<std::string> all = {program};
        if (withDefaults)
            all.insert(all.end(), {"--common", "0"});
        all.insert(all.end(), arguments.begin(), arguments.end());
        mPid = ::fork();
        if (mPid == 0) {
            ::dup2(input[0], STDIN_FILENO);
            ::dup2(output[1], STDOUT_FILENO);
            ::close(input[0]);
            ::close(input[1]);
            ::close(output[0]);
            ::close(output[1]);
            std::vector<char*> argv;
            for (std::string& argument : all)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(input[0]);
        ::close(output[1]);
        mInput = input[1];
        mOutput = output[0];
        ::fcntl(mOutput, F_SETFL, O_NONBLOCK);
    }

    ~LobbyServerProcess()
    {
        CloseInput();
        if (mPid > 0 && !mExited) {
            ::kill(mPid, SIGTERM);
            int status = 0;
            ::waitpid(mPid, &status, 0);
        }
        if (mOutput >= 0)
            ::close(mOutput);
    }

    // Reads lines until "vhlobbyserver ready" (or the output's end); true when it came.
    bool WaitReady()
    {
        std::string line;
        while (ReadLine(line)) {
            mLines.push_back(line);
            const std::string prefix = "vhlobbyserver ";
            if (line == "vhlobbyserver ready")
                return true;
            const size_t colon = line.rfind(':');
            const size_t space = line.find(' ', prefix.size());
            if (line.rfind(prefix, 0) == 0 && colon != std::string::npos &&
                space != std::string::npos)
                mPorts[line.substr(prefix.size(), space - prefix.size())] =
                    static_cast<uint16_t>(std::atoi(line.c_str() + colon + 1));
        }
        return false;
    }

    // Waits for the process to end (its output closes first); the exit code, or -1.
    int WaitExit()
    {
        std::string line;
        while (ReadLine(line))
            mLines.push_back(line);
        int status = 0;
        if (mPid <= 0 || ::waitpid(mPid, &status, 0) != mPid)
            return -1;
        mExited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void CloseInput()
    {
        if (mInput >= 0)
            ::close(mInput);
        mInput = -1;
    }
    void Signal(int number) { ::kill(mPid, number); }

    uint16_t Port(const std::string& service) const
    {
        const auto found = mPorts.find(service);
        return found == mPorts.end() ? 0 : found->second;
    }
    const std::vector<std::string>& Lines() const { return mLines; }
    // The next line of the output after the ready line (kept in Lines too); false at its end.
    bool NextLine(std::string& line)
    {
        if (!ReadLine(line))
            return false;
        mLines.push_back(line);
        return true;
    }

private:
    // One line of the output, waiting at most kLongWaitMs; false at its end.
    bool ReadLine(std::string& line)
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongWaitMs);
        for (;;) {
            const size_t end = mBuffered.find('\n');
            if (end != std::string::npos) {
                line = mBuffered.substr(0, end);
                mBuffered.erase(0, end + 1);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (mOutput < 0 || left <= 0)
                return false;
            pollfd fd = {mOutput, POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(left)) <= 0)
                return false;
            char buffer[512];
            const ssize_t got = ::read(mOutput, buffer, sizeof(buffer));
            if (got <= 0)
                return false;
            mBuffered.append(buffer, static_cast<size_t>(got));
        }
    }

    pid_t mPid = -1;
    int mInput = -1;
    int mOutput = -1;
    bool mExited = false;
    std::string mBuffered;
    std::vector<std::string> mLines;
    std::map<std::string, uint16_t> mPorts;
};

} // namespace VHLobbyTest
