// The game-setup screen's file choice and the start checks of a saved game or scenario, on the
// set-up screen made in code with a file-load dialog (form 4) over a folder of saved games and
// scenarios whose headers carry their players: the game-type combo opens the dialog on the right
// folder, Cancel puts the game type back, an accepted file becomes the game with its options and
// players, and a missing, unreadable or ill-fitting file is refused with its text.
#include "VHUIELobbyFileDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "UIFileListBox.h"
#include "VHPSaveGameHeader.h"
#include "VHPreferences.h"
#include "VHSetupScreenTestSupport.h"
#include "VHUIELobby.h"
#include "VHUIELobbyEvents.h"
#include "VHUIELobbyFile.h"

// Checks choosing and starting a saved game or scenario by driving the real dialog events over
// files written into a temporary folder. The fixture points the data path at that folder, builds
// form 4 by hand and opens a hosted room with two persons and a computer. Tests write their files
// first, because the list is filled when the game-type combo opens the dialog, then pick a line
// and press a button. Results are read from the shared options, the recorded messages, the form on
// top and the message boxes. The last test skips the dialog and sets the chosen file in the
// options directly.
extern FSPath* gDataPath;

namespace {

using Sent = std::vector<std::string>;

// Replaces several globals for the length of a test, so whatever SetUp overwrites is kept in a
// member and put back by TearDown.
class VHUIELobbyFileDialogTest : public VHSetupScreenTest
{
protected:
    void SetUp() override
    {
        VHSetupScreenTest::SetUp();
        // The startup volume and directory are saved before FSInitialize is pointed at the test
        // folder, so TearDown can restore the earlier values.
        mVolume = gStartupVolume;
        mDirectory = gStartupDirectory;
        FSInitialize(mFolder.GameFolder());
        mFolder.MakeFolder("data/Saved Games");
        mFolder.MakeFolder("data/Scenarios");
        FSFileSpec data;
        FSGetVolumeAndDirectory(mFolder.GameFolder(), data);
        // The path is reference counted: the fixture holds this reference and gives it up with
        // Dereference in TearDown, while gDataPath only borrows the pointer.
        mPath = new FSPath();
        mPath->AddDirectory(data, true);
        mSavedPath = gDataPath;
        gDataPath = mPath;
        // The settings are saved whole because accepting a file writes mLastGameFile, which would
        // otherwise carry over into later tests.
        mSavedSettings = gGamePreferences.mSettings;
        mManager->AddForm(new UIForm(kVHFileDialogForm));
        UIForm* const dialog = Dialog();
        // The control count is set before Keep places anything, since Keep uses each control's ID
        // as its index in the form.
        dialog->SetControlCount(8);
        const GERectangle cell = GERectangle::FromEdges(0, 0, 100, 20);
        for (const unsigned long id : {kVHFileDialogOK, kVHFileDialogCancel})
            Keep(dialog,
                 std::make_unique<UIButton>(id, nullptr, nullptr, nullptr, cell, dialog, id, 0));
        Keep(dialog, std::make_unique<UIFileListBox>(kVHFileDialogList, nullptr, false, cell,
                                                     dialog, kVHFileDialogList, 0));
        Keep(dialog, std::make_unique<UITextLabel>(kVHFileDialogTitle, cell, dialog,
                                                   kVHFileDialogTitle, 0));
        // Ann hosts a multiplayer room with a computer; Bob joined in slot 2.
        SeatSinglePlayer();
        // The room is made multiplayer and Bob seated before the activation event runs, so the
        // screen opens on the finished room.
        mOptions.mMultiplayer = true;
        mOptions.mPlayers[2].mType = kVHSlotHuman;
        mOptions.mPlayers[2].mName = UWideString("Bob");
        mManager->Push(SetupForm());
        UIEvent* const open = new VHUIELEActivateMultiPlayerServer();
        open->ProcessEvent(SetupForm(), nullptr);
        open->Dereference();
        DrainTriggers(false);
        // Opening the screen may itself send messages. They are dropped here so that a test can
        // compare the record with an empty list or an exact count.
        mCommunications.mSent.clear();
    }
    void TearDown() override
    {
        // The global goes back to the earlier path before the test's own path is released, so it
        // is not left pointing at a released object.
        gDataPath = mSavedPath;
        mPath->Dereference();
        gGamePreferences.mSettings = mSavedSettings;
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
        VHSetupScreenTest::TearDown();
    }
    // The form gets a plain pointer while mKept keeps the ownership, so the controls live until
    // the fixture is destroyed, which is after TearDown. The pointer is handed over before the
    // move, which empties `control`.
    template <class T>
    void Keep(UIForm* form, std::unique_ptr<T> control)
    {
        form->SetControl(static_cast<unsigned long>(control->GetID()), control.get());
        mKept.push_back(std::move(control));
    }
    UIForm* Dialog() const { return Form(kVHFileDialogForm); }
    UIFileListBox* List() const
    {
        return dynamic_cast<UIFileListBox*>(Dialog()->GetControl(kVHFileDialogList));
    }
    // A file of `folder` ("Saved Games" or "Scenarios") whose header records the players: "H" a
    // human, "C" a computer, "c" a computer-only computer, "." an open slot, with their names.
    void Write(const std::string& file, const std::string& types,
               const std::vector<std::string>& names, unsigned long players)
    {
        // The header goes through its own Save, so the dialog reads the same layout that the game
        // writes. Only the minor version is set here; the major one stays as the header's
        // constructor left it.
        VHPSaveGameHeader header;
        header.mMinorVersion = gSaveGameMinorVersion;
        // The count is stored as given and not worked out from `types`, which lets a test write a
        // header whose count disagrees with its entries.
        header.mNumberOfPlayers = players;
        header.mGameOptions.SetDefaults();
        header.mGameOptions.mMapSize = 4;
        // Every entry is filled, even past the end of `types`. "HCH" gives a human in slot 0, a
        // computer in slot 1, a human in slot 2 and kVHSlotNotPlaying from slot 3 on.
        for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s) {
            VHGameOptionsPlayer& entry = header.mGameOptions.mPlayers[s];
            entry.mSlot = s;
            const char type = s < types.size() ? types[s] : '.';
            entry.mType = type == 'H'                  ? kVHSlotHuman
                          : type == 'C' || type == 'c' ? kVHSlotComputer
                                                       : kVHSlotNotPlaying;
            entry.mComputerOnly = type == 'c';
            // Using the slot number as the colour keeps the colours distinct, so no check on
            // duplicate colours can get in the way.
            entry.mColor = s;
            if (s < names.size())
                entry.mName = UWideString(names[s].c_str());
        }
        FSMemoryFile memory(4096, true, 1);
        // A failing ASSERT leaves only this helper and the calling test runs on, so a failed write
        // can be followed by further failures in the test.
        ASSERT_EQ(header.Save(header.mMajorVersion, header.mMinorVersion, memory), keseOK);
        FSFileSpec spec(mFolder.Game("data\\" + file));
        spec.Create();
        ASSERT_EQ(spec.Open(kfsaWrite), keseOK);
        // Saving the header moved the position forward, so the memory file is set back to its
        // start before it is copied to disk.
        memory.SetPosition(0, kfsoStart, false);
        ASSERT_EQ(memory.Save(spec), keseOK);
        spec.Close();
    }
    // Returns the names in the order the list holds them, which lets a test check sorting as well
    // as content.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const UWideString& line : List()->GetDataArray())
            lines.push_back(line.GetText());
        return lines;
    }
    // The host picks a line of the game-type combo.
    void PickGameType(int64_t line)
    {
        Control<UIComboBox>(kVHSetupGameTypeCombo)->SetCurrentSelection(line);
        DrainTriggers();
    }
    void Choose(const char* name)
    {
        uint64_t line = 0;
        // The name is the one shown in the list, without its extension: "Duel", not "Duel.vhs".
        ASSERT_TRUE(List()->FindString(UWideString(name), line));
        List()->ChangeSelectionIndex(line, false, false);
        DrainTriggers(false);
    }
    void Press(unsigned long id)
    {
        Dialog()->GetControl(id)->FireTriggerEvent(kUITriggerClicked);
        DrainTriggers();
    }

    FSTestFolder mFolder;
    FSPath* mPath = nullptr;
    FSPath* mSavedPath = nullptr;
    UString mVolume;
    UString mDirectory;
    VHGameSettings mSavedSettings;
    // Owns the dialog's controls, to which the form holds plain pointers.
    std::vector<std::unique_ptr<UIControl>> mKept;
};

