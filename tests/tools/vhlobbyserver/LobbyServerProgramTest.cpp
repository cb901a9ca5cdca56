// The built server program in a process of its own, reached by the online client's sockets.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "BlockingSocket.h"
#include "HTTPGetOp.h"
#include "LobbyServerFixture.h"
#include "VHTestPaths.h"
#include "VHLobbyServerConfig.h"

using namespace QORAPI;
using namespace VHLobbyTest;

namespace {

// Puts a four-byte length, low byte first and counting itself, before the body: a body of 3 bytes
// gets 07 00 00 00. Callers pass plain literals, which end at their first zero byte, so a body
// with a zero in it needs a string built with an explicit length.
ConstSmartPtr<ByteBuffer> Frame4(const std::string& body)
{
    std::string frame;
    const uint32_t length = static_cast<uint32_t>(body.size() + 4);
    for (int i = 0; i < 4; ++i)
        frame += static_cast<char>((length >> (8 * i)) & 0xFF);
    frame += body;
    return ConstSmartPtr<ByteBuffer>(new ByteBuffer(frame.data(), frame.size()));
}

// A null buffer gives an empty text, so a receive that failed shows up as a mismatch in the
// comparison that follows and not as a crash.
std::string Text(const ConstSmartPtr<ByteBuffer>& bytes)
{
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->length())
                 : std::string();
}

// 0x7F000001 is 127.0.0.1. With port 0 a Bind leaves the choice of the port to the system.
IPAddr Loopback(uint16_t port)
{
    return IPAddr(0x7F000001L, port);
}

} // namespace

TEST(LobbyServerProgramTest, PrintsItsListenersAndAnswersPingsOverLoopback)
{
    LobbyServerProcess server;
    ASSERT_TRUE(server.WaitReady());
    // One line for the single listener and then the ready line; WaitReady stops reading there.
    ASSERT_EQ(server.Lines().size(), 2u);
    const uint16_t port = server.Port("common");
    // Port gives 0 for a service that printed no line.
    ASSERT_NE(port, 0);
    EXPECT_EQ(server.Lines()[0], "vhlobbyserver common 127.0.0.1:" + std::to_string(port));

    SmartPtr<BlockingSocket> client(new BlockingSocket(SocketType_TCP));
    ASSERT_EQ(client->Connect(Loopback(port), kLongWaitMs), QS_Success);
    // The no-op is ignored: the first reply is the ping's.
    EXPECT_EQ(client->SendMsg(Frame4("\x03\x01\x07").get(), kLongWaitMs), QS_Success);
    EXPECT_EQ(client->SendMsg(Frame4("\x03\x01\x05").get(), kLongWaitMs), QS_Success);
    ConstSmartPtr<ByteBuffer> reply;
    EXPECT_EQ(client->RecvMsg(reply, kLongWaitMs), QS_Success);
    // RecvMsg hands back the body without its length field, so 3 bytes are compared and not 7.
    EXPECT_EQ(Text(reply), "\x03\x01\x06");

    // The datagram goes to the same port number as the TCP connection; its 8 bytes must come back
    // unchanged and from that very address.
    SmartPtr<BlockingSocket> udp(new BlockingSocket(SocketType_UDP));
    ASSERT_EQ(udp->Bind(Loopback(0), false), QS_Success);
    const std::string nonce("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    EXPECT_EQ(udp->SendBytesTo(ConstSmartPtr<ByteBuffer>(new ByteBuffer(nonce.data(), 8)).get(),
                               Loopback(port), kLongWaitMs),
              QS_Success);
    IPAddr from;
    EXPECT_EQ(udp->RecvBytesFrom(reply, 64, from, kLongWaitMs), QS_Success);
    EXPECT_EQ(Text(reply), nonce);
    EXPECT_EQ(from, Loopback(port));
}

