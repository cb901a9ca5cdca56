// The post-game reports: the datagrams' byte layout, the target file's two bounded words, who
// may send, and the reports of a two-human game reaching a UDP listener on 127.0.0.1 in record
// order (one human, no file or a bad file: nothing).
#include "VHPGSReports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "../../Low-Level Engine/Network Engine/NETestNetwork.h"
#include "FSFileSpec.h"
#include "PlatSocket.h"
#include "UEEncrypt.h"
#include "VHStatisticsHistory.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Gives the four bytes of a number with the lowest first, whatever the machine's own order: 1000,
// which is 0x03E8, becomes E8 03 00 00.
Bytes U32(uint32_t value)
{
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
}

// Joins the parts with no padding between them, so a comparison with the result checks the place
// of every byte.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(VHPGSReportsTest, DatagramsFollowTheirLayout)
{
    VHPGSGameReport game{77, 600000, 3, 2};
    // The datagram opens with its kind, 1000, and the four fields follow: five numbers of four
    // bytes make the 20 bytes.
    EXPECT_EQ(game.ExportMessage(), Join({U32(1000), U32(77), U32(600000), U32(3), U32(2)}));
    EXPECT_EQ(game.ExportSize(), 20u);

    VHPGSPlayerReport player;
    player.mName = UWideString("Ann");
    player.mGameNumber = 77;
    player.mUnitsLost = 5;
    // The four bytes all differ, so a wrong byte order cannot pass unnoticed.
    player.mUnitsKilled = 0x01020304;
    player.mResult = 1;
    player.mHuman = 1;
    const Bytes bytes = player.ExportMessage();
    // The player's kind is 1001. The human flag takes a single byte, and the wide name goes out as
    // one byte per character with a closing zero.
    EXPECT_EQ(bytes, Join({U32(1001), U32(77), U32(5), U32(0x01020304), U32(1), Bytes{1},
                           Bytes{'A', 'n', 'n', 0}}));
    EXPECT_EQ(player.ExportSize(), bytes.size());
    // Five numbers make 20 bytes, the flag 1, and "Ann" with its zero 4.
    EXPECT_EQ(bytes.size(), 25u);
}

TEST(VHPGSReportsTest, TheTargetFileHoldsABoundedHostAndAPortFromOneTo65535)
{
    // This host has just the greatest length allowed; the row that adds one more "h" must be
    // refused.
    const std::string longHost(kVHPGSReportHostMax, 'h');
    // The rows point into longHost for the expected host, so it has to outlive the table. The host
    // and port of a refused row are not compared.
    const struct
    {
        std::string mText;
        bool mGood;
        const char* mHost;
        uint16_t mPort;
    } rows[] = {
        {"127.0.0.1 4000", true, "127.0.0.1", 4000},
        {"  stats.example\t\r\n65535\n", true, "stats.example", 65535},
        {"h 1", true, "h", 1},
        {longHost + " 80", true, longHost.c_str(), 80},
        {longHost + "h 80", false, "", 0},
        {"host 0", false, "", 0},
        {"host 65536", false, "", 0},
        {"host 123456", false, "", 0},
        {"host -1", false, "", 0},
        {"host 80x", false, "", 0},
        {"host", false, "", 0},
        {"", false, "", 0},
        {"host 80 extra", false, "", 0},
        {"host " + std::string(300, '9'), false, "", 0},
    };
    for (const auto& row : rows) {
        // The trace is cut to 40 characters, as the last row is 305 long; starting at position 0
        // is valid even for the empty text.
        SCOPED_TRACE(row.mText.substr(0, 40));
        // Each row gets a new target, so values parsed from an earlier row cannot make a later one
        // pass.
        VHPGSReportTarget target;
        EXPECT_EQ(VHParsePGSReportTarget(row.mText.data(), row.mText.size(), target), row.mGood);
        if (row.mGood) {
            EXPECT_EQ(target.mHost, row.mHost);
            EXPECT_EQ(target.mPort, row.mPort);
        }
    }
    // The file's name is kept enciphered.
    UString scrambled;
    // The enciphered form is printed when the comparison below fails, and otherwise has no effect.
    UEEncryptUString(UString("GameReportTarget.txt"), scrambled);
    EXPECT_EQ(VHPGSReportFileName(), "GameReportTarget.txt") << scrambled.GetText();
    // The stored constant itself must not contain the readable word.
    EXPECT_EQ(std::string(kVHPGSReportFileScrambled).find("Report"), std::string::npos);
}

