// The main screen's opening: the version shown, the online link let go, and the command line's
// games posted to the interface's next pass, each acting once: the random map starts loading on
// the local server; a saved game starts loading on a new local server with the options reset for
// it; and a saved game that is missing or damaged, or whose local server could not be started, is
// reported through the presentation's load failure with its text and name, nothing handed to the
// server.
#include "VHUIEMainScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "FSPersistent.h"
#include "TMTime.h"
#include "UITextLabel.h"
#include "VHCommandLineGame.h"
#include "VHJoinIdentity.h"
#include "VHApplicationGameLayer.h"
#include "VHLockHolds.h"
#include "VHModSaveBlock.h"
#include "VHPSaveGameHeader.h"
#include "VHPresentationHost.h"
#include "VHQorNet.h"
#include "VHSaveLoad.h"
#include "VHSetupScreenTestSupport.h"
#include "VHWorld.h"

extern FSPath* gDataPath;

namespace {

// The presentation's reports of a game that could not start, with the game the options name.
class ReportingPresentation : public VHPresentationHost
{
public:
    void ReportGameLoadFailure(const UWideString& text) override
    {
        const VHReadHold hold(gGameOptions->mLock);
        mReports.push_back(std::string(text.GetText()) + " / " +
                           std::to_string(gGameOptions->mGameType) + " " +
                           gGameOptions->mMapType.GetText());
    }
    void ReportHostFailure() override { mReports.push_back("host"); }
    std::vector<std::string> mReports;
};

// An online link that says when it goes.
class CountedLink : public VHQorNet
{
public:
    explicit CountedLink(int& deleted) : mDeleted(deleted) {}
    ~CountedLink() override { ++mDeleted; }
    int& mDeleted;
};

// A chunk of four bytes under its tag.
class FourByteChunk : public FSPersistent
{
public:
    explicit FourByteChunk(std::int64_t tag) : FSPersistent(tag) {}
    ESResult Load(unsigned long, unsigned long, FSFile&) override { return keseOK; }
    ESResult Save(unsigned long, unsigned long, FSFile& file) override
    {
        const unsigned char bytes[4] = {1, 2, 3, 4};
        unsigned long written = 0;
        return file.Write(bytes, sizeof bytes, written);
    }
    FSPersistent* CreateDefault() const override { return new FourByteChunk(mTagID); }
};

// The clock the seed of a load is taken from, driven by the test.
uint64_t sTicks = 0;
uint64_t DrivenCounter()
{
    return sTicks;
}

class VHUIEMainScreenTest : public VHSetupScreenTest
{
protected:
    void SetUp() override
    {
        VHSetupScreenTest::SetUp();
        UIForm* const screen = Form(kVHMainScreenForm);
        screen->SetControlCount(10);
        const GERectangle cell = GERectangle::FromEdges(0, 0, 100, 20);
        for (const unsigned long id : {5ul, 8ul}) {
            mLabels.push_back(std::make_unique<UITextLabel>(id, cell, screen, id, 0));
            screen->SetControl(id, mLabels.back().get());
        }
        mLabels.back()->SetDisplayMode(0);
        VHSetPresentationHost(&mPresentation);
        mVolume = gStartupVolume;
        mDirectory = gStartupDirectory;
        FSInitialize(mFolder.GameFolder());
        // The data path is the game folder, whose saved games the main screen looks up.
        mFolder.MakeFolder("Saved Games");
        FSFileSpec data;
        FSGetVolumeAndDirectory(mFolder.GameFolder(), data);
        mPath = new FSPath();
        mPath->AddDirectory(data, true);
        mSavedPath = gDataPath;
        gDataPath = mPath;
    }
    void TearDown() override
    {
        gDataPath = mSavedPath;
        mPath->Dereference();
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
        VHSetPresentationHost(nullptr);
        TMSetCounterFunction(nullptr);
        gCommandLineSavedGame = UString();
        gCommandLineRandomMap = -1;
        gCommandLineRandomSeed = -1;
        gCommandLineRevealMap = false;
        gCommandLineRandomMapRevealed = true;
        delete gQorNet;
        gQorNet = nullptr;
        VHSetupScreenTest::TearDown();
    }
    // The main screen opens: its open event, then the interface's pass that runs what it posted.
    void OpenMainScreen()
    {
        UIEvent* const open = new VHUIEMSEOpen();
        open->ProcessEvent(Form(kVHMainScreenForm), nullptr);
        open->Dereference();
    }
    // A saved game of the folder that passes the load check: a header listing the chunks a game
    // needs, each of them four bytes, then the mod block.
    void WriteSavedGame(const std::string& name)
    {
        VHPSaveGameHeader header;
        header.mMinorVersion = gSaveGameMinorVersion;
        header.mChunkIDs = {1, 2, 3, 4, 5, 6, 7, 10, 11};
        FSMemoryFile block(4096, true, 1);
        ASSERT_EQ(header.Save(header.mMajorVersion, header.mMinorVersion, block), keseOK);
        std::vector<FSPersistent*> chunks;
        for (const std::int64_t id : header.mChunkIDs)
            chunks.push_back(new FourByteChunk(id));
        ASSERT_EQ(WriteSaveGameChunks(chunks, block), keseOK);
        FSMemoryFile whole(4096, true, 1);
        ASSERT_EQ(block.Save(whole), keseOK);
        ASSERT_EQ(VHModWriteSaveBlock(whole), keseOK);
        mFolder.WriteNative(
            "Saved Games/" + name,
            std::vector<unsigned char>(whole.GetData(), whole.GetData() + whole.GetDataLength()));
    }
    const UITextLabel* MainLabel(unsigned long id) const
    {
        return dynamic_cast<const UITextLabel*>(Form(kVHMainScreenForm)->GetControl(id));
    }