TEST(LobbyServerProgramTest, AFaultScriptAnswersAndClosesAsWritten)
{
    // A writable array, because mkstemp puts the chosen name in place of the X characters.
    char path[] = "/tmp/vhlobbyfaultsXXXXXX";
    const int descriptor = ::mkstemp(path);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // script is complete on disk before the server starts and reads it.
    std::ofstream(path) << "# the ping gets another answer; the no-op closes after 2 bytes\n"
                           "common 5 answer 030199\n"
                           "common 7 close-after 0\n";
    LobbyServerProcess server({"--faults", path});
    ASSERT_TRUE(server.WaitReady());
    SmartPtr<BlockingSocket> client(new BlockingSocket(SocketType_TCP));
    ASSERT_EQ(client->Connect(Loopback(server.Port("common")), kLongWaitMs), QS_Success);
    EXPECT_EQ(client->SendMsg(Frame4("\x03\x01\x05").get(), kLongWaitMs), QS_Success);
    ConstSmartPtr<ByteBuffer> reply;
    EXPECT_EQ(client->RecvMsg(reply, kLongWaitMs), QS_Success);
    // The script gives only the body 03 01 99; the server adds the length field, or RecvMsg could
    // not have returned it as a message.
    EXPECT_EQ(Text(reply), "\x03\x01\x99");
    EXPECT_EQ(client->SendMsg(Frame4("\x03\x01\x07").get(), kLongWaitMs), QS_Success);
    // With close-after 0 the connection ends before any byte of a reply, which the client sees as
    // a shutdown.
    EXPECT_EQ(client->RecvMsg(reply, kLongWaitMs), QS_AsyncSocket_Shutdown);
    std::remove(path);
}

TEST(LobbyServerProgramTest, AFrameAboveTheLimitClosesTheConnection)
{
    LobbyServerProcess server;
    ASSERT_TRUE(server.WaitReady());
    SmartPtr<BlockingSocket> client(new BlockingSocket(SocketType_TCP));
    ASSERT_EQ(client->Connect(Loopback(server.Port("common")), kLongWaitMs), QS_Success);
    // The explicit size is needed: the first byte is zero, and without it the string would be
    // empty.
    const std::string header("\x00\xE8\x03\x00", 4); // 256000
    // Nothing follows the four length bytes, so the server has to close on the announced length
    // alone, without waiting for a body.
    EXPECT_EQ(client->SendBytes(
                  ConstSmartPtr<ByteBuffer>(new ByteBuffer(header.data(), header.size())).get(),
                  kLongWaitMs),
              QS_Success);
    ConstSmartPtr<ByteBuffer> reply;
    EXPECT_EQ(client->RecvMsg(reply, kLongWaitMs), QS_AsyncSocket_Shutdown);
}

TEST(LobbyServerProgramTest, StopsAtItsTimeLimitAtTheEndOfItsInputAndOnSignals)
{
    {
        LobbyServerProcess server({"--time-limit", "0.2"});
        ASSERT_TRUE(server.WaitReady());
        // WaitExit returns -1 for a process killed by a signal, so the 0 expected throughout this
        // test means that the server left by its own exit.
        EXPECT_EQ(server.WaitExit(), 0);
    }
    {
        LobbyServerProcess server;
        ASSERT_TRUE(server.WaitReady());
        // This closes the only write end of the pipe, so the server reads the end of its standard
        // input.
        server.CloseInput();
        EXPECT_EQ(server.WaitExit(), 0);
    }
    for (const int number : {SIGINT, SIGTERM}) {
        LobbyServerProcess server;
        // The ready line must come before the signal. A signal sent right after the fork could
        // meet the default action, which kills the process and makes WaitExit return -1.
        ASSERT_TRUE(server.WaitReady());
        server.Signal(number);
        EXPECT_EQ(server.WaitExit(), 0);
    }
}

TEST(LobbyServerProgramTest, RefusesEveryAddressButLoopback)
{
    // The last two cases hold no address: an unknown option, and no arguments at all, which leaves
    // the server without a service.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--common", "0.0.0.0:0"},
                                               {"--common", "0", "--address", "192.168.1.2"},
                                               {"--common", "10.0.0.1:5000"},
                                               {"--nothing", "1"},
                                               {}}) {
        // Without the defaults, "--common 0" is not put in front, so the program sees exactly
        // these arguments.
        LobbyServerProcess server(arguments, false);
        EXPECT_FALSE(server.WaitReady());
        // A program that could not be executed would end with 127 in the fixture, so 2 is the
        // server's own refusal.
        EXPECT_EQ(server.WaitExit(), 2);
    }
}

