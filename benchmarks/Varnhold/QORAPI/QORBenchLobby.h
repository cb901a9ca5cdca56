// The built lobby server of a benchmark program's loopback figures, started with the committed
// configuration and every service of it on a port of the system's choice (so that two servers of
// one run, or of two runs side by side, never ask for the same port), and alice logged in to it.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "GetCertOp.h"
#include "LobbyServerFixture.h"
#include "QORBenchCore.h"

namespace QORBench {

// Started and ready, with the extra arguments after the committed ones; aborts the run otherwise.
// Kept for the run: the server ends with the program, when its input pipe closes.
inline VHLobbyTest::LobbyServerProcess* StartLobby(const std::vector<std::string>& extra)
{
    std::vector<std::string> arguments = {
        "--config",         std::string(VH_LOBBY_TEST_KEYS) + "/../vhlobbyserver.cfg",
        "--common",         "0",
        "--http",           "0",
        "--directory",      "0",
        "--firewall",       "0",
        "--authentication", "0",
        "--dbproxy",        "0",
        "--routing",        "0",
        "--routing2",       "0",
        "--ping-sockets",   "0"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    auto* process = new VHLobbyTest::LobbyServerProcess(arguments);
    if (!process->WaitReady())
        std::abort();
    return process;
}

// Alice, logged in at the server's authentication service; the caller keeps her for the run.
inline QORAPI::AuthContext* LogInAlice(VHLobbyTest::LobbyServerProcess& server)
{
    Core();
    if (!QORAPI::AuthContext::LoadVerifierKey(std::string(VH_LOBBY_TEST_KEYS) + "/test_public.der"))
        std::abort();
    auto* made = new QORAPI::AuthContext(L"alice", L"Varnhold", L"wonderland");
    made->AddRef();
    made->SetServerContext(new QORAPI::ServerContext);
    made->AddAddress(QORAPI::IPAddr("127.0.0.1", server.Port("authentication")));
    QORAPI::SmartPtr<QORAPI::GetCertOp> login(new QORAPI::GetCertOp(made));
    if (login->Run(QORAPI::RunMode_Blocking, 10000) != QORAPI::QS_Success)
        std::abort();
    return made;
}

} // namespace QORBench
