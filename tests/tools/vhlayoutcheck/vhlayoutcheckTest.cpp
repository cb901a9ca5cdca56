// The built layout checker, run as a layout writer runs it: on the data root's lobby layouts and
// on each broken layout of the root's generator.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "VHLayoutCheckPath.h"
#include "VHLobbyLayouts.h"

namespace {

namespace fs = std::filesystem;

// Runs the checker program through the shell and compares its exit status and complete output with
// fixed text. The fixture writes the good and the broken layouts into a temporary root before each
// test and deletes it afterwards. Check changes into that root, starts the program on a relative
// name and gathers what it prints into a Result. Since whole outputs are compared, a change in
// wording, order or geometry shows up as a failure.
struct Result
{
    // Stays -1 when the pipe could not be opened, which no exit code of a finished program can
    // equal.
    int mStatus = -1;
    std::string mOutput;
};

// Runs the checker in the folder on a file named relative to it.
Result Check(const fs::path& folder, const std::string& file)
{
    // The program name comes from a macro that must be a string literal, and it is resolved after
    // the cd, so a relative path would be looked up from the folder. Single quotes protect spaces,
    // but a quote inside a name would end them early. The redirection merges the checker's error
    // output into the pipe, so mOutput holds both streams.
    const std::string command =
        "cd '" + folder.string() + "' && '" VH_LAYOUT_CHECK_PROGRAM "' '" + file + "' 2>&1";
    Result r;
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    char buffer[512];
    size_t n = 0;
    // Reads to the end before pclose, so the checker can finish writing however long its output
    // is. Appending by count does not depend on a terminating zero.
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        r.mOutput.append(buffer, n);
    }
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code: it has to be unpacked, and a status without
    // a normal exit becomes -1.
    r.mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Gives each test its own copy of all layouts under mRoot, so a test neither needs nor sees files
// left by another.
class LayoutCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test name in the path keeps the tests of this fixture in separate folders, even when
        // they run as parallel processes.
        mRoot =
            fs::temp_directory_path() /
            ("vhlayoutcheck-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left under the same name, as its TearDown would not
        // have run.
        fs::remove_all(mRoot);
        for (const auto& [name, text] : VHLobbyLayouts::LobbyLayoutFiles()) {
            Write(name, text);
        }
        // Written after the good layouts and into the same tree, so a broken layout must not share
        // a good one's name or it would replace it.
        for (const VHLobbyLayouts::BrokenLayout& b : VHLobbyLayouts::BrokenLobbyLayouts()) {
            Write(b.mName, b.mText);
        }
    }
    // Also runs after failed expectations, so the folder does not outlive a failing test.
    void TearDown() override { fs::remove_all(mRoot); }

