// Helpers of the tests of server requests: the built lobby server started through its fixture
// with a configuration of the test's own (port 0 for every service), closed loopback ports, a
// pumped core, and running a request in either mode to its end.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AsyncSocket.h"
#include "LobbyServerFixture.h"
#include "QORCommon/QORTestSupport.h"
#include "QORSocket/QORSocketTestSupport.h"
#include "ServerContext.h"
#include "VHLobbyServerConfig.h"
#include "VHTestPaths.h"

namespace QORTest {

const QORAPI::AsyncRunMode kBothModes[] = {QORAPI::RunMode_Async, QORAPI::RunMode_Blocking};

// A fault script for the server in a file of its own; the caller removes it.
inline std::string FaultFile(const std::string& rules)
{
    char path[] = "/tmp/vhlobbyfaultsXXXXXX";
    const int descriptor = ::mkstemp(path);
    EXPECT_GE(descriptor, 0);
    ::close(descriptor);
    std::ofstream(path) << rules;
    return path;
}

// The server with the given configuration text and its directory, firewall and common services
// (and authentication, HTTP, the database proxy and routing, when the configuration has them) at ports of the system's choice whatever the
// configuration's ports, plus the extra arguments.
class TestLobby
{
public:
    explicit TestLobby(const std::string& config = "", std::vector<std::string> extra = {})
    {
        char path[] = "/tmp/vhlobbycfgXXXXXX";
        const int descriptor = ::mkstemp(path);
        EXPECT_GE(descriptor, 0);
        ::close(descriptor);
        mConfigPath = path;
        std::ofstream(mConfigPath) << config;
        std::vector<std::string> arguments = {"--config",   mConfigPath, "--directory", "0",
                                              "--firewall", "0",         "--common",    "0"};
        // A configuration with authentication serves it at a port of the system's choice too.
        if (config.find("\nauthentication ") != std::string::npos)
            arguments.insert(arguments.end(), {"--authentication", "0"});
        if (config.find("\nhttp ") != std::string::npos)
            arguments.insert(arguments.end(), {"--http", "0"});
        if (config.find("\ndbproxy ") != std::string::npos)
            arguments.insert(arguments.end(), {"--dbproxy", "0"});
        if (config.find("\nrouting ") != std::string::npos)
            arguments.insert(arguments.end(), {"--routing", "0"});
        if (config.find("\nrouting2 ") != std::string::npos)
            arguments.insert(arguments.end(), {"--routing2", "0"});
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        mProcess = std::make_unique<VHLobbyTest::LobbyServerProcess>(arguments);
        mReady = mProcess->WaitReady();
        EXPECT_TRUE(mReady);
    }
    ~TestLobby()
    {
        mProcess.reset();
        std::remove(mConfigPath.c_str());
    }
    QORAPI::IPAddr Address(const std::string& service) const
    {
        return Loopback(mProcess->Port(service));
    }
    // Every listener printed under the name, in order (the ping sockets).
    std::vector<QORAPI::IPAddr> All(const std::string& service) const
    {
        std::vector<QORAPI::IPAddr> out;
        const std::string prefix = "vhlobbyserver " + service + " 127.0.0.1:";
        for (const std::string& line : mProcess->Lines())
            if (line.rfind(prefix, 0) == 0)
                out.push_back(
                    Loopback(static_cast<unsigned short>(std::atoi(line.c_str() + prefix.size()))));
        return out;
    }
    // The next line the server prints that starts with the prefix (others are skipped); false
    // when the output ends first.
    bool NextLine(const std::string& prefix, std::string& line)
    {
        while (mProcess->NextLine(line))
            if (line.rfind(prefix, 0) == 0) {
                line.erase(0, prefix.size());
                return true;
            }
        return false;
    }
    bool mReady = false;

private:
    std::string mConfigPath;
    std::unique_ptr<VHLobbyTest::LobbyServerProcess> mProcess;
};

// The committed configuration's text (its tree, accounts, keys and documents), its key files and
// documents folder named by their whole paths so that a copy elsewhere still finds them.
inline std::string CommittedConfig()
{
    std::ifstream file(VH_LOBBY_SERVER_CONFIG);
    std::stringstream text;
    text << file.rdbuf();
    std::string config = text.str();
    const std::string keys = std::string(VH_SOURCE_DIR) + "/tools/vhlobbyserver/keys/";
    for (const std::string line : {"auth-key ", "auth-service-key "}) {
        const size_t at = config.find("\n" + line + "keys/");
        if (at != std::string::npos)
            config.replace(at + 1, line.size() + 5, line + keys);
    }
    const size_t documents = config.find("\ndocuments documents");
    if (documents != std::string::npos)
        config.replace(documents + 1, 19,
                       "documents " + std::string(VH_SOURCE_DIR) + "/tools/vhlobbyserver/documents");
    return config;
}

// A loopback port that nothing listens on: bound by the system's choice, then closed.
inline QORAPI::IPAddr ClosedPort()
{
    QORAPI::SmartPtr<QORAPI::AsyncSocket> socket(new QORAPI::AsyncSocket(QORAPI::SocketType_TCP));
    EXPECT_EQ(socket->Bind(Loopback(0), false), QORAPI::QS_Success);
    const unsigned short port = socket->GetLocalPort();
    socket->Close();
    return Loopback(port);
}

// A context that keeps the order the addresses were added in.
inline QORAPI::SmartPtr<QORAPI::ServerContext>
OrderedContext(const std::vector<QORAPI::IPAddr>& addresses)
{
    QORAPI::SmartPtr<QORAPI::ServerContext> context(new QORAPI::ServerContext);
    context->SetShuffleOnFirstCopy(false);
    for (const QORAPI::IPAddr& address : addresses)
        context->AddAddress(address);
    return context;
}

inline std::vector<QORAPI::IPAddr> Rotation(QORAPI::ServerContext& context)
{
    std::list<QORAPI::IPAddr> copy;
    context.CopyAddresses(copy);
    return std::vector<QORAPI::IPAddr>(copy.begin(), copy.end());
}

// Runs the op to its end in the mode (asynchronous runs pumped on a core with its threads off);
// its status.
inline QORAPI::QORStatus RunToEnd(QORAPI::QORAPICore& core, QORAPI::AsyncOp& op,
                                  QORAPI::AsyncRunMode mode,
                                  uint64_t timeout = QORAPI::kQORNoTimeout)
{
    if (mode == QORAPI::RunMode_Blocking)
        return op.Run(mode, timeout);
    op.Run(mode, timeout);
    EXPECT_TRUE(PumpUntil(
        core, [&] { return op.GetStatus() != QORAPI::QS_Pending && !op.IsAwaitingCompletion(); }));
    return op.GetStatus();
}

inline const char* ModeName(QORAPI::AsyncRunMode mode)
{
    return mode == QORAPI::RunMode_Async ? "asynchronous" : "blocking";
}

} // namespace QORTest
