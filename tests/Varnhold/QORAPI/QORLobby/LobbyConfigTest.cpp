// The lobby settings' lines, the lobby's keys and the game's keys through the allocator.
#include "LobbyConfig.h"

#include "VHLobbySettings.h"

#include <gtest/gtest.h>

#include <memory>

using namespace QORAPI;

namespace {

// Takes the place of a game's own config. ReadGameKey claims a single key and answers false for
// the others, which is how ReadKey can report "Unknown" as unread.
class GameConfig : public LobbyConfig
{
public:
    bool ReadGameKey(const std::string& key, const std::string& value) override
    {
        if (key != "VHFileTransferPort")
            return false;
        mFileTransferPort = LobbyConfigPort(value, mFileTransferPort);
        return true;
    }
    // Starts at 1, so the comparison with kFileTransferPort below shows that the key was read, as
    // long as that constant is not 1 itself.
    uint16_t mFileTransferPort = 1;
};

LobbyConfig* MakeGameConfig()
{
    return new GameConfig();
}

TEST(LobbyConfigTest, LinesAndDefaults)
{
    struct Case
    {
        const char* mText;
        bool mPublic;
        uint16_t mPingCeiling;
        bool mNoPing;
        uint16_t mLobbyPort;
        uint16_t mLanPort;
        const char* mDirServer;
    };
    // The third text has a lower-case key, a trailing comment, a carriage return and a colon
    // without a space. In the fourth, 70000 is above the 65535 a uint16_t can hold, so 27900
    // stays. In the last, "Public true" has no colon and leaves mPublic false.
    const Case cases[] = {
        {"", false, 1000, false, 27900, 8585, ""},
        {"Public: yes\nPingCeiling: 250\nNoPingInProgress: 1\n", true, 250, true, 27900, 8585, ""},
        {"lobbyport: 4000 // a comment\r\nLanBroadcastPort:9000\n", false, 1000, false, 4000, 9000,
         ""},
        // Bad values keep the earlier ones; later lines override earlier ones.
        {"LobbyPort: 70000\nLanBroadcastPort: 0\nPingCeiling: -5\nLobbyPort: x1\n", false, 1000,
         false, 27900, 8585, ""},
        {"DirServer: a:1\nDirServer: 127.0.0.1:27910\nPublic true\n", false, 1000, false, 27900,
         8585, "127.0.0.1:27910"},
    };
    for (const Case& c : cases) {
        // A fresh config for each case: ParseText keeps earlier values, so a shared one would
        // carry them into the next case.
        LobbyConfig config;
        config.ParseText(c.mText);
        EXPECT_EQ(config.mPublic, c.mPublic) << c.mText;
        EXPECT_EQ(config.mPingCeiling, c.mPingCeiling) << c.mText;
        EXPECT_EQ(config.mNoPingInProgress, c.mNoPing) << c.mText;
        EXPECT_EQ(config.mLobbyPort, c.mLobbyPort) << c.mText;
        EXPECT_EQ(config.mLanBroadcastPort, c.mLanPort) << c.mText;
        EXPECT_EQ(config.mDirServer, c.mDirServer) << c.mText;
    }
}

TEST(LobbyConfigTest, TheGameReadsItsKeysThroughTheAllocator)
{
    LobbyConfig::mAllocator = &MakeGameConfig;
    std::unique_ptr<LobbyConfig> config(LobbyConfig::Create());
    // The hook is static, so it is cleared before the first assertion that can leave the test
    // early. The second Create below also needs it null to give a plain LobbyConfig.
    LobbyConfig::mAllocator = nullptr;
    config->ParseText(VHLobbySettings::LobbySettingsText());
    auto* const game = dynamic_cast<GameConfig*>(config.get());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->mFileTransferPort, VHLobbySettings::kFileTransferPort);
    EXPECT_EQ(game->mDirServer, VHLobbySettings::kDirServer);
    EXPECT_FALSE(game->ReadKey("Unknown", "1"));
    std::unique_ptr<LobbyConfig> plain(LobbyConfig::Create());
    EXPECT_EQ(dynamic_cast<GameConfig*>(plain.get()), nullptr);
}

} // namespace