    void Write(const std::string& name, const std::string& text) const
    {
        // Names may contain folders such as Lobby/, and an output stream does not create missing
        // ones.
        fs::create_directories((mRoot / name).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the checker is started. Binary mode keeps line endings as given.
        std::ofstream(mRoot / name, std::ios::binary) << text;
    }

    fs::path mRoot;
};

// Expected positions are relative to the parent: Games stands at (0, 0) and fills RightPanel,
// which itself stands at (416, 8). Each level indents by four spaces and siblings come in name
// order, so a new control belongs at its alphabetical place in the text. The numbers can be
// checked by hand: RightPanel ends at 416 + 376 = 792, 8 short of the 800 wide frame, and Rooms is
// 15 smaller than RoomBox in both directions, 361 x 285.
TEST_F(LayoutCheck, PrintsTheTreeOfTheLobbysLayouts)
{
    const Result r = Check(mRoot, "Lobby/_LobbyMaster.cfg");
    // The output is attached to the status check so that a failing run shows the checker's own
    // message.
    EXPECT_EQ(r.mStatus, 0) << r.mOutput;
    // Every toolkit type the lobby's layouts use, placed by the layout rules; the screen
    // container shows only the screen chosen with SHOWSCREEN. The groups of the lobby's
    // catalogues follow, in name order (two of them written in other letter case).
    EXPECT_EQ(r.mOutput, "Frame : Container (0, 0, 800 x 600)\n"
                         "    Login : Dialog (8, 8, 400 x 300)\n"
                         "        Name : InputBox (94, 10, 200 x 20)\n"
                         "        NameCaption : Label (10, 10, 80 x 20)\n"
                         "        Password : InputBox (94, 34, 200 x 20)\n"
                         "        Remember : ImageButton (94, 58, 12 x 12)\n"
                         "        Server : ComboBox (94, 74, 200 x 20)\n"
                         "        Submit : Button (214, 102, 80 x 24) id 100001\n"
                         "    Logo : ImageComponent (416, 340, 120 x 40)\n"
                         "    RightPanel : ScreenContainer (416, 8, 376 x 300)\n"
                         "        Games : MultiListArea (0, 0, 376 x 300)\n"
                         "        News : TextArea (0, 0, 376 x 300) hidden\n"
                         "        RoomBox : MSScrollContainer (0, 0, 376 x 300) hidden\n"
                         "            Rooms : ListArea (0, 0, 361 x 285)\n"
                         "    Scroll : MSArrowButton (774, 312, 16 x 16)\n"
                         "    Status : Component (8, 572, 784 x 20) id 100002\n"
                         "    Tabs : TabCtrl (416, 312, 356 x 24)\n"
                         "        GamesTab : Button (0, 0, 80 x 20)\n"
                         "        RoomsTab : Button (76, 0, 80 x 20) id 1\n"
                         "LoginScreen : Container (0, 0, 1024 x 768)\n"
                         "    LanGame : Button (744, 688, 240 x 48) id 200100\n"
                         "    LoginBack : Button (40, 688, 240 x 48) id 200006\n"
                         "ResourceGroup AddFriendDialog: 2 entries\n"
                         "ResourceGroup AdminActionDialog: 7 entries\n"
                         "ResourceGroup BadUserDialog: 9 entries\n"
                         "ResourceGroup ChatCommandLogic: 45 entries\n"
                         "ResourceGroup ChatCtrl: 86 entries\n"
                         "ResourceGroup ChooseNetworkAdapterDialog: 2 entries\n"
                         "ResourceGroup ClientOptionsCtrl: 16 entries\n"
                         "ResourceGroup DirectConnectionOptionsCtrl: 3 entries\n"
                         "ResourceGroup FriendOptionsCtrl: 3 entries\n"
                         "ResourceGroup FriendsListCtrl: 4 entries\n"
                         "ResourceGroup GAMEOPTIONSCTRL: 59 entries\n"
                         "ResourceGroup GameOptionsPopup: 6 entries\n"
                         "ResourceGroup GameStagingCtrl: 5 entries\n"
                         "ResourceGroup GameStagingLogic: 22 entries\n"
                         "ResourceGroup GameUserListCtrl: 3 entries\n"
                         "ResourceGroup InternetQuickPlay: 2 entries\n"
                         "ResourceGroup JoinResponse: 9 entries\n"
                         "ResourceGroup LANLogic: 11 entries\n"
                         "ResourceGroup LobbyCommon: 14 entries\n"
                         "ResourceGroup LobbyContainer: 29 entries\n"
                         "ResourceGroup LobbyGameStatus: 8 entries\n"
                         "ResourceGroup lobbyglobal: 19 entries\n"
                         "ResourceGroup LobbyOptions: 3 entries\n"
                         "ResourceGroup PlayerOptionsCtrl: 1 entries\n"
                         "ResourceGroup QORStatus: 64 entries\n"
                         "ResourceGroup RoomCtrl: 2 entries\n"
                         "ResourceGroup RoomLabelCtrl: 5 entries\n"
                         "ResourceGroup RoutingLogic: 47 entries\n"
                         "ResourceGroup ServerListCtrl: 29 entries\n"
                         "ResourceGroup ServerOptionsCtrl: 5 entries\n"
                         "ResourceGroup StagingLogic: 6 entries\n"
                         "ResourceGroup UserListCtrl: 10 entries\n"
                         "ResourceGroup VHLobbyConnectDialog: 2 entries\n"
                         "ResourceGroup VHLobbyFileDialog: 2 entries\n"
                         "ResourceGroup VHLobbyGame: 2 entries\n"
                         "ResourceGroup VHLobbyGameStatus: 3 entries\n"
                         "ResourceGroup VHLobbyInterface: 4 entries\n");
}

// For the splitter, 70 % of 300 is 210, and the 6-pixel bar is centred there, from 207 to 213.
// Rooms therefore gets a height of 207, and Talk starts at 213 with 300 - 213 = 87. The tab page
// General keeps 5 pixels free at the left, right and bottom of Pages: 300 - 10 = 290 wide, and 16
// + 129 = 145 of 150 high.
TEST_F(LayoutCheck, PrintsTheTreeOfTheFurtherControlsPage)
{
    const Result r = Check(mRoot, "Lobby/Controls.cfg");
    EXPECT_EQ(r.mStatus, 0) << r.mOutput;
    // The splitter's quadrants share its height at 70 % less the 6-pixel bar; the horizontal
    // scroll bar, the tab page and the frame's padded size are as their keys say.
    EXPECT_EQ(r.mOutput, "Page : Container (0, 0, 640 x 480)\n"
                         "    Across : MSScrollbar (316, 316, 200 x 16)\n"
                         "    Back : MSDlgBack (0, 0, 640 x 480)\n"
                         "    Bevel : MS3DFrame (4, 4, 632 x 472)\n"
                         "    Chat : Splitter (316, 8, 316 x 300)\n"
                         "        Max : MSButton (0, 0, 15 x 15) id 100007\n"
                         "        Rooms : TreeArea (0, 0, 316 x 207)\n"
                         "        Talk : MSInputBox (0, 213, 316 x 87)\n"
                         "    Frame : QORFrameComponent (316, 340, 208 x 98)\n"
                         "    Group : MSEtchedFrame (8, 8, 300 x 200)\n"
                         "    Join : MSButton (16, 16, 80 x 24) id 100001\n"
                         "    Line : MSSeperator (16, 130, 280 x 6)\n"
                         "    Menu : PopupMenu (520, 316, 42 x 22) hidden\n"
                         "    Open : MSRadioButton (16, 68, 120 x 20)\n"
                         "    Pages : MSTabCtrl (8, 316, 300 x 150)\n"
                         "        General : Container (5, 16, 290 x 129)\n"
                         "    Players : Spinner (214, 16, 60 x 22)\n"
                         "    PlayersCaption : MSLabel (110, 16, 100 x 20)\n"
                         "    Ready : MSCheckbox (16, 44, 120 x 20)\n"
                         "    Skinned : QORTabCtrl (316, 444, 200 x 30)\n");
}

// In Players the header moves the list from 2 to 22. The list is 281 wide and ends at 283, where
// the 15 wide scroll bar begins, and both end at height 183. Ping fills the rest of the row, 230 +
// 51 = 281. In Options the checkbox keeps 10 pixels on each side of the 200 x 120 group, which
// leaves 180 x 100.
TEST_F(LayoutCheck, PrintsTheTreeOfThePartsPage)
{
    const Result r = Check(mRoot, "Lobby/Parts.cfg");
    EXPECT_EQ(r.mStatus, 0) << r.mOutput;
    // The parts a layout reaches by name are printed under their control once a block set them;
    // the header of 20 pushes the list down, the group box places its checkbox inside its frame.
    EXPECT_EQ(r.mOutput, "Parts : Container (0, 0, 640 x 480)\n"
                         "    Bar : MSScrollbar (620, 8, 16 x 200)\n"
                         "        THUMB : Component (0, 0, 0 x 0) hidden\n"
                         "    Kick : MSToolButton (316, 350, 60 x 22)\n"
                         "    Menu : MenuBar (0, 460, 640 x 20)\n"
                         "    News : BrowserComponent (8, 216, 300 x 200)\n"
                         "    Options : MSEtchedFrameGroup (316, 8, 200 x 120)\n"
                         "        Fast : MSCheckbox (10, 10, 180 x 100)\n"
                         "        LABEL : Label (5, 0, 10 x 0)\n"
                         "    Pick : QORComboBox (520, 380, 100 x 20)\n"
                         "    Players : MSListCtrl (8, 8, 300 x 200)\n"
                         "        MULTILISTAREA : MultiListArea (2, 22, 281 x 161)\n"
                         "        Ping : MSLabel (230, 0, 51 x 20) id 2\n"
                         "        VERTSCROLLBAR : MSScrollbar (283, 2, 15 x 181)\n"
                         "    Rooms : QORListCtrl (316, 380, 200 x 80)\n"
                         "    Slider : QORScrollbar (600, 216, 16 x 200)\n"
                         "    Strip : MSScrollButtonContainer (316, 300, 200 x 40)\n"
                         "        Icons : TextArea (0, 0, 0 x 0)\n"
                         "    Tabs : MSTabCtrl (316, 136, 200 x 150)\n"
                         "        Note : MSLabel (4, 3, 100 x 16)\n");
}

TEST_F(LayoutCheck, PrintsTheOneErrorLineOfEachBrokenLayout)
{
    // Goes through the same list that SetUp wrote, so a layout added to the generator is tested
    // without a change here. Expectations that do not abort let the loop go on after a mismatch,
    // and the name in the message tells which layout failed.
    for (const VHLobbyLayouts::BrokenLayout& b : VHLobbyLayouts::BrokenLobbyLayouts()) {
        const Result r = Check(mRoot, b.mName);
        EXPECT_EQ(r.mStatus, 1) << b.mName;
        // Exact equality also proves that nothing else is printed, neither a partial tree nor a
        // second error.
        EXPECT_EQ(r.mOutput, b.mError + "\n") << b.mName;
    }
    // A file that SetUp does not write. The message shows the name as it was passed, without the
    // temporary root, because Check runs inside the folder.
    const Result missing = Check(mRoot, "Lobby/None.cfg");
    EXPECT_EQ(missing.mStatus, 1);
    EXPECT_EQ(missing.mOutput, "Lobby/None.cfg: Cannot open file: Lobby/None.cfg\n");
}

} // namespace
