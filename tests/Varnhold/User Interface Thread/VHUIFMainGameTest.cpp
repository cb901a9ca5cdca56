// The main game form: each interaction state routes the keyboard and the mouse to its own
// handlers, states outside the tables are refused, the hot-key modes switch the hot-key groups,
// the message log shows its lines at the next copy, and the two saved flags follow the file's
// version gate and round-trip byte for byte.
#include "VHUIFMainGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "UIHotKey.h"
#include "UIManager.h"
#include "VHHeadlessScreens.h"

namespace {

// The state whose handler ran last, and which kind ran.
long sMouseState = -1;
// Holds -1 until a keyboard handler runs. States count up from 0, so -1 cannot be mistaken for
// one.
long sKeyboardState = -1;
long sCurrentState = -1;
bool sKeyboardConsumes = false;

// Reads the state from the form at the moment of the call, so one function can be registered for
// each state and still tell which one it ran under.
ESResult RecordMouse(const GE2DPoint&, VHUIFMainGame& form)
{
    sMouseState = form.GetUIState();
    return keseOK;
}

bool RecordKeyboard(VHUIFMainGame& form)
{
    sKeyboardState = form.GetUIState();
    return sKeyboardConsumes;
}

class VHUIFMainGameTest : public ::testing::Test
{
protected:
    // The records live at file level and outlast the fixture, so they are cleared before each
    // test. Both recorders then replace the form's own handlers in states 0 to
    // kVHMainGameStateCount - 1.
    void SetUp() override
    {
        sMouseState = -1;
        sKeyboardState = -1;
        sCurrentState = -1;
        sKeyboardConsumes = false;
        for (long state = 0; state < kVHMainGameStateCount; ++state)
            mForm.SetModeHandlers(state, &RecordMouse, &RecordKeyboard);
    }