// A history of a human host (record 1, the viewer), a human client and a computer player.
VHStatisticsHistory TwoHumanGame()
{
    VHStatisticsHistory history;
    history.mStartTime = 4242;
    history.mEndTime = 90000;
    // Record 0 keeps its defaults and stands for no player; players are numbered from 1, as is the
    // viewer index.
    history.mRecords.resize(4);
    const char* const names[] = {"", "Ann", "Bob", "Computer"};
    for (size_t p = 1; p < 4; ++p) {
        VHStatisticsRecord& record = history.mRecords[p];
        record.mName = UWideString(names[p]);
        record.mIsHuman = p < 3;
        // No player's result is 0, which makes the game count as finished: Ann has 1, the other
        // two have 2.
        record.mGameResult = p == 1 ? 1 : 2;
        record.mSlot = p == 1 ? 254 : static_cast<uint8_t>(p);
        // Statistic 3 is reported as units killed and statistic 4 as units lost, so Bob, record 2,
        // has 20 killed and 2 lost. Values that differ per player and per field reveal a mix-up.
        record.mStatistics.Set(3, static_cast<long>(10 * p));
        record.mStatistics.Set(4, static_cast<long>(p));
    }
    history.mViewerIndex = 1;
    return history;
}

// Starts from a history that may be sent and changes one thing in each copy, so each refusal has a
// single cause.
TEST(VHPGSReportsTest, OnlyTheHostOfAFinishedGameOfTwoHumansSends)
{
    EXPECT_TRUE(VHShouldSendPGSReports(TwoHumanGame()));
    VHStatisticsHistory oneHuman = TwoHumanGame();
    oneHuman.mRecords[2].mIsHuman = false;
    EXPECT_FALSE(VHShouldSendPGSReports(oneHuman));
    VHStatisticsHistory client = TwoHumanGame();
    // Record 2 is Bob, a human who is not the host.
    client.mViewerIndex = 2;
    EXPECT_FALSE(VHShouldSendPGSReports(client));
    VHStatisticsHistory unfinished = TwoHumanGame();
    // One player without a result is enough to hold the reports back, even a computer player.
    unfinished.mRecords[3].mGameResult = 0;
    EXPECT_FALSE(VHShouldSendPGSReports(unfinished));
    // A history without records must be refused without reading any.
    EXPECT_FALSE(VHShouldSendPGSReports(VHStatisticsHistory()));
}

// Opens a real UDP socket on this machine as the receiver of the reports and points the file
// system at a folder of the test's own. A test writes the target file with WriteTarget, sends, and
// then reads the datagrams back with Received. The port is chosen anew for each test, so mPort has
// to be used when writing the file.
class VHPGSReportsSendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mProtocol = NETestProtocol();
        ASSERT_NE(mProtocol, nullptr);
        mListener = PlatSocketOpen(kPlatSocketDatagram);
        PlatSockAddrIn address = {};
        // The port stays 0, which lets the system pick a free one at the bind.
        address.mFamily = kPlatAddressFamilyIPv4;
        address.mAddress = PlatSocketParseIPv4("127.0.0.1");
        ASSERT_NE(PlatSocketBind(mListener, &address), 0);
        PlatSockAddrIn bound = {};
        // Asks the socket for the port the system picked, since `address` still says 0.
        ASSERT_NE(PlatSocketGetName(mListener, &bound), 0);
        // The port comes in network byte order and is swapped for a little-endian machine: port
        // 4000, 0x0FA0, is read as 0xA00F and turned back, so the file can hold it in decimal.
        mPort = static_cast<uint16_t>((bound.mPort >> 8) | (bound.mPort << 8));
        // Both are copied before FSInitialize is given the test's folder, so that TearDown can
        // restore them.
        mVolume = gStartupVolume;
        mDirectory = gStartupDirectory;
        FSInitialize(mFolder.GameFolder());
    }
    void TearDown() override
    {
        PlatSocketClose(mListener);
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
    }
    void WriteTarget(const std::string& text)
    {
        mFolder.WriteNative(VHPGSReportFileName(), Bytes(text.begin(), text.end()));
    }
    // Up to `count` datagrams, each waited for at most `waitMs`.
    std::vector<Bytes> Received(size_t count, uint32_t waitMs = kNETestWaitMs)
    {
        std::vector<Bytes> datagrams;
        // Ends when `count` have come, when a wait runs out, or when a receive fails or gives no
        // bytes. The list may therefore be shorter than asked, and its size has to be checked
        // before indexing.
        while (datagrams.size() < count && PlatSocketWait(mListener, kPlatSocketWaitRead, waitMs) ==
                                               static_cast<int32_t>(kPlatSocketWaitRead)) {
            unsigned char buffer[512];
            // One call takes one whole datagram; the longest expected here, the computer player's,
            // has 32 bytes.
            const int32_t got = PlatSocketRecvFrom(mListener, buffer, sizeof buffer, nullptr);
            if (got <= 0)
                break;
            datagrams.emplace_back(buffer, buffer + got);
        }
        return datagrams;
    }
    // Whether anything more arrives within a short wait.
    bool MoreArrives() { return !Received(1, 50).empty(); }

    NEProtocol* mProtocol = nullptr;
    PlatSocket mListener{};
    uint16_t mPort = 0;
    FSTestFolder mFolder;
    UString mVolume;
    UString mDirectory;
};

