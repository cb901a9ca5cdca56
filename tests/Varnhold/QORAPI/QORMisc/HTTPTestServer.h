// The HTTP tests' server: the built lobby server with its HTTP service on a port of the system's
// choice, started once for the test program through the server's fixture and stopped by its
// process id when the program ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LobbyServerFixture.h"

namespace QORTest {

inline uint16_t HTTPTestPort()
{
    static const std::unique_ptr<VHLobbyTest::LobbyServerProcess> server = [] {
        auto started = std::make_unique<VHLobbyTest::LobbyServerProcess>(
            std::vector<std::string>{"--http", "0"});
        EXPECT_TRUE(started->WaitReady());
        return started;
    }();
    return server->Port("http");
}

// "127.0.0.1:<port>"
inline std::string HTTPTestHost()
{
    return "127.0.0.1:" + std::to_string(HTTPTestPort());
}

} // namespace QORTest
