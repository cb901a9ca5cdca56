// The steps of phase 1 on the synthetic data root and the headless kit: the display, the game
// window and the corrected preferences saved at once, the render state, fonts and render objects,
// the game view rectangle and the screen changes, the sound engine's channels, the user folders,
// the sound object the database holds, the data search paths, and the order of the shut-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FSArchive.h"
#include "FSFile.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "GEModelManager.h"
#include "GERasterizer.h"
#include "GETextureManager.h"
#include "GEViewport.h"
#include "GEWindow.h"
#include "RTSMousePointer.h"
#include "SEStartup.h"
#include "UConfig.h"
#include "UIFontTable.h"
#include "VHDbFindFile.h"
#include "VHModHost.h"
#include "VHUnitSetManager.h"
#include "VHMouse.h"
#include "VHRenderObjects.h"
#include "VHStartupDisplay.h"
#include "VHStartupGraphics.h"
#include "VHStartupTestSupport.h"
#include "VHUIManager.h"

namespace {

using VHStartupTestSupport::VHStartupTest;

// True only for a folder; a plain file of that name counts as missing.
bool Exists(const std::string& path)
{
    return std::filesystem::is_directory(path);
}

TEST_F(VHStartupTest, PhaseOneRunsEveryStepOnTheHeadlessKit)
{
    StartUp();
    ASSERT_NE(gRasterizer, nullptr);
    EXPECT_EQ(gRasterizer, GERasterizer::sActiveRasterizer);
    // The preferred "Direct3D" is not there: the first rasterizer is taken and remembered.
    EXPECT_EQ(std::string(gGamePreferences.mSettings.mRasterizerName.GetText()),
              gRasterizer->GetName().GetText());
    ASSERT_NE(gGameWindow, nullptr);
    EXPECT_NE(gGameWindow->GetNativeHandle(), nullptr);
    ASSERT_EQ(gDisplayRasterizers.size(), 1u);
    ASSERT_EQ(gDisplayRasterizers[0].mScreens.size(), 1u);
    EXPECT_EQ(gDisplayRasterizers[0].mScreens[0].mModes.size(), 6u);

    const GERScreenState& state = *gRasterizer->GetScreenState(gRasterizer->mCurrentScreen);
    EXPECT_EQ(state.mZCompare, 2u);
    EXPECT_EQ(state.mAlphaCompareState, 6u);
    EXPECT_EQ(gRasterizer->mAmbientColor.red, 1.0f);
    EXPECT_FLOAT_EQ(gRasterizer->mWaterAnimationSpeed, 3.1415927f);

    for (VHRenderObject* const object :
         std::vector<VHRenderObject*>{gROTerrain, gROGroundShadows, gROUnits, gROWater, gROEffects})
        EXPECT_NE(object, nullptr);

    ASSERT_NE(gConductor, nullptr);
    EXPECT_EQ(SEMixer::sActiveMixer, gConductor);
    EXPECT_EQ(gConductor->GetChannelGroupCount(), 8u);
    EXPECT_EQ(gConductor->GetLatency(), 200u);
    const std::string music = gConductor->GetMusicFolder().GetText();
    // The expected ending is 11 characters long once the doubled backslashes are read as one each.
    // A separator left at the end would shift the last 11 characters and fail the comparison.
    EXPECT_EQ(music.substr(music.size() - 11), "\\Data\\Music") << "without its last separator";
    ASSERT_NE(gSoundManager, nullptr);
    EXPECT_EQ(gSoundManager->GetMaxChannels(), 32);

    ASSERT_NE(gMouse, nullptr);
    EXPECT_EQ(gMouse->GetRight(), gGameWindow->GetWidth());
    EXPECT_TRUE(gMouse->IsLoaded());
    ASSERT_NE(gUIManager, nullptr);
    EXPECT_STREQ(gUIManager->GetTableFolder().GetText(), "db\\");

    // This flag is set in the tests that call UShutdown themselves and in those that never call
    // StartUp.
    mShutDown = true;
    UShutdown(true, false);
    EXPECT_EQ(gGameWindow, nullptr);
    EXPECT_EQ(gRasterizer, nullptr);
    EXPECT_EQ(GERasterizer::sActiveRasterizer, nullptr);
    EXPECT_TRUE(gDisplayRasterizers.empty());
    EXPECT_TRUE(UIFontTable::GetFonts().empty());
    // These two are the first and the last font of the table, so both of its ends are checked.
    EXPECT_EQ(gFontArial8, nullptr);
    EXPECT_EQ(gFontTahoma72, nullptr);
    EXPECT_EQ(gROTerrain, nullptr);
    EXPECT_EQ(gSoundManager, nullptr);
    EXPECT_EQ(gConductor, nullptr);
    EXPECT_EQ(gMouse, nullptr);
    EXPECT_EQ(gUIManager, nullptr);
    EXPECT_EQ(gTextureManager, nullptr);
    EXPECT_EQ(gModelManager, nullptr);
}

// A size the screen does not list becomes 800 x 600 x 16, written to the configuration before the
// program goes on.
TEST_F(VHStartupTest, AnUnlistedWindowSizeFallsBackAndIsSavedAtOnce)
{
    {
        // The inner block closes the stream, so the text is in the file before StartUp reads the
        // configuration.
        std::ofstream config(mConfig);
        config << "[Game]\nGame Window Width = 1000\nGame Window Height = 700\n"
                  "Game Bit Depth = 32\nFull Screen = 0\n";
    }
    StartUp();
    EXPECT_EQ(sGameWidth, 800);
    EXPECT_EQ(sGameHeight, 600);
    // Read back from the file, not from the loaded store.
    PlatConfigInternal::Unload();
    long width = 0;
    long height = 0;
    long depth = 0;
    // The result codes are checked as well as the values: after the store was unloaded, a key that
    // was never written to the file would not be found.
    EXPECT_EQ(UConfig::GetValue("Game", "Game Window Width", width), keseOK);
    EXPECT_EQ(UConfig::GetValue("Game", "Game Window Height", height), keseOK);
    EXPECT_EQ(UConfig::GetValue("Game", "Game Bit Depth", depth), keseOK);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // The depth falls back together with the size: 1000 x 700 x 32 becomes 800 x 600 x 16 as a
    // whole.
    EXPECT_EQ(depth, 16);
    ASSERT_NE(gGameWindow, nullptr);
    EXPECT_EQ(gGameWindow->GetWidth(), 800);
}

// Every font in table order, with the face of its text and its size; a second request shares it.
TEST_F(VHStartupTest, FontsAreMadeInTableOrderWithTheirFaces)
{
    StartUp();
    unsigned long count = 0;
    const VHFontEntry* const table = VHGetFontTable(count);
    ASSERT_EQ(count, 38u);
    const std::vector<UIFont*>& fonts = UIFontTable::GetFonts();
    // The loop below indexes the fonts with the table's count, so a different size has to stop the
    // test here.
    ASSERT_EQ(fonts.size(), count);
    // Indexed by mFaceText, so a value above 4 would read past the end. A new face in the table
    // needs its name added here at the same index.
    const char* const faces[] = {"", "Arial", "Times New Roman", "Courier New", "Tahoma"};
    for (unsigned long n = 0; n < count; ++n) {
        const VHFontEntry& entry = table[n];
        // mGlobal points at the global font variable, so this shows that the global and the font
        // list share one object, at the same position.
        EXPECT_EQ(*entry.mGlobal, fonts[n]) << entry.mName;
        EXPECT_STREQ(fonts[n]->GetFace().GetText(), faces[entry.mFaceText]) << entry.mName;
        EXPECT_EQ(fonts[n]->GetSize(), entry.mSize) << entry.mName;
        EXPECT_EQ(fonts[n]->GetStyle(), entry.mStyle) << entry.mName;
        // Sizes must rise only between neighbours of the same face and style. A change of either
        // starts a new run, which may begin with a smaller size.
        if (n > 0 && table[n - 1].mFaceText == entry.mFaceText &&
            table[n - 1].mStyle == entry.mStyle) {
            EXPECT_LT(table[n - 1].mSize, entry.mSize) << entry.mName;
        }
    }
    EXPECT_STREQ(table[0].mName, "gFontArial8");
    EXPECT_STREQ(table[12].mName, "gFontArialBold8");
    EXPECT_STREQ(table[count - 1].mName, "gFontTahoma72");
    // The table's own reference and the global's.
    EXPECT_EQ(gFontTahoma12->GetReferenceCount(), 2);
    EXPECT_NE(gFontTahoma12->GetPlatformFont(), nullptr);
}

// The design space is 1600 x 1200, and the view rectangle is scaled from it to the window. With a
// free camera the rectangle is taken as pixels and passes through unchanged.
TEST_F(VHStartupTest, GameViewIsScaledFromTheDesignSpaceUnlessTheCameraIsFree)
{
    StartUp();
    const long width = sGameWidth;
    const long height = sGameHeight;
    struct Case
    {
        long mWidth;
        long mHeight;
        bool mFree;
        GERectangle mDesign;
        GERectangle mPixels;
    };
    const GERectangle standard = GERectangle::FromEdges(0.0f, 35.0f, 1600.0f, 1085.0f);
    // At 800 x 600 the scale is one half: the top 35 gives 17.5 and the bottom 1085 gives 542.5,
    // which round up to 18 and 543. Scaled by the configured 640 x 480 the top would be 14, so the
    // case tells the two sizes apart.
    const Case cases[] = {
        {1600, 1200, false, standard, standard},
        {800, 600, false, standard, GERectangle::FromEdges(0.0f, 18.0f, 800.0f, 543.0f)},
        {800, 600, true, GERectangle::FromEdges(10.0f, 20.0f, 30.0f, 40.0f),
         GERectangle::FromEdges(10.0f, 20.0f, 30.0f, 40.0f)},
    };
    ASSERT_NE(gGameWindow, nullptr);
    const unsigned long windowWidth = gGameWindow->GetWidth();
    const unsigned long windowHeight = gGameWindow->GetHeight();
    for (const Case& c : cases) {
        // The window's size counts, not the configured one: a screen changed since the start (the
        // editor's 800 x 600 on a 640 x 480 configuration) has its view scaled to the window.
        sGameWidth = 640;
        sGameHeight = 480;
        // The window gets its size before the view is set, because the scale is taken from it at
        // that moment.
        gGameWindow->Resize(static_cast<unsigned long>(c.mWidth),
                            static_cast<unsigned long>(c.mHeight));
        gFreeCamera = c.mFree;
        // Set again for every case, so the check at the end of the loop shows that each call
        // clears it, with a free camera too.
        gCameraFollowing = true;
        VHSetGameViewRectangle(c.mDesign);
        const GERectangle& pixels = gViewport.mViewRectangle;
        EXPECT_EQ(pixels.left, c.mPixels.left) << c.mWidth << " free " << c.mFree;
        EXPECT_EQ(pixels.top, c.mPixels.top) << c.mWidth << " free " << c.mFree;
        EXPECT_EQ(pixels.right, c.mPixels.right) << c.mWidth << " free " << c.mFree;
        EXPECT_EQ(pixels.bottom, c.mPixels.bottom) << c.mWidth << " free " << c.mFree;
        EXPECT_FALSE(gCameraFollowing);
    }
    // The loop changed the configured size, the window and the view; all are put back so that the
    // resize below starts from the state StartUp left.
    gFreeCamera = false;
    sGameWidth = width;
    sGameHeight = height;
    gGameWindow->Resize(windowWidth, windowHeight);
    VHSetGameViewRectangle(standard);
    VHResizeGameScreen(800, 600, false);
    // The rectangle is reported in design units, so it still reaches to 1600 although the window
    // is 800 wide.
    const GERectangle design = VHGetGameViewRectangle();
    EXPECT_EQ(design.top, 35.0f);
    EXPECT_EQ(design.bottom, 1085.0f);
    EXPECT_EQ(design.right, 1600.0f);
    EXPECT_EQ(gGameWindow->GetWidth(), 800);
    EXPECT_EQ(gMouse->GetRight(), 800);
}

// A change of resolution stops the mouse-pointer thread and makes a new one only when one ran.
TEST_F(VHStartupTest, ChangingTheResolutionKeepsTheMousePointerThreadAsItWas)
{
    StartUp();
    ASSERT_NE(gMousePointer, nullptr);
    VHChangeGameScreen(800, 600, false);
    EXPECT_NE(gMousePointer, nullptr);
    GEVideoMode mode;
    ASSERT_EQ(gRasterizer->GetScreen(0)->GetCurrentMode(mode), keseOK);
    EXPECT_EQ(mode.mWidth, 800u);
    EXPECT_EQ(gGameWindow->GetHeight(), 600u);
    ASSERT_NE(gRasterizer->GetRenderSurface(0), nullptr);
    EXPECT_EQ(gRasterizer->GetRenderSurface(0)->GetWidth(), 800u);

    delete gMousePointer;
    // The pointer must be cleared as well as deleted: the next change looks at it to decide
    // whether a thread ran, and would otherwise find a dangling address.
    gMousePointer = nullptr;
    // A size other than the first one, so the checks on the window and the mouse cannot pass on
    // values left from the earlier change.
    VHChangeGameScreen(1024, 768, false);
    EXPECT_EQ(gMousePointer, nullptr);
    EXPECT_EQ(gGameWindow->GetWidth(), 1024);
    EXPECT_EQ(gMouse->GetBottom(), 768);
}

TEST_F(VHStartupTest, AMissingSavedGamesFolderIsMadeAgain)
{
    // Both spellings are removed, because a case-sensitive file system holds them as two folders.
    // Removing one that does not exist is no error, and finding either one after the start is
    // enough.
    const std::string below[] = {"/data/Saved Games", "/Data/Saved Games"};
    for (const std::string& folder : below)
        std::filesystem::remove_all(mRoot.mNative + folder);
    StartUp();
    EXPECT_TRUE(Exists(mRoot.mNative + below[0]) || Exists(mRoot.mNative + below[1]));
}

// The share of the mixer's channels, rounded to the nearest whole number and raised to 8.
TEST(VHSoundChannelsTest, ShareOfTheMixerRoundsAndKeepsAtLeastEight)
{
    struct Case
    {
        const char* mWhat;
        float mShare;
        unsigned long mMaximum;
        long mChannels;
    };
    // The product is rounded before the floor of 8 is applied: 0.28 of 32 is 8.96 and gives 9. The
    // mixer's count is no upper limit, as 2.0 of 64 gives 128. A product too large for 32 bits,
    // such as 3.2e11, ends at 8 and not at a huge count.
    const Case cases[] = {
        {"3.2 rounds to 3, raised to 8", 0.1f, 32, 8},
        {"the whole mixer", 1.0f, 32, 32},
        {"half", 0.5f, 32, 16},
        {"9.6 rounds up", 0.3f, 32, 10},
        {"8.96 rounds up past 8", 0.28f, 32, 9},
        {"exactly 8", 0.25f, 32, 8},
        {"no share", 0.0f, 32, 8},
        {"no channels", 1.0f, 0, 8},
        {"past the 32-bit range", 1.0e10f, 32, 8},
        {"more than the mixer", 2.0f, 64, 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHSoundChannels(c.mShare, c.mMaximum), c.mChannels) << c.mWhat;
}

// A sound manager that records the samples asked for and given back.
class RecordingSoundManager : public SESoundManager
{
public:
    RecordingSoundManager() = default;
    long Load(const UString& name, unsigned long, unsigned long) override
    {
        sLoaded.push_back(name.GetText());
        return 7;
    }
    ESResult Unload(unsigned long) override
    {
        ++sUnloads;
        return keseOK;
    }
    // Static, because the manager is made during StartUp and the unloads are read after UShutdown,
    // when the object is gone. The values therefore last from one round to the next and must be
    // reset by the test.
    static inline std::vector<std::string> sLoaded;
    static inline int sUnloads = 0;
};

// Runs in place of the function in the sounds slot, so it has to set gSoundManager itself and
// register its deletion for the shut-down.
long InstallRecordingSounds()
{
    gSoundManager = new RecordingSoundManager();
    URegisterShutdown(VHDeleteSoundManager);
    return 1;
}

// The database holds the media of sound 962 only when the table reaches past it.
TEST_F(VHStartupTest, TheHeldSoundLoadsOnlyWhenTheTableReachesPastIt)
{
    struct Case
    {
        unsigned long mSounds;
        bool mHeld;
    };
    // Sounds are numbered from 0, so a table of 962 ends at sound 961 and one of 963 is the first
    // to hold sound 962.
    for (const Case c : {Case{962, false}, Case{963, true}}) {
        mRoot.WriteSounds(c.mSounds);
        RecordingSoundManager::sLoaded.clear();
        RecordingSoundManager::sUnloads = 0;
        VHModOverridable* const slot = gVHInitializeSoundsSlot;
        const VHModFunction body = slot->mFunction;
        slot->mFunction = reinterpret_cast<VHModFunction>(&InstallRecordingSounds);
        StartUp();
        // The slot is global, so its own function goes back as soon as the start is done; later
        // starts would otherwise get the recording manager.
        slot->mFunction = body;
        const std::vector<std::string> held =
            c.mHeld ? std::vector<std::string>{"sound962.wav"} : std::vector<std::string>{};
        EXPECT_EQ(RecordingSoundManager::sLoaded, held) << c.mSounds;
        // Each round shuts down fully, then drops the data paths and the loaded configuration, so
        // the second start reads the new sound table from a clean state. The unload count is
        // complete only after the shut-down.
        UShutdown(true, false);
        EXPECT_EQ(RecordingSoundManager::sUnloads, c.mHeld ? 1 : 0) << c.mSounds;
        VHReleaseDataPaths();
        PlatConfigInternal::Unload();
    }
    mShutDown = true;
}

// A running mod's changed unit sets take the place of the game's table at their step.
FSPath* sModTables = nullptr;

// Answers only for the unit set table; for any other name it returns false and leaves file
// untouched, so the game's own table is used.
bool ServeModUnitSets(const UString& name, FSFileSpec*& file)
{
    if (std::string(name.GetText()).find("unitset") == std::string::npos)
        return false;
    std::vector<uint8_t> image;
    if (!VHDbReadBaseFile(sModTables, UString("db\\dbunitset.dat"), image))
        return false;
    // The image is a local vector that ends with this function, while the memory file is read
    // later, so the bytes are copied to a block of their own.
    unsigned char* const block = new unsigned char[image.size()];
    std::copy(image.begin(), image.end(), block);
    file = new FSMemoryFile(block, static_cast<unsigned long>(image.size()), 1000, true);
    return true;
}

TEST_F(VHStartupTest, AModTableTakesTheGameTablesPlace)
{
    mRoot.Write("mod/db/dbunitset.csv",
                "# mod table\n#vhdata dbunitset\n#format 2\n\n"
                "mName,mID,mFamilies[0],mUnitTypes[0],mIncludedSet,mExcludedSet,mShowInEditor\n"
                "modded,1,,3,,,1\n"
                "more,2,,4,,,1\n");
    // The finder is a plain function pointer and cannot carry a path with it, so the path is
    // passed through this global. It must be filled before the finder is set and StartUp loads the
    // tables.
    sModTables = new FSPath();
    sModTables->AddDirectory(FSFileSpec(mRoot.GameFolder("mod\\")), true);
    gVHDbModTableFinder = &ServeModUnitSets;
    StartUp();
    // The finder is removed before the path is released below, so no later lookup can reach a path
    // that is gone.
    gVHDbModTableFinder = nullptr;
    // Exactly the two rows of the mod's table: the game's sets are replaced, not added to. The 3
    // asked for next is the unit type of the first row.
    EXPECT_EQ(gUnitSetManager.mSets.size(), 2u);
    EXPECT_TRUE(gUnitSetManager.Contains(3, 0));
    sModTables->Dereference();
    sModTables = nullptr;
}

// The running mods' data folders come first, the last added first of all; the game's data folder
// comes before the data archive.
class DataFolderMods : public VHModHost
{
public:
    void AddDataDirectories(FSPath* path) override
    {
        ++mCalls;
        for (const UString& folder : mFolders)
            path->AddDirectory(FSFileSpec(folder), false);
    }
    std::vector<UString> mFolders;
    int mCalls = 0;
};

// Gives the text of the file the path finds first. As each copy in the test holds the name of its
// source, the text tells which one won. A file that is found but does not open gives an empty
// text, not "(none)".
std::string ReadFound(FSPath* path, const char* name)
{
    FSFileSpec* found = nullptr;
    if (path->FindFile(UString(name), found) != keseOK || found == nullptr)
        return "(none)";
    std::string text;
    if (found->Open(kfsaRead) == keseOK) {
        unsigned long length = 0;
        found->GetLength(length);
        // Read writes straight into the string's buffer, so the string needs its full length
        // beforehand.
        text.resize(length);
        unsigned long count = 0;
        found->Read(text.data(), length, count);
        found->Close();
    }
    delete found;
    return text;
}

TEST_F(VHStartupTest, DataPathTakesModFoldersThenTheDataFolderThenTheArchive)
{
    ASSERT_EQ(FSInitialize(UString(mRoot.mGame.c_str())), keseOK);
    // Three files cover the order: one in the folder and the archive, one in the archive alone,
    // and one in the archive, the folder and both mods.
    mRoot.Write("packed/probe/both.txt", "archive");
    mRoot.Write("packed/probe/archived.txt", "archive");
    mRoot.Write("packed/probe/modded.txt", "archive");
    FSArchive archive{FSFileSpec(mRoot.GameFolder("Data\\data.kxa"))};
    ASSERT_EQ(archive.Create(FSFileSpec(mRoot.GameFolder("packed\\")), UString("*.*"), 4096, true),
              keseOK);
    mRoot.WriteData("probe/both.txt", "folder");
    mRoot.WriteData("probe/modded.txt", "folder");
    mRoot.Write("modA/probe/modded.txt", "mod A");
    mRoot.Write("modB/probe/modded.txt", "mod B");
    DataFolderMods mods;
    mods.mFolders = {mRoot.GameFolder("modA\\"), mRoot.GameFolder("modB\\")};
    VHSetModHost(&mods);
    // This call builds the search paths that the checks below read through gDataPath; StartUp is
    // not run in this test.
    VHShowSinglePlayerScreen();
    // The host is a local object, so it is unset before the test can end.
    VHSetModHost(nullptr);
    EXPECT_EQ(ReadFound(gDataPath, "probe\\both.txt"), "folder");
    EXPECT_EQ(ReadFound(gDataPath, "probe\\archived.txt"), "archive");
    EXPECT_EQ(ReadFound(gDataPath, "probe\\modded.txt"), "mod B");
    EXPECT_EQ(mods.mCalls, 1);
    mShutDown = true;
}

TEST_F(VHStartupTest, BuildingThePathsTwiceLeavesOneReferenceOnEach)
{
    ASSERT_EQ(FSInitialize(UString(mRoot.mGame.c_str())), keseOK);
    VHShowSinglePlayerScreen();
    FSPath* const first = gDataPath;
    // It also keeps the object alive for the checks below: its count goes from 1 to 2 here and
    // back to 1 when the second build drops its own reference. As the first path still exists, the
    // new one cannot have been given the same address.
    first->Reference(); // a holder of the first path, such as a loader
    VHShowSinglePlayerScreen();
    EXPECT_NE(gDataPath, first);
    EXPECT_EQ(first->GetReferenceCount(), 1);
    EXPECT_EQ(gDataPath->GetReferenceCount(), 1);
    EXPECT_EQ(gCivilizationDataPath->GetReferenceCount(), 1);
    first->Dereference();
    mShutDown = true;
}

} // namespace