// The committed configuration names the HTTP service and its documents folder; its texts reach
// the online client's GET in both languages.
TEST(LobbyServerProgramTest, ServesTheCommittedDocuments)
{
    // Port 0 for each service named here replaces a fixed port, so that the test does not depend
    // on particular ports being free.
    LobbyServerProcess server(
        {"--config", std::string(VH_SOURCE_DIR) + "/tools/vhlobbyserver/vhlobbyserver.cfg",
         "--common", "0", "--http", "0", "--directory", "0", "--firewall", "0", "--authentication",
         "0"},
        false);
    ASSERT_TRUE(server.WaitReady());
    ASSERT_NE(server.Port("http"), 0);
    const std::string host = "127.0.0.1:" + std::to_string(server.Port("http"));
    for (const char* path : {"/motd/sys/motd.txt", "/motd/sys/motd_de.txt",
                             "/motd/varnhold/tou_de.txt", "/motd/varnhold/advert.gif"}) {
        SCOPED_TRACE(path);
        const SmartPtr<HTTPGetOp> op(new HTTPGetOp(host, path));
        ASSERT_EQ(op->Run(RunMode_Blocking, kLongWaitMs), QS_Success);
        // Read in binary so that the GIF and the line ends of the texts are compared byte for
        // byte.
        std::ifstream file(std::string(VH_SOURCE_DIR) + "/tools/vhlobbyserver/documents" + path,
                           std::ios::binary);
        const std::string committed((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
        // A file that could not be opened reads as empty and would equal an empty reply; this
        // check keeps such a pair from passing.
        EXPECT_FALSE(committed.empty());
        EXPECT_EQ(Text(op->mBody), committed);
    }
}

TEST(LobbyServerProgramTest,
     TheCommittedConfigurationServesTheDirectoryFirewallAuthenticationAndPingSockets)
{
    // The fixture's defaults stay on here, so "--common 0" stands ahead of --config.
    LobbyServerProcess server({"--config", VH_LOBBY_SERVER_CONFIG, "--directory", "0", "--firewall",
                               "0", "--authentication", "0", "--http", "0", "--dbproxy", "0",
                               "--routing", "0", "--routing2", "0", "--ping-sockets", "2"});
    ASSERT_TRUE(server.WaitReady());
    std::vector<std::string> services;
    // "vhlobbyserver " is 14 characters long, so the search finds the space after the service name
    // and cuts the address off. The ready line has no further space: find gives npos and the line
    // is kept whole.
    for (const std::string& line : server.Lines())
        services.push_back(line.substr(0, line.find(' ', 14)));
    // The printed lines are compared, not the ports: the port map has one entry per name, so the
    // two ping sockets would share one.
    EXPECT_EQ(services,
              (std::vector<std::string>{
                  "vhlobbyserver common", "vhlobbyserver http", "vhlobbyserver directory",
                  "vhlobbyserver firewall", "vhlobbyserver authentication", "vhlobbyserver dbproxy",
                  "vhlobbyserver routing", "vhlobbyserver routing2", "vhlobbyserver ping",
                  "vhlobbyserver ping", "vhlobbyserver ready"}));
    EXPECT_NE(server.Port("directory"), 0);
    EXPECT_NE(server.Port("firewall"), 0);
}

TEST(LobbyServerProgramTest, RefusesBadTreeLinesAndPingCounts)
{
    char path[] = "/tmp/vhlobbycfgXXXXXX";
    const int descriptor = ::mkstemp(path);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    for (const char* line : {"dir Relative\n", "entry /A Name\n", "entry /A Name common extra\n",
                             "chat-room\n", "chat-room   # no name\n"}) {
        // Opening the stream truncates the file, so each run sees this one line only.
        std::ofstream(path) << line;
        // The defaults supply a common service, so the exit code 2 comes from the bad line and not
        // from a server with nothing to serve.
        LobbyServerProcess server({"--config", path});
        EXPECT_FALSE(server.WaitReady()) << line;
        EXPECT_EQ(server.WaitExit(), 2) << line;
    }
    // A count that is no number, and more silent sockets (3) than there are sockets (2).
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--ping-sockets", "x"}, {"--ping-sockets", "2", "--ping-silent", "3"}}) {
        LobbyServerProcess server(arguments);
        EXPECT_FALSE(server.WaitReady());
        EXPECT_EQ(server.WaitExit(), 2);
    }
    std::remove(path);
}