// Duel is written before alpha, yet alpha must be listed first, so the order comes from sorting
// without regard to letter case. The remembered file "Duel" must then be selected at index 1.
TEST_F(VHUIELobbyFileDialogTest, TheGameTypeOpensTheDialogOnItsFolderAndCancelPutsTheTypeBack)
{
    Write("Saved Games\\Duel.vhs", "HCH", {"Ann", "", "Bob"}, 3);
    Write("Saved Games\\alpha.vhs", "HCH", {"Ann", "", "Bob"}, 3);
    Write("Scenarios\\Isle.scn", "HccccccccccccccC", {}, 16);
    gGamePreferences.mSettings.mLastGameFile = UWideString("Duel");
    PickGameType(1);
    EXPECT_EQ(mManager->GetTopForm(), Dialog());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"alpha", "Duel"}));
    // Starts at a value that is no valid line here, so a call that left it untouched would fail
    // the comparison.
    uint64_t selected = 9;
    ASSERT_EQ(List()->GetCurrentSelection(selected), keseOK);
    EXPECT_EQ(selected, 1u);
    // Nothing is sent and the stored type stays until a file is accepted.
    EXPECT_EQ(mCommunications.mSent, Sent{});
    EXPECT_EQ(mOptions.mGameType, kVHGameRandomMap);
    Press(kVHFileDialogCancel);
    EXPECT_EQ(mManager->GetTopForm(), SetupForm());
    EXPECT_EQ(mOptions.mGameType, kVHGameRandomMap);
    EXPECT_EQ(Control<UIComboBox>(kVHSetupGameTypeCombo)->GetCurrentSelection(), 0);
    // The scenario line lists the scenarios under the dialog's scenario title.
    PickGameType(2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Isle"}));
    EXPECT_EQ(std::string(dynamic_cast<UITextLabel*>(Dialog()->GetControl(kVHFileDialogTitle))
                              ->GetText()
                              .GetText()),
              "Play Scenario");
    EXPECT_EQ(mCommunications.mSent, Sent{});
}