    VHUIFMainGame mForm{11};
};

TEST_F(VHUIFMainGameTest, EachStateRoutesInputToItsOwnHandlers)
{
    for (long state = 0; state < kVHMainGameStateCount; ++state) {
        SCOPED_TRACE(state);
        ASSERT_TRUE(mForm.SetUIState(state));
        // Cleared on each pass, so a handler that does not run leaves -1 and not the number of the
        // state before. State 17 depends on this: without it sMouseState would still read 16.
        sMouseState = -1;
        sKeyboardState = -1;
        mForm.UpdateKeyboard();
        mForm.UpdateMouse();
        EXPECT_EQ(sKeyboardState, state);
        // Cinematics take no mouse input.
        EXPECT_EQ(sMouseState, state == 17 ? -1 : state);
    }
}

TEST_F(VHUIFMainGameTest, StatesOutsideTheTablesAreRefusedAndTheStateStays)
{
    // Starts from a state other than 0, so that a refused call which fell back to normal play
    // would be seen.
    ASSERT_TRUE(mForm.SetUIState(6));
    // -1 and 22 lie just outside the range, since 21 is still a valid table index; the other two
    // lie far outside on either side.
    for (const long state : {-1L, 22L, 1000L, -1000000L}) {
        SCOPED_TRACE(state);
        EXPECT_FALSE(mForm.SetUIState(state));
        EXPECT_EQ(mForm.GetUIState(), 6);
        // The getter alone would not show that input still works after a refusal, so a mouse
        // update is run as well and has to reach the handler under state 6.
        mForm.UpdateMouse();
        EXPECT_EQ(sMouseState, 6);
    }
}

TEST_F(VHUIFMainGameTest, DeactivatingReturnsToNormalPlayAndHoldsTheCursorKind)
{
    // State 11 is set first so that the 0 read after Deactivate is a real change. The cursor kind
    // stays held from Deactivate until the next Activate.
    mForm.SetUIState(11);
    mForm.Deactivate();
    EXPECT_EQ(mForm.GetUIState(), 0);
    EXPECT_TRUE(mForm.GetCursorKindHeld());
    mForm.Activate();
    EXPECT_FALSE(mForm.GetCursorKindHeld());
}

TEST_F(VHUIFMainGameTest, TheStateTablesNameTheirHandlers)
{
    struct Case
    {
        long mState;
        const char* mMouse;
        const char* mKeyboard;
    };
    const Case cases[] = {
        {0, "VHModeNormal", "VHModeKeyboardNone"},
        {4, "VHModeCamera", "VHFn27C0B4B"},
        {6, "VHModeWall", "VHModeKeyboardNone"},
        {11, "VHModeGate", "VHModeKeyboardNone"},
        {16, "VHModeHeal", "VHModeKeyboardNone"},
        {17, "VHModeMouseNone", "VHModeKeyboardCinematic"},
        {21, "VHModeMouseNone", "VHModeKeyboardNone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mState);
        // Compares the characters of the names; comparing the pointers would depend on where each
        // literal is stored.
        EXPECT_STREQ(kVHMainGameModes[c.mState].mMouseName, c.mMouse);
        EXPECT_STREQ(kVHMainGameModes[c.mState].mKeyboardName, c.mKeyboard);
    }
}

TEST(VHUIFMainGameNullHandlersTest, NullHandlersHandleNothing)
{
    // Built without the fixture, so no recorders are installed and the form runs with the handlers
    // its constructor gave it. Each state must still answer a mouse update with keseOK.
    VHUIFMainGame form(11);
    for (long state = 0; state < kVHMainGameStateCount; ++state) {
        ASSERT_TRUE(form.SetUIState(state));
        EXPECT_EQ(form.UpdateMouse(), keseOK);
    }
    EXPECT_FALSE(VHModeKeyboardNone(form));
}

// The hot keys of group 0 are all enabled or all disabled.
bool GroupZeroEnabled(const VHUIFMainGame& form, bool enabled)
{
    // Stops at the first key whose flag differs from the one asked for.
    for (const UIHotKey* const key : form.GetHotKeys())
        if (key->GetEnabled() != enabled)
            return false;
    // An empty list gives false for either value of enabled, so a form that built no hot keys
    // cannot pass by having nothing to check.
    return !form.GetHotKeys().empty();
}

TEST(VHUIFMainGameHotKeysTest, TheHotKeyModesSwitchGroupZero)
{
    VHUIFMainGame form(11);
    struct Case
    {
        long mMode;
        bool mGroupZero;
    };
    // Mode 3 leaves group 0 as mode 1 left it; mode 2 enables it again.
    const Case cases[] = {{0, true}, {1, false}, {3, false}, {2, true}, {3, true}, {-1, true}};
    // One form goes through the rows in order, and mode 3 depends on what came before: it expects
    // false after mode 1 and true after mode 2. Reordering the rows, or building a form for each,
    // changes what mode 3 should give.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mMode);
        form.SetHotKeyMode(c.mMode);
        EXPECT_EQ(form.GetHotKeyMode(), c.mMode);
        EXPECT_TRUE(GroupZeroEnabled(form, c.mGroupZero));
    }
}

TEST(VHUIFMainGameHotKeysTest, OneHotKeyPerKeyAndModifierSetWithItsPassThrough)
{
    unsigned long count = 0;
    // The call fills count through its reference parameter, so count is meaningful only after this
    // line.
    const VHMainGameHotKey* const rows = VHMainGameHotKeys(count);
    std::vector<std::string> combos;
    for (unsigned long i = 0; i < count; ++i) {
        // The slashes keep different sets apart: modifiers 1 and 12 give "1/12", while 11 and 2
        // give "11/2"; joined without them, both would read "112".
        const std::string combo = std::to_string(rows[i].mKey) + "/" +
                                  std::to_string(rows[i].mModifier1) + "/" +
                                  std::to_string(rows[i].mModifier2);
        bool seen = false;
        // Looks only at earlier rows, so each pair is compared once and the first row of a
        // combination is the one that adds it to combos. If three rows share a combination, each
        // two of them must still differ in mWhen.
        for (unsigned long j = 0; j < i; ++j) {
            if (rows[j].mKey == rows[i].mKey && rows[j].mModifier1 == rows[i].mModifier1 &&
                rows[j].mModifier2 == rows[i].mModifier2) {
                seen = true;
                // The rows of one hot key agree on pass-through and fire at different moments.
                EXPECT_EQ(rows[j].mPassThrough, rows[i].mPassThrough) << combo;
                EXPECT_NE(rows[j].mWhen, rows[i].mWhen) << combo;
            }
        }
        if (!seen)
            combos.push_back(combo);
    }
    VHUIFMainGame form(11);
    // Rows that share a key and modifiers must end up in one UIHotKey, so the form holds as many
    // keys as there are distinct combinations, not as many as there are rows.
    EXPECT_EQ(form.GetHotKeys().size(), combos.size());
    unsigned long passThrough = 0;
    for (const UIHotKey* const key : form.GetHotKeys())
        passThrough += key->GetPassThrough() ? 1 : 0;
    // Page up, the four arrows, shift, the two zoom keys and the camera turn.
    EXPECT_EQ(passThrough, 9u);
}

TEST(VHUIFMainGameLogTest, LinesShowAtTheNextCopyAndBadIndicesChangeNothing)
{
    VHUIFMainGame form(11);
    form.SetErrorString(UWideString("Not enough wood"), 0);
    // 35 is the last index that takes a line; 36, used next, is the first one past the end and
    // must be ignored.
    form.SetErrorString(UWideString("last"), 35);
    form.SetErrorString(UWideString("ignored"), 36);
    // Still empty here, because a line that was set becomes readable only once CopyData has run.
    EXPECT_TRUE(form.GetShownLogLine(0).IsEmpty());
    form.CopyData();
    EXPECT_STREQ(form.GetShownLogLine(0).GetText(), "Not enough wood");
    EXPECT_STREQ(form.GetShownLogLine(35).GetText(), "last");
    EXPECT_TRUE(form.GetShownLogLine(36).IsEmpty());
}

TEST(VHUIFMainGameSaveTest, TheFlagsFollowTheVersionGate)
{
    struct Case
    {
        unsigned long mMajor;
        unsigned long mMinor;
        bool mRead;
    };
    // The gate is not a plain "this version or later": 0.210 and 0.500 carry the flags, 1.0 and
    // 1.400 do not, and 2.0 does again. Rows 0.209 and 0.210 mark the exact step within major 0.
    const Case cases[] = {{1, 0, false},  {1, 400, false}, {0, 209, false},
                          {0, 210, true}, {2, 0, true},    {0, 500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mMajor) + "." + std::to_string(c.mMinor));
        FSMemoryFile file(64, true, 1);
        VHUIFMainGame saved(11);
        saved.mSCIBlinking = true;
        saved.mCivBuilderBlinking = false;
        ASSERT_EQ(saved.Save(c.mMajor, c.mMinor, file), keseOK);
        // Saving leaves the position behind the written bytes, so the file is rewound before Load
        // reads from it.
        ASSERT_EQ(file.SetPosition(0, 0, false), keseOK);
        VHUIFMainGame loaded(11);
        // The loaded form starts with both flags opposite to the saved ones. At 0.210 they become
        // true and false; at 1.0 nothing is read and they stay false and true, which is why the
        // second check uses !mRead.
        loaded.mCivBuilderBlinking = true;
        ASSERT_EQ(loaded.Load(c.mMajor, c.mMinor, file), keseOK);
        EXPECT_EQ(loaded.mSCIBlinking, c.mRead);
        EXPECT_EQ(loaded.mCivBuilderBlinking, !c.mRead);
    }
}

