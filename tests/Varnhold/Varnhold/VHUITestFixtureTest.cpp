/*
 * Drives a VHUITestFixture against a fake form manager and checks what comes out of each Pass: the
 * text of ui-state.txt, the reports on stderr, the calls the fakes recorded and the number from
 * GetLastCommand. A test writes one line to test.command, runs one or more passes by hand and
 * reads the results, so time moves only when a test calls Pass. Within a pass the state file is
 * written before the command is carried out, so the effect of a command shows in the file of the
 * pass after it. Commands carry a sequence number that must rise, and a click, a drag or a key
 * spreads over several passes, during which the next command waits. The fakes note a call before
 * they answer it, which lets a test tell a refused call from one that was not made.
 */
#include "VHUITestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "VHTestFixtureTestSupport.h"

namespace {

using VHTestFixtureSupport::ReadAll;
using VHTestFixtureSupport::TestFolder;

// Replaces the command file with this one line, since opening an ofstream truncates the file: a
// second call before a pass would lose the first command. The stream is a temporary, so it is
// flushed and closed at the end of the statement and the text is there for the next Pass.
void WriteCommand(const TestFolder& folder, const std::string& line)
{
    std::ofstream(folder.File("test.command")) << line << "\n";
}

// A control of the fake form manager that counts what is done to it.
class FakeControl final : public VHUITestControl
{
public:
    // The entries can only be given here and are moved in; a control that is not a list or a combo
    // box leaves them empty. What else a test wants to show, such as bounds, a caption or a
    // toolkit kind, it sets on the public fields afterwards.
    FakeControl(VHUITestControlKind kind, unsigned long id, bool trigger,
                std::vector<std::string> entries = {})
        : mKind(kind), mID(id), mTrigger(trigger), mEntries(std::move(entries))
    {}
    VHUITestControlKind GetKind() const override { return mKind; }
    unsigned long GetID() const override { return mID; }
    bool HasClickTrigger() const override { return mTrigger; }
    void FireClick() override { ++mClicks; }
    void CheckRadio() override { mRadioChecked = true; }
    std::vector<std::string> GetEntries() const override { return mEntries; }
    // Starts at -1, which the state file writes as it stands ("sel -1"), so a test can tell an
    // untouched list from one whose first entry, index 0, was chosen.
    long GetSelection() const override { return mSelection; }
    void Select(unsigned long index) override { mSelection = static_cast<long>(index); }
    bool IsChecked() const override { return mChecked; }
    void SetChecked(bool checked) override { mChecked = checked; }
    unsigned long GetToolkitKind() const override { return mToolkitKind; }
    // Fills the four values even when it returns false, so the caller has to go by the result. The
    // radio button of the state file test relies on a different rule: it has bounds, yet gets no
    // rect line.
    bool GetBounds(long& left, long& top, long& right, long& bottom) const override
    {
        left = mBounds[0];
        top = mBounds[1];
        right = mBounds[2];
        bottom = mBounds[3];
        return mHasBounds;
    }
    std::string GetText() const override { return mText; }
    // Appends instead of replacing, so a type command carried out twice would show its text twice.
    // It accepts text whatever the control's kind is; when typing into a button is rejected, the
    // refusal therefore comes from the fixture and not from here.
    bool Type(const std::string& text) override
    {
        mText += text;
        return true;
    }
    // The caption is kept apart from mText: a label with a caption but no mText writes a filled
    // caption line and an empty label line. A false result means the control has no caption of its
    // own and gets no caption line.
    bool GetCaption(std::string& text, long& width, long& room, bool& shown) const override
    {
        text = mCaption;
        width = mCaptionWidth;
        room = mCaptionRoom;
        shown = mCaptionShown;
        return mHasCaption;
    }

    VHUITestControlKind mKind;
    unsigned long mID;
    bool mTrigger;
    std::vector<std::string> mEntries;
    int mClicks = 0;
    bool mHasBounds = false;
    // In the order left, top, right, bottom, the order in which the rect line writes them.
    long mBounds[4] = {};
    bool mRadioChecked = false;
    long mSelection = -1;
    bool mChecked = false;
    // The second number of the control's kind line, after its index: an edit box at index 8 with 4
    // here gives "kind 8 4".
    unsigned long mToolkitKind = 0;
    std::string mText;
    bool mHasCaption = false;
    std::string mCaption;
    long mCaptionWidth = 0;
    long mCaptionRoom = 0;
    bool mCaptionShown = true;
};

// A form manager with a stack of form ids; the top form's controls by index (gaps allowed).
class FakeForms final : public VHUITestForms
{
public:
    bool Exists() const override { return mExists; }
    // A refused lock leaves the count alone, so the caller must not call Unlock after it. Each
    // granted lock adds one and each Unlock takes one away; the tests expect 0 after a pass, where
    // a positive count would be a lock kept and a negative one an unlock too many.
    bool Lock() override
    {
        if (mLockRefused)
            return false;
        ++mLocks;
        return true;
    }
    void Unlock() override { --mLocks; }
    std::vector<unsigned long> GetStack() const override { return mStack; }
    unsigned long GetControlCount() const override { return mControlCount; }
    // Gives null for an index without a control. The fixture has to allow for that for indexes
    // below GetControlCount too, as the count says nothing about gaps.
    VHUITestControl* GetControl(unsigned long index) override
    {
        const auto it = mControls.find(index);
        return it != mControls.end() ? it->second.get() : nullptr;
    }
    // Notes the id before answering, so a refused form is in mOpened as well: "open 91" with
    // mCanOpen false is reported as rejected and still leaves 91 in the list.
    bool OpenForm(unsigned long id) override
    {
        mOpened.push_back(id);
        return mCanOpen;
    }
    // Writes the event as text, such as "left press 320 200", and does so even when mCanClick is
    // false. A refused press is thus seen in the record, and the tests can check that no release
    // comes after it.
    bool PushButton(bool right, bool down, long x, long y) override
    {
        mClicks.push_back(std::string(right ? "right " : "left ") + (down ? "press " : "release ") +
                          std::to_string(x) + " " + std::to_string(y));
        return mCanClick;
    }
    bool MovePointer(long x, long y) override
    {
        mClicks.push_back("move " + std::to_string(x) + " " + std::to_string(y));
        return mCanClick;
    }
    // Refuses code 250 even when other keys are accepted. That lets a modifier key go down and the
    // main key then fail, the one case in which the fixture has to let go of a modifier although
    // its key was never pressed.
    bool PushKey(unsigned long code, bool down, unsigned long modifiers) override
    {
        mClicks.push_back(std::string(down ? "key down " : "key up ") + std::to_string(code) +
                          " mods " + std::to_string(modifiers));
        return mCanClick && code != 250;
    }
    // Shares mCanOpen with OpenForm, so a test that refuses forms refuses events too.
    bool FireEvent(unsigned long id) override
    {
        mFired.push_back(id);
        return mCanOpen;
    }
    // The returned reference stays good while the control is in the map, because the map owns it
    // through a pointer and later additions do not move it. A second control at the same index
    // destroys the first. mControlCount is not raised here: the test sets it itself.
    FakeControl& Add(unsigned long index, std::unique_ptr<FakeControl> control)
    {
        FakeControl& added = *control;
        mControls[index] = std::move(control);
        return added;
    }

