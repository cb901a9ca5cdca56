// The registration of the game's lobby pieces at an opening: with the data root's catalogue beside
// the lobby's layout both catalogues bind, the lobby's music is the game's, the game's layout
// types and product name are in; a catalogue lacking an entry fails the lobby's start with the
// binding's text, and the lobby's shutdown empties the lobby's holders.
#include "VHLobbyRegister.h"

#include "LobbyHarness.h"
#include "LobbyResources.h"
#include "QORLobby.h"
#include "ResourceConfig.h"
#include "VHLobbyCatalogue.h"
#include "VHLobbyResources.h"
#include "VHLobbySettings.h"
#include "VHLobbySound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace QORAPI;

namespace {

// The lobby core's test layout with the catalogue included, and the catalogue's files beside it
// (the complete one, or the given text).
struct CatalogueLobby
{
    explicit CatalogueLobby(const std::string& catalogue = std::string())
    {
        for (const auto& [name, bytes] : VHLobbyCatalogue::CatalogueFiles()) {
            const std::string relative = name.substr(std::string("Lobby/").size());
            Write(relative, relative == "Catalogue.cfg" && !catalogue.empty() ? catalogue : bytes);
        }
        Write("_LobbyMaster.cfg", VHLobbySettings::LobbyCoreLayoutFiles().front().second +
                                      "#include \"Catalogue.cfg\"\n");
    }
    ~CatalogueLobby()
    {
        LobbyShutdown();
        LobbySetResourceHooks(nullptr, nullptr);
        LobbySetContainerFactory(nullptr);
        VHLobbyResource_Destroy();
        LobbyResource_UnloadResources();
    }
    void Write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path path = mLobby.mFolder.Native(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    LobbyTest::LobbyHarness mLobby{LobbyTest::LobbyHarness::Layout::None};
};

TEST(VHLobbyRegisterTest, AnOpeningBindsBothCataloguesWithTheGamesMusicTypesAndName)
{
    CatalogueLobby lobby;
    ASSERT_TRUE(VHLobbyInit()) << LobbyGetInitError();
    EXPECT_EQ(LobbyGlobal_Cancel_String.GetString(), "Cancel");
    EXPECT_EQ(QORStatus_ConnRefused_String.GetString(),
              VHLobbyCatalogue::EntryText("QORStatus", "ConnRefused"));
    EXPECT_NE(ServerListCtrl_SkillExpert_Image.get(), nullptr);
    EXPECT_EQ(gVHLobbyGame_EveryoneOnSameTeam.GetString(),
              VHLobbyCatalogue::EntryText("VHLobbyGame", "EveryoneOnSameTeam"));
    EXPECT_NE(dynamic_cast<VHLobbyMusic*>(LobbyGlobal_LobbyMusic_Sound.get()), nullptr);
    for (const char* const type : {"GameOptionsCtrl", "PlayerOptionsCtrl", "VHLobbyColorButton",
                                   "VHLobbyFileDialog", "VHLobbyConnectDialog"})
        EXPECT_NE(ResourceConfigTable::FindAllocator(type), nullptr) << type;
    EXPECT_EQ(LobbyGetProductName(), "Varnhold");
    // The lobby's shutdown empties its catalogue.
    LobbyShutdown();
    EXPECT_TRUE(LobbyGlobal_Cancel_String.empty());
    EXPECT_EQ(ServerListCtrl_SkillExpert_Image.get(), nullptr);
    VHLobbyResource_Destroy();
    EXPECT_TRUE(gVHLobbyGame_EveryoneOnSameTeam.empty());
}

TEST(VHLobbyRegisterTest, ANegativeCatalogueFailsTheLobbysStartWithTheBindingsText)
{
    for (const VHLobbyCatalogue::BrokenCatalogue& broken : VHLobbyCatalogue::BrokenCatalogues()) {
        // The game puts LobbyGlobal in itself: without the layout's group the first string of it
        // is the one missing.
        const std::string expected =
            broken.mName == "NoLobbyGlobal"
                ? "String resource not found: Cancel (ResourceGroup: LobbyGlobal)"
                : broken.mError;
        SCOPED_TRACE(broken.mName);
        CatalogueLobby lobby(broken.mText);
        EXPECT_FALSE(VHLobbyInit());
        EXPECT_EQ(LobbyGetInitError(), expected);
        // The lobby shows its error dialog in place of its screens.
        EXPECT_NE(LobbyGetContainer(), nullptr);
        EXPECT_FALSE(LobbyOnLoginScreen());
    }
}

TEST(VHLobbyRegisterTest, PlayerColoursTakeEachChannelTruncatedAndClamped)
{
    struct Case
    {
        float mComponent;
        uint64_t mChannel;
    };
    const Case cases[] = {{1.0f, 255}, {0.5f, 127},   {0.0f, 0},  {1.5f, 255},
                          {-0.2f, 0},  {0.999f, 254}, {0.004f, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(VHLobbyColorChannel(c.mComponent), c.mChannel) << c.mComponent;
    uint64_t colors[16];
    for (uint64_t& color : colors)
        color = 7;
    VHLobbyGetPlayerColors(colors, 0);
    EXPECT_EQ(colors[0], 7u);
    VHLobbyGetPlayerColors(colors, 2);
    EXPECT_EQ(colors[2], 7u);
}

} // namespace