TEST(VHUIFMainGameSaveTest, SaveAndLoadGiveTheSameBytes)
{
    VHUIFMainGame form(11);
    // The flags differ, so loading them in the wrong order would swap the two bytes of the second
    // file.
    form.mSCIBlinking = false;
    form.mCivBuilderBlinking = true;
    FSMemoryFile first(64, true, 1);
    ASSERT_EQ(form.Save(0, 210, first), keseOK);
    ASSERT_EQ(first.SetPosition(0, 0, false), keseOK);
    VHUIFMainGame loaded(11);
    ASSERT_EQ(loaded.Load(0, 210, first), keseOK);
    FSMemoryFile second(64, true, 1);
    ASSERT_EQ(loaded.Save(0, 210, second), keseOK);
    unsigned long firstLength = 0;
    unsigned long secondLength = 0;
    first.GetLength(firstLength);
    second.GetLength(secondLength);
    // One byte for each flag and nothing else at this version. The two-byte buffers below rely on
    // it.
    ASSERT_EQ(firstLength, 2u);
    ASSERT_EQ(secondLength, firstLength);
    unsigned char a[2] = {};
    unsigned char b[2] = {};
    unsigned long n = 0;
    // Both positions stand at the end by now, the first file having been read and the second
    // written, so both are rewound before the bytes are compared.
    first.SetPosition(0, 0, false);
    second.SetPosition(0, 0, false);
    ASSERT_EQ(first.Read(a, 2, n), keseOK);
    ASSERT_EQ(second.Read(b, 2, n), keseOK);
    EXPECT_EQ(std::memcmp(a, b, 2), 0);
}