    ReportingPresentation mPresentation;
    std::vector<std::unique_ptr<UITextLabel>> mLabels;
    FSTestFolder mFolder;
    FSPath* mPath = nullptr;
    FSPath* mSavedPath = nullptr;
    UString mVolume;
    UString mDirectory;
};

TEST_F(VHUIEMainScreenTest, OpeningShowsTheVersionAndLetsTheOnlineLinkGo)
{
    int deleted = 0;
    gQorNet = new CountedLink(deleted);
    OpenMainScreen();
    EXPECT_EQ(std::string(MainLabel(5)->GetText().GetText()), gGameVersion);
    EXPECT_NE(MainLabel(8)->GetDisplayMode(), 0);
    EXPECT_EQ(gQorNet, nullptr);
    EXPECT_EQ(deleted, 1);
    // Without a game of the command line nothing starts.
    mUI->RunPass();
    EXPECT_TRUE(mCommunications.mSent.empty());
    EXPECT_TRUE(mPresentation.mReports.empty());
}

TEST_F(VHUIEMainScreenTest, TheCommandLinesRandomMapStartsInTheNextPassOnlyOnce)
{
    gCommandLineRandomMap = 3;
    gCommandLineRandomSeed = 9;
    OpenMainScreen();
    // Posted, not run within the opening.
    EXPECT_TRUE(mCommunications.mSent.empty());
    EXPECT_EQ(gCommandLineRandomMap, 3);
    mUI->RunPass();
    EXPECT_EQ(mCommunications.mSent, (std::vector<std::string>{"start 1 9"}));
    EXPECT_EQ(mOptions.mMapSize, 3u);
    EXPECT_EQ(mOptions.mGameType, kVHGameRandomMap);
    EXPECT_EQ(std::string(mOptions.mPlayers[0].mName.GetText()), "Human");
    EXPECT_EQ(mOptions.mPlayers[1].mType, kVHSlotComputer);
    EXPECT_TRUE(gCommandLineRevealMap);
    // The screen opened again (a window's tables screen in the place of the first) starts
    // nothing more.
    OpenMainScreen();
    mUI->RunPass();
    EXPECT_EQ(mCommunications.mSent.size(), 1u);
    EXPECT_TRUE(mPresentation.mReports.empty());
}

// The game of -newgame starts as that of -randommap does, with the map left unexplored.
TEST_F(VHUIEMainScreenTest, TheCommandLinesNewGameStartsItsRandomMapUnexplored)
{
    gCommandLineRandomMap = 2;
    gCommandLineRandomSeed = 7;
    gCommandLineRandomMapRevealed = false;
    OpenMainScreen();
    mUI->RunPass();
    EXPECT_EQ(mCommunications.mSent, (std::vector<std::string>{"start 1 7"}));
    EXPECT_EQ(mOptions.mMapSize, 2u);
    EXPECT_EQ(mOptions.mGameType, kVHGameRandomMap);
    EXPECT_FALSE(gCommandLineRevealMap);
}

TEST_F(VHUIEMainScreenTest, ASavedGameThatCannotBeLoadedIsReportedWithItsNameAndText)
{
    mFolder.WriteNative("Saved Games/damaged.vhs", {'n', 'o', ' ', 's', 'a', 'v', 'e'});
    const struct
    {
        const char* mFile;
        const char* mReport;
    } cases[] = {
        {"missing.vhs", "The file couldn't be opened. / 2 missing.vhs"},
        {"damaged.vhs", "The save game isn't valid. / 2 damaged.vhs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mFile);
        mPresentation.mReports.clear();
        mOptions.SetDefaults();
        gCommandLineSavedGame = UString(c.mFile);
        OpenMainScreen();
        mUI->RunPass();
        EXPECT_EQ(mPresentation.mReports, (std::vector<std::string>{c.mReport}));
        EXPECT_TRUE(gCommandLineSavedGame.IsEmpty());
        EXPECT_TRUE(mCommunications.mSent.empty());
        // Once only.
        OpenMainScreen();
        mUI->RunPass();
        EXPECT_EQ(mPresentation.mReports.size(), 1u);
    }
}

TEST_F(VHUIEMainScreenTest, TheCommandLinesSavedGameStartsLoadingOnANewLocalServerOnce)
{
    WriteSavedGame("kept-1.vhs");
    TMSetCounterFunction(&DrivenCounter);
    sTicks = 4321 * TMGetCounterFrequency() / 1000;
    const uint32_t now = TMGetTime();
    VHRecordingCommunications started(true);
    const struct
    {
        const char* mWhat;
        VHRecordingCommunications* mServer;
        std::vector<std::string> mSent;
        std::vector<std::string> mReports;
    } cases[] = {
        {"started", &started, {"start 1 " + std::to_string(now)}, {}},
        // The game's port taken by another game of this machine: no server to load on.
        {"not started",
         nullptr,
         {},
         {"The game's server could not be started: the game's network port is taken (is another "
          "game hosted on this machine?) / 2 kept-1.vhs"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        VHLocalServerServices local;
        local.mCommunications = c.mServer;
        VHSetUserInterfaceServices(&local);
        mPresentation.mReports.clear();
        started.mSent.clear();
        // Options left from an earlier game, which the load resets.
        mOptions.SetDefaults();
        mOptions.mMapSize = 5;
        mOptions.mMultiplayer = true;
        for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s) {
            mOptions.mPlayers[s].mSlot = s;
            mOptions.mPlayers[s].mType = kVHSlotHuman;
        }
        gCommandLineSavedGame = UString("kept-1.vhs");
        OpenMainScreen();
        // Posted, not run within the opening.
        EXPECT_EQ(local.mNewServers, 0);
        mUI->RunPass();
        EXPECT_EQ(local.mNewServers, 1);
        EXPECT_EQ(local.mPrepared, c.mServer != nullptr ? 1 : 0);
        EXPECT_EQ(started.mSent, c.mSent);
        EXPECT_EQ(mPresentation.mReports, c.mReports);
        EXPECT_TRUE(mCommunications.mSent.empty());
        // The options of a saved game of its name, reset: the players come from the file, every
        // entry is a new one.
        EXPECT_EQ(mOptions.mGameType, kVHGameSavedGame);
        EXPECT_EQ(std::string(mOptions.mMapType.GetText()), "kept-1.vhs");
        EXPECT_FALSE(mOptions.mMultiplayer);
        EXPECT_EQ(mOptions.mMapSize, 1u);
        for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(mOptions.mPlayers[s].mSlot, 0u);
            EXPECT_EQ(mOptions.mPlayers[s].mType, kVHSlotEmpty);
        }
        // Once only.
        OpenMainScreen();
        mUI->RunPass();
        EXPECT_EQ(local.mNewServers, 1);
        EXPECT_EQ(started.mSent.size(), c.mSent.size());
        EXPECT_EQ(mPresentation.mReports.size(), c.mReports.size());
        gCommunications = &mCommunications;
        VHSetUserInterfaceServices(&mServices);
    }
}

} // namespace