    bool mExists = true;
    int mLocks = 0;
    bool mLockRefused = false;
    std::vector<unsigned long> mStack;
    // Set by hand and independent of the size of mControls. It must be greater than the highest
    // index a test wants shown; indexes below it without a control are the gaps.
    unsigned long mControlCount = 0;
    std::map<unsigned long, std::unique_ptr<FakeControl>> mControls;
    std::vector<unsigned long> mOpened;
    std::vector<unsigned long> mFired;
    bool mCanOpen = true;
    // Refuses just one thing, a mode of 4 or more: "mode 2" is accepted and "mode 9" is not. The
    // call is noted either way, so a refused mode is still found in mCamera, while a command the
    // fixture turns down itself leaves no entry.
    bool Camera(const std::string& verb, long a, long b) override
    {
        mCamera.push_back(verb + " " + std::to_string(a) + " " + std::to_string(b));
        return verb != "mode" || a < 4;
    }

    // Button, pointer and key events share this one list, so their order among each other can be
    // checked, as in a press, a move and a release. Camera calls have a list of their own.
    std::vector<std::string> mClicks;
    bool mCanClick = true;
    std::vector<std::string> mCamera;
};

// A state with its default values, for tests that are about forms or commands. It still yields a
// game line, with a time of -1 and zeros.
VHUITestGameState NoGame()
{
    return VHUITestGameState{};
}

// Fills each kind of line the game part of the state file can hold, apart from frames, sounds,
// camera and light. The names with a '|' in them are there to show that game text is escaped like
// the entries of a list.
VHUITestGameState TwoPlayerGame()
{
    VHUITestGameState state;
    state.mGameTime = 12500;
    state.mTicksExecuted = 250;
    state.mPlayerSlots = 3;
    state.mHasMap = 1;
    state.mLocalPlayer = 1;
    state.mPlayers.push_back({1, 0, 0, 12, 0, 200, {1000, 900, 800, 75, 0}});
    // The empty braces leave the five resources at zero, and the file still writes five numbers
    // for this player. The values before them are number, observer, result, population, victory
    // and limit, in the order of the player line.
    state.mPlayers.push_back({2, 1, 2, 3, 0, 200, {}});
    state.mCivilization = {true, 40, 100, 2, "Nord|men"};
    state.mSelected = {16777217, 16777219};
    state.mUnits.push_back({16777216, "towncentre", 36, 42, 202, 24});
    // A screen position of -1 -1 is written as it is, so the unit keeps its line in the file.
    state.mUnits.push_back({16777217, "citizen|x", 40, 44, -1, -1});
    return state;
}

// A form 7 on top of form 2, with a button at 3, a radio button without trigger at 1, a combo box
// at 4, a check box at 5, a list at 6 and nothing at 0 and 2.
struct Screen
{
    // The last id on the stack is the top form, so commands have to name form 7. The count of 7
    // covers the indexes 0 to 6, which makes 2 a gap inside the range and 7 the first index beyond
    // it; the command tests use both.
    Screen()
    {
        forms.mStack = {2, 7};
        forms.mControlCount = 7;
        radio = &forms.Add(
            1, std::make_unique<FakeControl>(VHUITestControlKind::kRadioButton, 41, false));
        button = &forms.Add(3, std::make_unique<FakeControl>(VHUITestControlKind::kOther, 0, true));
        combo = &forms.Add(
            4, std::make_unique<FakeControl>(VHUITestControlKind::kComboBox, 0, false,
                                             std::vector<std::string>{"Small", "Large"}));
        check =
            &forms.Add(5, std::make_unique<FakeControl>(VHUITestControlKind::kCheckBox, 0, false));
        list = &forms.Add(
            6, std::make_unique<FakeControl>(VHUITestControlKind::kTextList, 0, false,
                                             std::vector<std::string>{"one", "two", "three"}));
    }
    // Owns the controls the pointers below refer to, so those are good as long as the Screen lives
    // and no control is replaced at its index.
    FakeForms forms;
    FakeControl* radio = nullptr;
    FakeControl* button = nullptr;
    FakeControl* combo = nullptr;
    FakeControl* check = nullptr;
    FakeControl* list = nullptr;
};

// Compares the whole file, so it also fixes the order of the lines: form, last command, process id
// and stack, then the controls by index, then the game. A reader of the file that relies on this
// order breaks if a line is moved, and this test is where such a change shows first.
TEST(VHUITestFixtureTest, TheStateFileShowsTheFormsControlsAndGame)
{
    TestFolder folder("ui-state");
    Screen screen;
    screen.combo->mSelection = 1;
    screen.check->mChecked = true;
    // A clickable control's rectangle on the screen, where the window system's pointer clicks it
    // (the radio button's is not written: it has no click trigger).
    screen.button->mHasBounds = true;
    screen.button->mBounds[0] = 10;
    screen.button->mBounds[1] = 20;
    screen.button->mBounds[2] = 60;
    screen.button->mBounds[3] = 40;
    screen.radio->mHasBounds = true;
    // A check box and a text list have no click trigger but are clicked all the same: their
    // rectangles are written too.
    for (FakeControl* const clicked : {screen.check, screen.list}) {
        clicked->mHasBounds = true;
        clicked->mBounds[0] = 100;
        clicked->mBounds[1] = 200;
        clicked->mBounds[2] = 300;
        clicked->mBounds[3] = 400;
    }
    VHUITestFixture fixture(folder.Path(), screen.forms, TwoPlayerGame);
    fixture.Pass();
    // The pass has to give back each lock it took, or the count would not be 0 again.
    EXPECT_EQ(screen.forms.mLocks, 0);
    // No temporary file may be left in the folder once the pass is over.
    EXPECT_FALSE(std::filesystem::exists(folder.File("ui-state.tmp")));
    // The indexes 0 and 2 hold no control and leave no line, not even a kind line. The process id
    // differs from run to run and is put in when the test runs. The last command is 0, as none was
    // given.
    EXPECT_EQ(ReadAll(folder.File("ui-state.txt")),
              "form 7 controls 7\n"
              "command 0\n"
              "pid " +
                  std::to_string(::getpid()) +
                  "\n"
                  "stack 2 7\n"
                  "kind 1 0\n"
                  "radio 1 id 41\n"
                  "radio-checked 1 0\n"
                  "kind 3 0\n"
                  "control 3 event-rva 0\n"
                  "rect 3 10 20 60 40\n"
                  "kind 4 0\n"
                  "combo 4 sel 1 lines 2 Small|Large\n"
                  "kind 5 0\n"
                  "rect 5 100 200 300 400\n"
                  "check 5 1\n"
                  "kind 6 0\n"
                  "rect 6 100 200 300 400\n"
                  "list 6 sel -1 lines 3 one|two|three\n"
                  "game ms 12500 ticks 250 over 0 players 3 map 1 local 1\n"
                  "player 1 observer 0 result 0 population 12 victory 0 limit 200 resources 1000 "
                  "900 800 75 0\n"
                  "player 2 observer 1 result 2 population 3 victory 0 limit 200 resources 0 0 0 "
                  "0 0\n"
                  "civilization points 40 of 100 upgrades 2 name Nord\\x7cmen\n"
                  "selected 16777217 16777219\n"
                  "unit 16777216 class towncentre tile 36 42 screen 202 24\n"
                  "unit 16777217 class citizen\\x7cx tile 40 44 screen -1 -1\n");
}

// The file is read line by line, so a line break inside a text must not reach it: the byte 0x0a is
// written as the four characters \x0a. The empty label keeps its line, which ends in the space
// after "text", so a label without text differs from a gap such as index 1.
TEST(VHUITestFixtureTest, ATextLabelShowsItsTextEscapedAndAnEmptyOneItsLine)
{
    TestFolder folder("ui-labels");
    FakeForms forms;
    forms.mStack = {19};
    forms.mControlCount = 3;
    forms.Add(0, std::make_unique<FakeControl>(VHUITestControlKind::kTextLabel, 0, false)).mText =
        "Hold\nthe ford";
    forms.Add(2, std::make_unique<FakeControl>(VHUITestControlKind::kTextLabel, 0, false));
    VHUITestFixture fixture(folder.Path(), forms, NoGame);
    fixture.Pass();
    const std::string state = ReadAll(folder.File("ui-state.txt"));
    EXPECT_NE(state.find("\nkind 0 0\nlabel 0 text Hold\\x0athe ford\nkind 2 0\nlabel 2 text \n"),
              std::string::npos)
        << state;
}

TEST(VHUITestFixtureTest, AButtonsAndALabelsTextsShowWithTheirWidthsAndTheirControlsRoom)
{
    TestFolder folder("ui-captions");
    FakeForms forms;
    forms.mStack = {12};
    forms.mControlCount = 3;
    const auto captioned = [&forms](unsigned long index, VHUITestControlKind kind,
                                    const char* caption, long width, long room, bool shown) {
        // Only the control at index 0 gets a click trigger, so it alone writes the "control" line
        // between its kind and caption lines.
        FakeControl& control = forms.Add(index, std::make_unique<FakeControl>(kind, 0, index == 0));
        control.mHasCaption = true;
        control.mCaption = caption;
        control.mCaptionWidth = width;
        control.mCaptionRoom = room;
        control.mCaptionShown = shown;
    };
    // The text is 71 wide in a room of 118, so it fits; the label below needs 40 and has 16. The
    // fixture writes both numbers and leaves the comparison to whoever reads the file.
    captioned(0, VHUITestControlKind::kOther, "Exit|Game", 71, 118, true);
    // A hidden label's text is written too, said to be hidden.
    captioned(1, VHUITestControlKind::kTextLabel, "Name", 40, 16, false);
    // A control without a text of its own writes no caption line.
    forms.Add(2, std::make_unique<FakeControl>(VHUITestControlKind::kCheckBox, 0, false));
    VHUITestFixture fixture(folder.Path(), forms, NoGame);
    fixture.Pass();
    const std::string state = ReadAll(folder.File("ui-state.txt"));
    // Each caption line follows its control's kind and click lines; the check box has none.
    const std::string controls = "\nkind 0 0\ncontrol 0 event-rva 0\n"
                                 "caption 0 width 71 room 118 shown 1 text Exit\\x7cGame\n"
                                 "kind 1 0\ncaption 1 width 40 room 16 shown 0 text Name\n"
                                 "label 1 text \nkind 2 0\ncheck 2 0\n";
    EXPECT_NE(state.find(controls), std::string::npos) << state;
}

// Form 0 stands for "no form on the stack". A click on a control has nothing to act on there,
// while a click at a point of the view works, which is why the second command is accepted.
TEST(VHUITestFixtureTest, WithoutFormsOrFormManagerTheFileSaysSo)
{
    TestFolder folder("ui-empty");
    FakeForms forms;
    WriteCommand(folder, "1 click 0 0");
    VHUITestFixture fixture(folder.Path(), forms, NoGame);
    testing::internal::CaptureStderr();
    fixture.Pass();
    // No top form: the top form is 0, which has no controls; the game view's commands name it.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "TEST UI rejected click control 0 value 0 on form 0 (seq 1, top form 0)\n");
    // A rejected command counts as handled: its number is taken and it is not tried again.
    EXPECT_EQ(fixture.GetLastCommand(), 1u);
    WriteCommand(folder, "2 lclick 0 5 6");
    fixture.Pass();
    EXPECT_EQ(forms.mClicks, std::vector<std::string>{"left press 5 6"});
    const std::string empty = ReadAll(folder.File("ui-state.txt"));
    // The file of the second pass still says command 1 although that pass carried out command 2,
    // because the state is written first. The 28 characters are the two lines, 18 and 10 with
    // their line breaks.
    EXPECT_EQ(empty.substr(0, 28), "form 0 controls 0\ncommand 1\n");
    EXPECT_NE(empty.find("\nstack\ngame ms -1 ticks 0 over 0 players 0 map 0 local 0\n"),
              std::string::npos)
        << empty;

    // A form manager that does not exist gets no pass at all.
    std::filesystem::remove(folder.File("ui-state.txt"));
    // The old file is removed first, so its absence after the pass shows that this pass wrote
    // none, not that one was overwritten.
    forms.mExists = false;
    fixture.Pass();
    EXPECT_FALSE(std::filesystem::exists(folder.File("ui-state.txt")));
}

// A reader must not find the end of an older, longer state behind a newer, shorter one. The first
// pass writes seven indexes' worth of controls, the second none, so any leftover would show as a
// longer file or a stray combo line.
TEST(VHUITestFixtureTest, TheStateFileIsReplacedWhole)
{
    TestFolder folder("ui-replace");
    Screen screen;
    VHUITestFixture fixture(folder.Path(), screen.forms, NoGame);
    fixture.Pass();
    const std::string first = ReadAll(folder.File("ui-state.txt"));
    // A longer earlier file leaves nothing behind when the next pass writes a shorter one.
    screen.forms.mStack = {9};
    screen.forms.mControlCount = 0;
    fixture.Pass();
    const std::string second = ReadAll(folder.File("ui-state.txt"));
    EXPECT_LT(second.size(), first.size());
    EXPECT_EQ(second.substr(0, 18), "form 9 controls 0\n");
    EXPECT_EQ(second.find("combo"), std::string::npos);

    // Without a state file (the folder is gone) no command is read.
    WriteCommand(folder, "1 click 9 0");
    VHUITestFixture lost(folder.File("no-such-folder"), screen.forms, NoGame);
    lost.Pass();
    EXPECT_EQ(lost.GetLastCommand(), 0u);
    // A pass that cannot write its file must not leave a lock held either.
    EXPECT_EQ(screen.forms.mLocks, 0);
}

// While the form manager's locks cannot be had a pass reads no control and runs no command;
// the command waits for the next pass that has them.
TEST(VHUITestFixtureTest, APassWithoutTheLocksLeavesTheFormsAndTheCommandAlone)
{
    TestFolder folder("ui-busy");
    Screen screen;
    VHUITestFixture fixture(folder.Path(), screen.forms, NoGame);
    testing::internal::CaptureStderr();
    WriteCommand(folder, "1 click 7 3");
    // The command is already in place when the lock is refused. Had the pass taken its number
    // without acting on it, the click would be lost, since the same number is not accepted twice;
    // the 0 expected below rules that out.
    screen.forms.mLockRefused = true;
    fixture.Pass();
    EXPECT_FALSE(std::filesystem::exists(folder.File("ui-state.txt")));
    EXPECT_EQ(screen.button->mClicks, 0);
    EXPECT_EQ(fixture.GetLastCommand(), 0u);
    screen.forms.mLockRefused = false;
    // The command file was not written again: the same line, still waiting, is carried out now.
    fixture.Pass();
    EXPECT_EQ(screen.button->mClicks, 1);
    EXPECT_EQ(fixture.GetLastCommand(), 1u);
    EXPECT_EQ(screen.forms.mLocks, 0);
    testing::internal::GetCapturedStderr();
}

// The command file stays in place after it is read, so the number alone keeps a command from
// running in each later pass. A command runs when its number is above the last one taken: 1 runs,
// 1 again does not, 2 does, and going back to 1 does nothing and reports nothing.
TEST(VHUITestFixtureTest, ACommandIsHandledOnceBySequenceNumber)
{
    TestFolder folder("ui-once");
    Screen screen;
    VHUITestFixture fixture(folder.Path(), screen.forms, NoGame);
    testing::internal::CaptureStderr();
    WriteCommand(folder, "1 click 7 3");
    fixture.Pass();
    fixture.Pass();
    EXPECT_EQ(screen.button->mClicks, 1);
    WriteCommand(folder, "2 click 7 3");
    fixture.Pass();
    EXPECT_EQ(screen.button->mClicks, 2);
    // An old number does nothing.
    WriteCommand(folder, "1 click 7 3");
    fixture.Pass();
    EXPECT_EQ(screen.button->mClicks, 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "TEST UI triggered click control 3 value 0 on form 7 (seq 1, top form 7)\n"
              "TEST UI triggered click control 3 value 0 on form 7 (seq 2, top form 7)\n");
    // The number in the file stays at 2 after the old command 1 was passed over.
    EXPECT_NE(ReadAll(folder.File("ui-state.txt")).find("\ncommand 2\n"), std::string::npos);
}

// Each row gets a new folder, screen and fixture, so number 5 is new every time and no row sees
// what another one did.
TEST(VHUITestFixtureTest, CommandsActOnTheTopFormsControlsByVerb)
{
    struct Case
    {
        const char* command;
        const char* report;
    };
    // The range checks follow the entries: the combo box has two, so 1 is its last index and 2 is
    // refused; the list has three, so 2 is accepted and 3 is not. A missing value is reported as 0
    // but still rejected, so it does not choose the first entry. A check takes any value but its
    // own kind of control: 3 checks the box, while the combo box refuses. The plain check box at 5
    // has no trigger, so "click" is refused there.
    const Case cases[] = {
        {"5 click 7 1",
         "TEST UI radio-checked click control 1 value 0 on form 7 (seq 5, top form 7)"},
        {"5 select 7 4 1",
         "TEST UI selected select control 4 value 1 on form 7 (seq 5, top form 7)"},
        {"5 select 7 4 2",
         "TEST UI rejected select control 4 value 2 on form 7 (seq 5, top form 7)"},
        {"5 select 7 4", "TEST UI rejected select control 4 value 0 on form 7 (seq 5, top form 7)"},
        {"5 check 7 5 3", "TEST UI checked check control 5 value 3 on form 7 (seq 5, top form 7)"},
        {"5 lselect 7 6 2",
         "TEST UI list-selected lselect control 6 value 2 on form 7 (seq 5, top form 7)"},
        {"5 lselect 7 6 3",
         "TEST UI rejected lselect control 6 value 3 on form 7 (seq 5, top form 7)"},
        {"5 check 7 4 1", "TEST UI rejected check control 4 value 1 on form 7 (seq 5, top form 7)"},
        {"5 click 7 5", "TEST UI rejected click control 5 value 0 on form 7 (seq 5, top form 7)"},
        {"5 click 7 2", "TEST UI rejected click control 2 value 0 on form 7 (seq 5, top form 7)"},
        {"5 click 7 7", "TEST UI rejected click control 7 value 0 on form 7 (seq 5, top form 7)"},
        {"5 press 7 3 0", "TEST UI rejected press control 3 value 0 on form 7 (seq 5, top form 7)"},
        // A form that is not on top: rejected, and the number is used up.
        {"5 click 2 3", "TEST UI rejected click control 3 value 0 on form 2 (seq 5, top form 7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        TestFolder folder("ui-verbs");
        Screen screen;
        VHUITestFixture fixture(folder.Path(), screen.forms, NoGame);
        WriteCommand(folder, c.command);
        testing::internal::CaptureStderr();
        fixture.Pass();
        // A second pass over the same file must add neither a report nor an effect.
        fixture.Pass();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.report) + "\n");
        EXPECT_EQ(fixture.GetLastCommand(), 5u);
        // Skips "TEST UI ", which is 8 characters long, and takes the next 8: "radio-ch",
        // "selected", "checked ", "list-sel" or "rejected". The checks below use it to tell which
        // control may have changed; rfind with position 0 asks whether the word starts with the
        // given text.
        const std::string word = std::string(c.report).substr(8, 8);
        EXPECT_EQ(screen.button->mClicks, 0);
        EXPECT_EQ(screen.radio->mRadioChecked, word.rfind("radio", 0) == 0);
        // Each control is checked in each row, so a command that reached the wrong control would
        // be noticed as well. -1 means the selection was not touched.
        EXPECT_EQ(screen.combo->mSelection, word.rfind("selected", 0) == 0 ? 1 : -1);
        EXPECT_EQ(screen.check->mChecked, word.rfind("checked", 0) == 0);
        EXPECT_EQ(screen.list->mSelection, word.rfind("list", 0) == 0 ? 2 : -1);
    }
}