TEST(VHUIFMainGameSaveTest, AShortFileReportsItsReadFailureAndKeepsTheFlags)
{
    FSMemoryFile file(64, true, 1);
    // Only the first of the two flags is in the file, and it is true. As both flags must still be
    // false afterwards, Load may not assign the first one before the second has been read.
    ASSERT_EQ(file.Write(true), keseOK);
    ASSERT_EQ(file.SetPosition(0, 0, false), keseOK);
    VHUIFMainGame form(11);
    EXPECT_NE(form.Load(0, 210, file), keseOK);
    EXPECT_FALSE(form.mSCIBlinking);
    EXPECT_FALSE(form.mCivBuilderBlinking);
}

TEST(VHUIFMainGameOpenTest, OpeningAndClosingFollowTheGameScreen)
{
    // The flag is global and keeps its value between tests, so it is set to a known state first.
    gGameScreenActive.store(false);
    VHUIFMainGame form(11);
    form.Open();
    EXPECT_TRUE(gGameScreenActive.load());
    form.Close();
    EXPECT_FALSE(gGameScreenActive.load());
}

// A form pushed over the whole window (the options menu, a file screen) closes the main game form
// it covers, which stays on the stack: the game screen stays in play under it and through its
// reopening; only leaving the game form itself (popped, or swapped for another) ends it.
TEST(VHUIFMainGameOpenTest, AFormCoveringTheGameScreenLeavesItInPlay)
{
    const GERectangle screen = GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f);
    for (const bool swap : {false, true}) {
        SCOPED_TRACE(swap ? "swapped" : "popped");
        gGameScreenActive.store(false);
        UIManager manager;
        VHUIFMainGame game(11);
        UIForm menu(28);
        UIForm other(12);
        // The cast gives the braced list a single element type; with a VHUIFMainGame* and two
        // UIForm* the loop would not compile. Equal rectangles make each form cover the one below
        // it completely.
        for (UIForm* const form : {static_cast<UIForm*>(&game), &menu, &other})
            form->SetRectangle(screen);
        manager.Push(&game);
        ASSERT_TRUE(gGameScreenActive.load());
        manager.Push(&menu);
        EXPECT_FALSE(game.GetIsOpen()) << "covered forms close";
        EXPECT_TRUE(gGameScreenActive.load());
        manager.Pop();
        EXPECT_TRUE(game.GetIsOpen());
        EXPECT_TRUE(gGameScreenActive.load());
        if (swap)
            manager.SwapForm(&other);
        else
            manager.Pop();
        EXPECT_FALSE(gGameScreenActive.load());
        // After a swap the other form is still on the stack, so it is popped to leave the manager
        // empty before the local forms are destroyed.
        if (swap)
            manager.Pop();
    }
}

} // namespace