// The map size of 4 is set only by Write, so finding it in the room's options shows that they came
// from the file's header. The map type keeps the extension, "Duel.vhs", while the remembered name
// in the preferences drops it.
TEST_F(VHUIELobbyFileDialogTest, AnAcceptedFileBecomesTheGameWithItsOptionsAndPlayers)
{
    Write("Saved Games\\Duel.vhs", "HCH", {"Ann", "", "Bob"}, 3);
    PickGameType(1);
    Choose("Duel");
    Press(kVHFileDialogOK);
    EXPECT_EQ(mManager->GetTopForm(), SetupForm());
    EXPECT_EQ(mOptions.mGameType, kVHGameSavedGame);
    EXPECT_EQ(std::string(mOptions.mMapType.GetText()), "Duel.vhs");
    EXPECT_EQ(mOptions.mMapSize, 4u);
    EXPECT_EQ(mOptions.mPlayers[2].mType, kVHSlotHuman);
    EXPECT_EQ(std::string(mOptions.mPlayers[2].mName.GetText()), "Bob");
    EXPECT_EQ(mOptions.mPlayers[3].mType, kVHSlotNotPlaying);
    EXPECT_EQ(std::string(gGamePreferences.mSettings.mLastGameFile.GetText()), "Duel");
    // The whole options first, then every entry.
    ASSERT_EQ(mCommunications.mSent.size(), 1u + kVHGameOptionsPlayers);
    EXPECT_EQ(mCommunications.mSent[0], "type " + std::to_string(kVHMFullGameOptions));
    // The set-up shows the file.
    EXPECT_TRUE(Shown(kVHSetupFileLabel));
}