// What the fixture gives the form manager over `count` passes from the one that reads the command
// (the next command written after that one), its reports and the command taken after each pass.
struct Passes
{
    // The button, pointer and key events in the order they were given, including refused ones.
    std::vector<std::string> given;
    std::vector<std::string> camera;
    std::string report;
    // One number for each pass, so taken[1] is the command last taken after the second pass. It
    // shows when the next command was let in, which the events alone do not.
    std::vector<unsigned long> taken;
    // The clicks of the screen's button.
    int buttonClicks = 0;
};

// Overwrites the command file straight after the first pass, so by the time a release is due the
// command that pressed is no longer in the file. The fixture has to remember the button, the point
// or the keys on its own. With canPush false the fake refuses every press and key, but still notes
// it.
Passes RunPasses(const char* command, bool canPush, const char* next, int count)
{
    TestFolder folder("ui-passes");
    Screen screen;
    screen.forms.mCanClick = canPush;
    VHUITestFixture fixture(folder.Path(), screen.forms, NoGame);
    WriteCommand(folder, command);
    testing::internal::CaptureStderr();
    Passes passes;
    for (int i = 0; i < count; ++i) {
        fixture.Pass();
        // Written after the pass and not before it: otherwise the first command would be replaced
        // before it was read.
        if (i == 0)
            WriteCommand(folder, next);
        passes.taken.push_back(fixture.GetLastCommand());
    }
    // Ends the capture started above; the reports of all passes are in this one text, one after
    // the other.
    passes.report = testing::internal::GetCapturedStderr();
    passes.given = screen.forms.mClicks;
    passes.camera = screen.forms.mCamera;
    passes.buttonClicks = screen.button->mClicks;
    return passes;
}