TEST_F(VHPGSReportsSendTest, ATwoHumanGameSendsTheGameThenEachPlayerInRecordOrder)
{
    WriteTarget("127.0.0.1 " + std::to_string(mPort) + "\n");
    VHPGSReportTarget target;
    // This reads the file back through the production code, so a fault in the file is reported
    // apart from one in sending.
    ASSERT_TRUE(VHReadPGSReportTarget(target));
    const VHStatisticsHistory history = TwoHumanGame();
    const std::vector<VHPGSPlayerReport> players = VHMakePGSPlayerReports(history);
    ASSERT_TRUE(VHSendPGSReports(target, VHMakePGSGameReport(history, players), players));
    const std::vector<Bytes> datagrams = Received(4);
    // An ASSERT, because the lines below index all four: one game and three players.
    ASSERT_EQ(datagrams.size(), 4u);
    EXPECT_FALSE(MoreArrives());
    // The game is numbered by its start time, 4242; then come the end time, three players and two
    // humans.
    EXPECT_EQ(datagrams[0], Join({U32(1000), U32(4242), U32(90000), U32(3), U32(2)}));
    // After the kind and game number come units lost, units killed, the result and the human flag,
    // so Ann's 1 lost stands before her 10 killed.
    EXPECT_EQ(datagrams[1], Join({U32(1001), U32(4242), U32(1), U32(10), U32(1), Bytes{1},
                                  Bytes{'A', 'n', 'n', 0}}));
    EXPECT_EQ(datagrams[2], Join({U32(1001), U32(4242), U32(2), U32(20), U32(2), Bytes{1},
                                  Bytes{'B', 'o', 'b', 0}}));
    // Computer players are numbered in the order met.
    const Bytes computer = Join({U32(1001), U32(4242), U32(3), U32(30), U32(2), Bytes{0},
                                 Bytes{'C', 'o', 'm', 'p', 'u', 't', 'e', 'r', '0', '1', 0}});
    // "Computer" becomes "Computer01", and the human flag is 0.
    EXPECT_EQ(datagrams[3], computer);
}

TEST_F(VHPGSReportsSendTest, NoFileABadFileOrOneHumanSendNothing)
{
    VHStatisticsHistory oneHuman = TwoHumanGame();
    oneHuman.mRecords[2].mIsHuman = false;
    // The summary's road needs a communications object; any will do for the gate.
    struct Silent : NESynchronousCommunications
    {
        Silent() : NESynchronousCommunications(0) {}
        void ExecuteRemovePlayer(uint8_t, bool, bool, bool) override {}
        uint64_t GetCurrentCommunicationsTick() override { return 0; }
        bool IsClient() override { return false; }
        bool IsServer() override { return true; }
        ESResult ProcessGuaranteedLocalUserInput(NEMessage*, uint8_t) override { return keseOK; }
        ESResult ProcessLocalUserInput(NEMessage*, uint8_t) override { return keseOK; }
        ESResult SearchForGame(bool) override { return keseOK; }
        void SetCurrentCommunicationsTick(uint64_t) override {}
    } communications;
    NESynchronousCommunications* const saved = gCommunications;
    // The object is local to this test, so the global has to be given its old value before the
    // test returns.
    gCommunications = &communications;
    // Must come before the first WriteTarget, while the test's folder has no target file.
    EXPECT_FALSE(VHSendPGSReportsOfHistory(TwoHumanGame()));
    // Host and port are right here; the extra words alone make the file bad.
    WriteTarget("127.0.0.1 " + std::to_string(mPort) + " and more");
    EXPECT_FALSE(VHSendPGSReportsOfHistory(TwoHumanGame()));
    // The file is good now, so the refusal that follows can come only from the history with one
    // human.
    WriteTarget("127.0.0.1 " + std::to_string(mPort));
    EXPECT_FALSE(VHSendPGSReportsOfHistory(oneHuman));
    // One short wait covers all three refusals, since anything they had sent would be waiting at
    // the listener.
    EXPECT_FALSE(MoreArrives());
    // With a good file the whole road sends.
    EXPECT_TRUE(VHSendPGSReportsOfHistory(TwoHumanGame()));
    EXPECT_EQ(Received(4).size(), 4u);
    EXPECT_FALSE(MoreArrives());
    // The checks above are all EXPECT, which carry on after a failure, so this line is reached
    // either way.
    gCommunications = saved;
}

} // namespace