TEST_F(VHUIELobbyFileDialogTest, AMissingUnreadableOrIllFittingFileIsRefusedAndTheDialogStays)
{
    Write("Saved Games\\Duel.vhs", "HCH", {"Ann", "", "Bob"}, 3);
    // Solo has a single human seat while the room holds Ann and Bob, so it is readable but cannot
    // take both.
    Write("Saved Games\\Solo.vhs", "HC", {"Ann"}, 2);
    Write("Saved Games\\Gone.vhs", "HC", {"Ann"}, 2);
    mFolder.WriteNative("data/Saved Games/Broken.vhs", {1, 2, 3});
    PickGameType(1);
    // Gone has to exist while the dialog fills its list and is removed only afterwards; otherwise
    // there would be no line to choose.
    std::remove(mFolder.Native("data/Saved Games/Gone.vhs").c_str());
    const struct
    {
        const char* mFile;
        long mResult;
        const char* mText;
    } cases[] = {
        {"Gone", kVHFileNotRead, "File Name Not Found"},
        {"Broken", kVHFileNotRead, "There was an error reading the file."},
        {"Solo", kVHPlayersDoNotFit,
         "There are too many players in the lobby to play this saved game.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mFile);
        Choose(c.mFile);
        UWideString name;
        // The search is called directly, not through the OK button, so that its result code can be
        // checked along with the text.
        EXPECT_EQ(LobbyFindFile(Dialog(), false, name), c.mResult);
        // Taking the message box also clears it from the top, which is why the dialog can be
        // expected there on the next line.
        EXPECT_EQ(VHTakeMessageBox(*mUI, *mManager), c.mText);
        EXPECT_EQ(mManager->GetTopForm(), Dialog());
        EXPECT_EQ(mOptions.mGameType, kVHGameRandomMap);
        EXPECT_EQ(mCommunications.mSent, Sent{});
    }
    // Without a selection nothing happens.
    List()->ChangeSelectionIndex(static_cast<uint64_t>(-1), false, false);
    UWideString name;
    EXPECT_EQ(LobbyFindFile(nullptr, false, name), kVHFileNotChosen);
}

// Start looks a saved game or scenario up again, reads it and checks the room against it
// strictly; a failed check, or a person not ready, also hides the transfer percentages.
TEST_F(VHUIELobbyFileDialogTest, TheStartChecksTheChosenFileAgainstTheRoom)
{
    Write("Saved Games\\Duel.vhs", "HCH", {"Ann", "", "Bob"}, 3);
    // Trio records three humans, Ann, Bob and Cy, against two persons in the room, which gives the
    // "requires 3 players" and "contains only 2" of its text.
    Write("Saved Games\\Trio.vhs", "HCHH", {"Ann", "", "Bob", "Cy"}, 4);
    mFolder.WriteNative("data/Saved Games/Broken.vhs", {1, 2, 3});
    Write("Scenarios\\Isle.scn", "HCCCCCCCCCCCCCCC", {"Ann"}, 16);
    // A header that counts no players gives no computer's seat to a person (the count less one
    // stays at 0).
    Write("Scenarios\\Empty.scn", "HCCCCCCCCCCCCCCC", {"Ann"}, 0);
    // mReady applies to Ann in slot 0 only, since Bob is ready in every case. mTexts lists the
    // expected refusals in order, and an empty list means that the start is allowed.
    struct Case
    {
        const char* mName;
        uint64_t mType;
        const char* mFile;
        bool mReady;
        std::vector<std::string> mTexts;
        bool mHidden;
    };
    const Case cases[] = {
        {"missing", kVHGameSavedGame, "Gone.vhs", true, {"File Name Not Found"}, true},
        {"unreadable",
         kVHGameSavedGame,
         "Broken.vhs",
         true,
         {"There was an error reading the file."},
         true},
        {"a saved person missing",
         kVHGameSavedGame,
         "Trio.vhs",
         true,
         {"This saved game requires 3 players, the lobby contains only 2\n"},
         true},
        {"not ready",
         kVHGameSavedGame,
         "Duel.vhs",
         false,
         {"Can't start a game until all players are ready."},
         true},
        {"a scenario of one human", kVHGameScenario, "Isle.scn", true, {}, false},
        {"a scenario counting no players with two persons",
         kVHGameScenario,
         "Empty.scn",
         true,
         {"There are too many players to play the multiplayer scenario only 1 human players are "
          "allowed.\n"},
         true},
        {"fits", kVHGameSavedGame, "Duel.vhs", true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The cases share one room, so each pass sets again every field that differs between
        // cases, and nothing carries over from the case before.
        mOptions.mGameType = c.mType;
        mOptions.mMapType = UWideString(c.mFile);
        mOptions.mPlayers[0].mIsReady = c.mReady;
        mOptions.mPlayers[2].mIsReady = true;
        mOptions.mPlayers[2].mTransferId = 0;
        // Isle has one human seat, so Bob's slot is emptied for the scenario that must pass.
        // Empty.scn keeps him, which makes two persons where one is allowed.
        if (c.mType == kVHGameScenario && c.mTexts.empty())
            mOptions.mPlayers[2].mType = kVHSlotEmpty;
        else
            mOptions.mPlayers[2].mType = kVHSlotHuman;
        // The label is shown before the check, so finding it hidden afterwards can only be the
        // work of this pass.
        Control<UITextLabel>(kVHSetupTransferLabel + 2)->SetDisplayMode(1);
        bool hidden = false;
        std::vector<std::string> texts;
        for (const UWideString& text : LobbyStartProblems(mOptions, &hidden))
            texts.push_back(text.GetText());
        EXPECT_EQ(texts, c.mTexts);
        EXPECT_EQ(hidden, c.mHidden);
        // LobbyStartProblems returns the texts, whereas LobbyCheckStart shows them and answers
        // whether the start may go on. The loop below takes one box for each text, in the same
        // order, so none is left over for the next case.
        EXPECT_EQ(LobbyCheckStart(), c.mTexts.empty());
        EXPECT_EQ(Shown(kVHSetupTransferLabel + 2), !c.mHidden);
        for (size_t i = 0; i < c.mTexts.size(); ++i)
            EXPECT_EQ(VHTakeMessageBox(*mUI, *mManager), c.mTexts[i]);
    }
}

} // namespace