// A click presses in the pass that reads it and releases at the same point in the next one; the
// command after it waits for the release.
TEST(VHUITestFixtureTest, ClicksAtGameViewPointsPressAndReleaseInPassesOfTheirOwn)
{
    struct Case
    {
        const char* command;
        bool canClick;
        std::vector<std::string> given; // by the two passes from the one that reads the command
        const char* report;
    };
    // The last two rows are turned down by the fixture before any event is given, so their lists
    // are empty, unlike the refused press, which leaves one entry. The missing y is reported as 0,
    // which does not make it a valid point.
    const Case cases[] = {
        {"5 lclick 7 320 200", true,
         std::vector<std::string>{"left press 320 200", "left release 320 200"},
         "TEST UI clicked lclick at 320 200 on form 7 (seq 5, top form 7)\n"
         "TEST UI released lclick at 320 200\n"},
        {"5 rclick 7 0 479", true,
         std::vector<std::string>{"right press 0 479", "right release 0 479"},
         "TEST UI clicked rclick at 0 479 on form 7 (seq 5, top form 7)\n"
         "TEST UI released rclick at 0 479\n"},
        // No window takes the press: no release follows it.
        {"5 rclick 7 10 20", false, std::vector<std::string>{"right press 10 20"},
         "TEST UI rejected rclick at 10 20 on form 7 (seq 5, top form 7)\n"},
        // A form that is not on top, or a point without its y.
        {"5 lclick 2 10 20", true, std::vector<std::string>{},
         "TEST UI rejected lclick at 10 20 on form 2 (seq 5, top form 7)\n"},
        {"5 lclick 7 10", true, std::vector<std::string>{},
         "TEST UI rejected lclick at 10 0 on form 7 (seq 5, top form 7)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The next command is read only once the release is given.
        const Passes passes = RunPasses(c.command, c.canClick, "6 zoom 7 250", 3);
        // Two events mean that the press was accepted and a release followed.
        const bool pressed = c.given.size() == 2;
        // After an accepted press the second pass is spent on the release and the number stays at
        // 5. After a rejected one nothing is pending, so the same pass already takes command 6.
        EXPECT_EQ(passes.taken[1], pressed ? 5u : 6u);
        // Only the start is compared, because the report of the zoom command follows in the same
        // text.
        EXPECT_EQ(passes.report.substr(0, std::string(c.report).size()), c.report);
        EXPECT_EQ(passes.taken[2], 6u);
        EXPECT_EQ(passes.given, c.given);
        // Exactly one entry: the waiting command was neither lost nor run twice.
        EXPECT_EQ(passes.camera, std::vector<std::string>{"zoom 250 0"});
        // A click at a point goes to the form manager as pointer events; the fixture does not look
        // for a control under it and call FireClick itself.
        EXPECT_EQ(passes.buttonClicks, 0);
    }
}

// A drag (of the left or the right button) presses at its start in one pass, moves the pointer to its end in the next and releases
// there in the one after; the command after it waits for the release.
TEST(VHUITestFixtureTest, ADragPressesMovesAndReleasesInPassesOfTheirOwn)
{
    struct Case
    {
        const char* command;
        bool canClick;
        std::vector<std::string> given; // by the three passes from the one that reads the command
        const char* report;
    };
    // Both ends are checked before the button goes down. A bad end found later would leave a
    // button pressed with nowhere to release it, so the rows with a missing or a negative
    // coordinate give no event at all, not even the press at their valid start.
    const Case cases[] = {
        {"5 ldrag 7 100 120 300 220", true,
         std::vector<std::string>{"left press 100 120", "move 300 220", "left release 300 220"},
         "TEST UI pressed ldrag from 100 120 to 300 220 on form 7 (seq 5, top form 7)\n"
         "TEST UI moved ldrag to 300 220\n"
         "TEST UI released ldrag at 300 220\n"},
        // The right button's drag, as the editor's right drag that lifts ground.
        {"5 rdrag 7 100 120 300 220", true,
         std::vector<std::string>{"right press 100 120", "move 300 220", "right release 300 220"},
         "TEST UI pressed rdrag from 100 120 to 300 220 on form 7 (seq 5, top form 7)\n"
         "TEST UI moved rdrag to 300 220\n"
         "TEST UI released rdrag at 300 220\n"},
        // No window takes the press: nothing follows it.
        {"5 ldrag 7 100 120 300 220", false, std::vector<std::string>{"left press 100 120"},
         "TEST UI rejected ldrag from 100 120 to 300 220 on form 7 (seq 5, top form 7)\n"},
        // A form that is not on top, an end without its y, an end before the view.
        {"5 ldrag 2 100 120 300 220", true, std::vector<std::string>{},
         "TEST UI rejected ldrag from 100 120 to 300 220 on form 2 (seq 5, top form 7)\n"},
        {"5 ldrag 7 100 120 300", true, std::vector<std::string>{},
         "TEST UI rejected ldrag from 100 120 to 300 0 on form 7 (seq 5, top form 7)\n"},
        {"5 ldrag 7 100 120 -4 220", true, std::vector<std::string>{},
         "TEST UI rejected ldrag from 100 120 to -4 220 on form 7 (seq 5, top form 7)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The next command is read only once the release is given.
        const Passes passes = RunPasses(c.command, c.canClick, "6 rclick 7 10 20", 4);
        // Three events make a full drag; a refused press leaves one and a command turned down by
        // the fixture none.
        const bool dragged = c.given.size() == 3;
        std::vector<std::string> given = c.given;
        // Without a drag the click after it is read in the second pass and released in the third.
        given.push_back("right press 10 20");
        // After a full drag the click is read in the fourth and last pass, so its release is not
        // seen here. Without a drag it is pressed in the second pass and released in the third,
        // unless the fake refuses the press, in which case no release is due.
        if (!dragged && c.canClick)
            given.push_back("right release 10 20");
        EXPECT_EQ(passes.given, given);
        EXPECT_EQ(passes.report.substr(0, std::string(c.report).size()), c.report);
        // The third pass releases the drag, so 5 is still the last number there and 6 comes with
        // the fourth.
        EXPECT_EQ(passes.taken[2], dragged ? 5u : 6u);
        EXPECT_EQ(passes.taken[3], 6u);
    }
}

// A key presses its modifier keys and itself in one pass, releases itself in the next and the
// modifiers in the one after (each event with the modifiers then held); the command after it
// waits for the last release.
TEST(VHUITestFixtureTest, AKeyIsPressedWithItsModifiersAndReleasedInPassesOfTheirOwn)
{
    struct Case
    {
        const char* command;
        bool canPush;
        std::vector<std::string> given; // by the three passes from the one that reads the command
        const char* report;
    };
    // The modifier value is a sum of bits, and each bit has its key: 1 is code 42, 2 is 29 and 4
    // is 56. Going down, an event already counts its own bit; going up, it no longer does. For 7
    // that gives 1, 3, 7 on the way down, 7 for the key itself, then 3, 1, 0, with the modifiers
    // let go in reverse order. A bit outside these three, such as 8, rejects the whole command
    // before any key is pressed.
    const Case cases[] = {
        {"5 key 7 31 2",
         true,
         {"key down 29 mods 2", "key down 31 mods 2", "key up 31 mods 2", "key up 29 mods 0"},
         "TEST UI pressed key 31 modifiers 2 on form 7 (seq 5, top form 7)\n"
         "TEST UI released key 31\n"
         "TEST UI released modifiers 2\n"},
        {"5 key 7 38 7",
         true,
         {"key down 42 mods 1", "key down 29 mods 3", "key down 56 mods 7", "key down 38 mods 7",
          "key up 38 mods 7", "key up 56 mods 3", "key up 29 mods 1", "key up 42 mods 0"},
         "TEST UI pressed key 38 modifiers 7 on form 7 (seq 5, top form 7)\n"},
        // Without modifiers the last pass releases nothing.
        {"5 key 7 28",
         true,
         {"key down 28 mods 0", "key up 28 mods 0"},
         "TEST UI pressed key 28 modifiers 0 on form 7 (seq 5, top form 7)\n"
         "TEST UI released key 28\n"
         "TEST UI released modifiers 0\n"},
        // A code of no key: the modifier pressed for it is let go again.
        {"5 key 7 250 2",
         true,
         {"key down 29 mods 2", "key down 250 mods 2", "key up 29 mods 0"},
         "TEST UI rejected key 250 modifiers 2 on form 7 (seq 5, top form 7)\n"
         "TEST UI released modifiers 2\n"},
        // No window, a form not on top, unknown modifier bits, no code.
        {"5 key 7 31 0",
         false,
         {"key down 31 mods 0"},
         "TEST UI rejected key 31 modifiers 0 on form 7 (seq 5, top form 7)\n"},
        {"5 key 2 31 2",
         true,
         {},
         "TEST UI rejected key 31 modifiers 2 on form 2 (seq 5, top form 7)\n"},
        {"5 key 7 31 8",
         true,
         {},
         "TEST UI rejected key 31 modifiers 8 on form 7 (seq 5, top form 7)\n"},
        {"5 key 7 0 2",
         true,
         {},
         "TEST UI rejected key 0 modifiers 2 on form 7 (seq 5, top form 7)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A key takes three passes, so a fourth is needed for the zoom command that waits behind
        // it.
        const Passes passes = RunPasses(c.command, c.canPush, "6 zoom 7 250", 4);
        EXPECT_EQ(passes.given, c.given);
        // The row with three modifiers lists only its first report line; what comes after it is
        // covered by the events.
        EXPECT_EQ(passes.report.substr(0, std::string(c.report).size()), c.report);
        EXPECT_EQ(passes.taken.back(), 6u);
        EXPECT_EQ(passes.camera, std::vector<std::string>{"zoom 250 0"});
    }
}

// A camera command is complete in one pass, unlike a click or a key, so one Pass is enough for
// each row. The second part of the test is about the lines the file gains when a game has a camera
// and light.
TEST(VHUITestFixtureTest, CameraCommandsGoToTheViewAndTheCameraFramesAndSoundsAreShown)
{
    struct Case
    {
        const char* command;
        const char* given; // null: nothing given
        const char* report;
    };
    // Commands with one value hand 0 to the view as the second, so "zoom 250" arrives as "zoom 250
    // 0". "look" needs both, and without its second value it is not handed on. Mode 9 does reach
    // the view, which refuses it, so that row has an entry in "given" although its report says
    // rejected.
    const Case cases[] = {
        {"5 zoom 7 250", "zoom 250 0", "TEST UI moved zoom 250 0 on form 7 (seq 5, top form 7)"},
        {"5 mode 7 2", "mode 2 0", "TEST UI moved mode 2 0 on form 7 (seq 5, top form 7)"},
        {"5 follow 7 16777219", "follow 16777219 0",
         "TEST UI moved follow 16777219 0 on form 7 (seq 5, top form 7)"},
        {"5 look 7 12 30", "look 12 30", "TEST UI moved look 12 30 on form 7 (seq 5, top form 7)"},
        {"5 scroll 7 -400 3", "scroll -400 3",
         "TEST UI moved scroll -400 3 on form 7 (seq 5, top form 7)"},
        // Refused by the view, without its second value, or on a form that is not on top.
        {"5 mode 7 9", "mode 9 0", "TEST UI rejected mode 9 0 on form 7 (seq 5, top form 7)"},
        {"5 look 7 12", nullptr, "TEST UI rejected look 12 0 on form 7 (seq 5, top form 7)"},
        {"5 zoom 2 100", nullptr, "TEST UI rejected zoom 100 0 on form 2 (seq 5, top form 7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        TestFolder folder("ui-camera");
        Screen screen;
        VHUITestFixture fixture(folder.Path(), screen.forms, NoGame);
        WriteCommand(folder, c.command);
        testing::internal::CaptureStderr();
        fixture.Pass();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.report) + "\n");
        EXPECT_EQ(screen.forms.mCamera, c.given != nullptr ? std::vector<std::string>{c.given}
                                                           : std::vector<std::string>{});
    }

    // The frames drawn, the sounds started, the camera and the last frame's light follow the
    // players.
    TestFolder folder("ui-camera-line");
    FakeForms forms;
    const auto withCamera = [] {
        VHUITestGameState state;
        // TwoPlayerGame leaves this and mHasLight below as they are, and its state file has
        // neither a camera nor a light line.
        state.mHasCamera = true;
        state.mFocus[0] = 42.0f;
        state.mFocus[1] = 41.5f;
        state.mFocus[2] = 0.4f;
        state.mEye[0] = 59.81f;
        state.mEye[1] = 24.19f;
        state.mEye[2] = 17.64f;
        state.mZoom = 1.0f;
        state.mMode = 1;
        // Has more digits than the file shows: the pitch is written with three decimals, as
        // -0.611. Positions and the ground get two, the zoom three, the time of day five and the
        // light's colours and strengths four.
        state.mPitch = -0.6109f;
        state.mGround = 0.25f;
        state.mFocusInside = 1;
        state.mFramesDrawn = 12;
        state.mSoundsStarted = 3;
        // The backslash in the second name is escaped in the file, as \x5c, just as in an entry of
        // a list. The two counts add up to the 3 sounds started.
        state.mSoundStarts = {{"click.wav", 2}, {"sounds\\select.wav", 1}};
        state.mHasLight = true;
        state.mLitTimeOfDay = 0.45816f;
        state.mSun[0] = 1.0f;
        state.mSun[1] = 0.8017f;
        state.mSun[2] = 0.6695f;
        state.mSunIntensity = 1.0f;
        state.mAmbient[0] = 0.663f;
        state.mAmbient[1] = 0.784f;
        state.mAmbient[2] = 1.0f;
        state.mAmbientIntensity = 0.5f;
        return state;
    };
    VHUITestFixture fixture(folder.Path(), forms, withCamera);
    fixture.Pass();
    const std::string text = ReadAll(folder.File("ui-state.txt"));
    // The search starts at the "selected" line, which is there without ids, and so also fixes that
    // the frames come directly after it.
    EXPECT_NE(text.find("\nselected\nframes 12\nsound started 3\nsound click.wav started 2\n"
                        "sound sounds\\x5cselect.wav started 1\ncamera focus 42.00 41.50 0.40 eye "
                        "59.81 24.19 17.64 zoom "
                        "1.000 mode 1 pitch -0.611 ground 0.25 inside 1\nlight time 0.45816 sun "
                        "1.0000 0.8017 0.6695 x 1.0000 ambient 0.6630 0.7840 1.0000 x 0.5000\n"),
              std::string::npos)
        << text;
}

// "type" takes the rest of the line as its text, blanks included, so "Varn hold" arrives whole.
// "open" names the form to open and not the top form, so its report has the two as separate
// numbers: form 90, top form 7.
TEST(VHUITestFixtureTest, AnEditBoxShowsItsTextAndTakesTypedTextAndAFormOpensByID)
{
    struct Case
    {
        const char* command;
        bool canOpen;
        const char* report;
        const char* typed;
        std::vector<unsigned long> opened;
    };
    const Case cases[] = {
        {"5 type 7 8 Varn hold",
         true,
         "TEST UI typed type control 8 value 0 on form 7 (seq 5, top form 7)",
         "Varn hold",
         {}},
        // Without a text, into a button, or on a form below the top: nothing is typed.
        {"5 type 7 8",
         true,
         "TEST UI rejected type control 8 value 0 on form 7 (seq 5, top form 7)",
         "",
         {}},
        {"5 type 7 3 abc",
         true,
         "TEST UI rejected type control 3 value 0 on form 7 (seq 5, top form 7)",
         "",
         {}},
        {"5 type 2 8 abc",
         true,
         "TEST UI rejected type control 8 value 0 on form 2 (seq 5, top form 7)",
         "",
         {}},
        {"5 open 90", true, "TEST UI opening open form 90 (seq 5, top form 7)", "", {90}},
        {"5 open 91", false, "TEST UI rejected open form 91 (seq 5, top form 7)", "", {91}},
        {"5 open", true, "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        TestFolder folder("ui-edit");
        Screen screen;
        // Raises the count from 7 to 9 so that the edit box at index 8 is within range; index 7
        // becomes one more gap.
        screen.forms.mControlCount = 9;
        screen.forms.mCanOpen = c.canOpen;
        FakeControl& edit = screen.forms.Add(
            8, std::make_unique<FakeControl>(VHUITestControlKind::kEditBox, 1008, false));
        edit.mToolkitKind = 4;
        VHUITestFixture fixture(folder.Path(), screen.forms, NoGame);
        WriteCommand(folder, c.command);
        testing::internal::CaptureStderr();
        fixture.Pass();
        // Needed for the state check below: the first pass writes its file before it types, so the
        // new text is first seen in the file of this one. It also shows that the text is not typed
        // a second time.
        fixture.Pass();
        // "open" without an id is malformed and not rejected, so it gives no report; the row says
        // so with an empty string.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  *c.report != '\0' ? std::string(c.report) + "\n" : std::string());
        EXPECT_EQ(edit.mText, c.typed);
        EXPECT_EQ(screen.forms.mOpened, c.opened);
        const std::string state = ReadAll(folder.File("ui-state.txt"));
        EXPECT_NE(state.find("kind 8 4\nedit 8 text " + std::string(c.typed) + "\n"),
                  std::string::npos)
            << state;
    }
}

// An event is not tied to a form: the command has no form id, and an empty stack does not stop it.
// The top form appears in the report only as information.
TEST(VHUITestFixtureTest, AnEventRunsByItsIdAlsoOverTheGameScreenWithNoFormOnTheStack)
{
    struct Case
    {
        std::vector<unsigned long> stack;
        bool canFire;
        const char* report;
        std::vector<unsigned long> fired;
    };
    const Case cases[] = {
        {{7}, true, "TEST UI firing event 26 (seq 3, top form 7)", {26}},
        // Without a form on the stack (the game screen) the top form is 0.
        {{}, true, "TEST UI firing event 26 (seq 3, top form 0)", {26}},
        {{}, false, "TEST UI rejected event 26 (seq 3, top form 0)", {26}},
    };
    for (const Case& c : cases) {
        TestFolder folder("ui-event");
        FakeForms forms;
        forms.mStack = c.stack;
        // The fake answers events with the same flag as forms, so this is what makes FireEvent
        // refuse.
        forms.mCanOpen = c.canFire;
        VHUITestFixture fixture(folder.Path(), forms, NoGame);
        WriteCommand(folder, "3 event 26");
        testing::internal::CaptureStderr();
        fixture.Pass();
        // Nothing may be fired again by this pass, so the id is expected once in mFired.
        fixture.Pass();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  *c.report != '\0' ? std::string(c.report) + "\n" : std::string());
        EXPECT_EQ(forms.mFired, c.fired);
        // The refused event takes its number as well, so it is not tried again in a later pass.
        EXPECT_EQ(fixture.GetLastCommand(), c.fired.empty() ? 0u : 3u);
    }
}

// The Screen's radio button normally has no trigger and is just checked. With one, a click has to
// do both: checking alone would leave out what the form does on the click, and firing alone would
// leave the button unchecked.
TEST(VHUITestFixtureTest, ARadioButtonWithATriggerIsCheckedAndFires)
{
    TestFolder folder("ui-radio");
    Screen screen;
    screen.radio->mTrigger = true;
    VHUITestFixture fixture(folder.Path(), screen.forms, NoGame);
    WriteCommand(folder, "1 click 7 1");
    testing::internal::CaptureStderr();
    fixture.Pass();
    // The text is not looked at, but the capture has to be ended, or the next CaptureStderr in the
    // same run would fail.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(screen.radio->mRadioChecked);
    EXPECT_EQ(screen.radio->mClicks, 1);
}

// A malformed line differs from a rejected one: it gives no report and does not use up a number.
TEST(VHUITestFixtureTest, MalformedCommandsAreIgnored)
{
    // An empty line, a click without its control, a number that is no number, and 0, which is not
    // above the 0 a new fixture starts from.
    const char* const commands[] = {"", "1 click 7", "x click 7 3", "0 click 7 3"};
    for (const char* const command : commands) {
        SCOPED_TRACE(command);
        TestFolder folder("ui-malformed");
        Screen screen;
        VHUITestFixture fixture(folder.Path(), screen.forms, NoGame);
        WriteCommand(folder, command);
        testing::internal::CaptureStderr();
        fixture.Pass();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(fixture.GetLastCommand(), 0u);
    }
}

// Escaping keeps the state file readable by splitting: '|' separates the entries and a line break
// ends the list, so neither may appear inside an entry, and the backslash that starts an escape
// has to be escaped too.
TEST(VHUITestFixtureTest, EntriesAreEscapedAndBounded)
{
    struct Case
    {
        std::string entry;
        std::string written;
    };
    // The third row has bytes on both sides of printable ASCII: the tab 0x09 below it, 0x7f and
    // 0xe9 above it. Each becomes \x and two hex digits, while the letters between them stay. The
    // last row is cut from 100 characters to 80.
    const Case cases[] = {
        {"a|b", "a\\x7cb"},
        {"back\\slash", "back\\x5cslash"},
        {std::string("t\tab\x7f\xe9"), "t\\x09ab\\x7f\\xe9"},
        {std::string(100, 'x'), std::string(80, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHUITestEscapeEntry(c.entry), c.written) << c.entry;

    // A list writes at most 64 entries.
    TestFolder folder("ui-entries");
    FakeForms forms;
    forms.mStack = {3};
    forms.mControlCount = 1;
    std::vector<std::string> many;
    for (int i = 0; i < 70; ++i)
        many.push_back("e" + std::to_string(i));
    forms.Add(0, std::make_unique<FakeControl>(VHUITestControlKind::kTextList, 0, false, many));
    VHUITestFixture fixture(folder.Path(), forms, NoGame);
    fixture.Pass();
    const std::string state = ReadAll(folder.File("ui-state.txt"));
    // The count is that of the whole list, 70, although only e0 to e63 are written, so a reader
    // can tell that the list was cut. The line ends right after e63, without a '|' behind it.
    EXPECT_NE(state.find("list 0 sel -1 lines 70 e0|e1|"), std::string::npos);
    EXPECT_NE(state.find("|e63\n"), std::string::npos);
    EXPECT_EQ(state.find("e64"), std::string::npos);
}

} // namespace
