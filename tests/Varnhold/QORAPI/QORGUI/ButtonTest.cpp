/*
 * Drives Button and ImageButton with scripted mouse, key and clock input in a headless window and
 * compares the events, check state, focus and chosen image with expected values. ButtonScene holds
 * a single button and RadioScene a row of five; both build on ControlScene and attach its
 * listener, which records what the buttons send. Play turns a list of steps into scene calls and
 * delivers after each one, so a step's events are recorded before the next step begins. The
 * default button is static state shared by the tests, so a test that sets it must leave none
 * behind.
 */
#include "Button.h"

#include "ControlScene.h"
#include "Surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace QORAPI {
namespace {

// The values match the Windows virtual-key codes and are handed to Key as the code of a key event.
constexpr int kEnter = 13;
constexpr int kSpace = 32;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kDown = 40;

// A sound that counts its plays.
class CountingSound : public Sound
{
public:
    CountingSound() : Sound(SoundDescriptor()) {}
    // Does not call the base version, so raising the count is its only effect.
    void PlayHook() override { ++mPlays; }
    int mPlays = 0;
};

// One button at (10, 10, 50, 20) in a headless window, its events recorded.
struct ButtonScene : ControlScene
{
    explicit ButtonScene(const uint64_t flags = 0)
    {
        mButton = new Button();
        mButton->SetButtonFlags(flags, true);
        mButton->SetPosSize(10, 10, 50, 20);
        mButton->AddListener(mListener.get());
        mWindow->AddComponent(mButton.get());
        Deliver();
    }
    // The body runs before mButton and the base scene are destroyed, while the button is still
    // alive. Both defaults are static and would otherwise outlast this scene and carry over into
    // the next test. UnSetDialogDefaultButton leaves the default alone when given some other
    // button, so it is handed the current one.
    ~ButtonScene()
    {
        Button::UnSetDialogDefaultButton(Button::GetDialogDefaultButton());
        Button::SetDefaultButton(nullptr);
    }

    SmartPtr<Button> mButton;
};

enum Op : uint8_t
{
    kMove,
    kPress,
    kRelease,
    kKeyDown,
    kKeyUp,
    kRun,
    kFocus,
};

// The numbers depend on the operation: mouse steps read mA and mB as the position, with mC as the
// mouse button for press and release; key steps read mA as the key code and kRun reads it as
// milliseconds. Numbers left out are 0, so {kFocus} and {kRun, 500} are complete steps.
struct Step
{
    Op mOp;
    int mA = 0;
    int mB = 0;
    int mC = 0;
};

// Delivers after each step rather than once at the end, so a handler sees the button as that step
// left it and not as a later step changed it.
void Play(ButtonScene& scene, const std::vector<Step>& steps)
{
    for (const Step& s : steps) {
        switch (s.mOp) {
        case kMove: scene.Mouse(kInputMouseMove, s.mA, s.mB); break;
        case kPress: scene.Mouse(kInputMouseDown, s.mA, s.mB, s.mC); break;
        case kRelease: scene.Mouse(kInputMouseUp, s.mA, s.mB, s.mC); break;
        case kKeyDown: scene.Key(kInputKeyDown, s.mA); break;
        case kKeyUp: scene.Key(kInputKeyUp, s.mA); break;
        case kRun: scene.Run(s.mA); break;
        case kFocus:
            // Painted buttons take the focus; the base leaves WantFocus to them.
            scene.mButton->SetComponentFlags(kComponentWantFocus, true);
            scene.mButton->RequestFocus();
            break;
        }
        scene.Deliver();
    }
}

TEST(Button, ScriptedInputFiresExactlyTheActivationsOfTheTable)
{
    struct Case
    {
        const char* mName;
        uint64_t mFlags;
        // Applied once the scene is built and before the first step, so the whole script meets a
        // disabled button.
        bool mDisabled;
        std::vector<Step> mSteps;
        // Serves both as the expected number of ButtonPressed events and as the expected number of
        // events of any type.
        size_t mActivations;
    };
    // (20, 20) lies inside the button, which covers x 10 to 60 and y 10 to 30; the drags go to
    // (200, 200), well outside. The pointer moves in before it presses, as a real mouse would.
    const Step in{kMove, 20, 20};
    const Step press{kPress, 20, 20, 0};
    const Step release{kRelease, 20, 20, 0};
    // With RepeatFire the press itself fires and the release adds nothing, so 500 ms held gives 1.
    // Held for 1000 ms it gives the press plus five repeats, 6 in all, and the further 1000 ms
    // after the release must not raise that. RepeatFire and ActivateDown each fire on the press,
    // hence 2. NoActivate wins over RepeatFire and gives 0 however long the button is held.
    const Case cases[] = {
        {"a click of button 0", 0, false, {in, press, release}, 1},
        {"a right click", 0, false, {in, {kPress, 20, 20, 2}, {kRelease, 20, 20, 2}}, 0},
        {"a middle click", 0, false, {in, {kPress, 20, 20, 1}, {kRelease, 20, 20, 1}}, 0},
        {"press, drag out, release outside",
         0,
         false,
         {in, press, {kMove, 200, 200}, {kRelease, 200, 200, 0}},
         0},
        {"press, drag out and back, release inside",
         0,
         false,
         {in, press, {kMove, 200, 200}, {kMove, 20, 20}, release},
         1},
        {"ActivateDown fires on the press only",
         kButtonActivateDown,
         false,
         {in, press, release},
         1},
        {"RepeatFire and ActivateDown fire twice on the press",
         kButtonRepeatFire | kButtonActivateDown,
         false,
         {in, press, release},
         2},
        {"RepeatFire held 1000 ms, then left alone",
         kButtonRepeatFire,
         false,
         {in, press, {kRun, 1000}, release, {kRun, 1000}},
         6},
        {"RepeatFire held 500 ms", kButtonRepeatFire, false, {in, press, {kRun, 500}, release}, 1},
        {"NoActivate", kButtonNoActivate, false, {in, press, release}, 0},
        {"NoActivate RepeatFire held",
         kButtonNoActivate | kButtonRepeatFire,
         false,
         {in, press, {kRun, 1000}, release},
         0},
        {"disabled", 0, true, {in, press, release}, 0},
        {"space down and up", 0, false, {{kFocus}, {kKeyDown, kSpace}, {kKeyUp, kSpace}}, 1},
        {"space held while the pointer drags out keeps it down",
         0,
         false,
         {in, {kFocus}, {kKeyDown, kSpace}, {kMove, 200, 200}, {kKeyUp, kSpace}},
         1},
        {"Enter on a button that is not the default", 0, false, {{kFocus}, {kKeyDown, kEnter}}, 0},
        {"Enter on a focused WantDefault button",
         kButtonWantDefault,
         false,
         {{kFocus}, {kKeyDown, kEnter}},
         1},
        {"Enter on a disabled default button",
         kButtonWantDefault,
         true,
         {{kFocus}, {kKeyDown, kEnter}},
         0},
    };
    // Each case gets its own scene, so check state, focus and recorded events cannot carry over
    // from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        ButtonScene scene(c.mFlags);
        if (c.mDisabled)
            scene.mButton->SetEnabled(false);
        Play(scene, c.mSteps);
        EXPECT_EQ(scene.Count(ComponentEvent_ButtonPressed), c.mActivations);
        EXPECT_EQ(scene.mListener->mTypes.size(), c.mActivations) << "no other events";
        // The two Enter scripts on a default button have no key-up step, so this also checks that
        // Enter alone does not leave the button down.
        EXPECT_FALSE(scene.mButton->IsPressed()) << "every script ends released";
    }
}

// Samples the running total after each 50 ms slice, which pins down when each repeat comes and not
// just how many there are. The total is still 1 at 500 ms and becomes 2 at 550: the delay has to
// be exceeded, not merely reached.
TEST(Button, TheRepeatComesAfter500msAndThenEvery100msOfTicks)
{
    ButtonScene scene(kButtonRepeatFire);
    Play(scene, {{kMove, 20, 20}, {kPress, 20, 20, 0}});
    std::vector<size_t> counts;
    for (int t = 50; t <= 1000; t += 50) {
        scene.Run(50);
        counts.push_back(scene.Count(ComponentEvent_ButtonPressed));
    }
    // Ticks at 50 ... 1000 ms: the first repeat at 550, then 650, 750, 850, 950.
    const std::vector<size_t> expected = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                          2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    EXPECT_EQ(counts, expected);
    // The mouse button is still held here, as no release was played; moving off the button is
    // enough to stop the repeat, and the total stays at 6 for another 1000 ms.
    Play(scene, {{kMove, 200, 200}});
    scene.Run(1000);
    EXPECT_EQ(scene.Count(ComponentEvent_ButtonPressed), 6u) << "leaving stops the repeat";
}

// Runs the same press and release with and without NoActivate. One play is expected for the pair,
// so the release must not play the sound a second time.
TEST(Button, ThePressPlaysTheClickSoundEvenWhenItCannotActivate)
{
    for (const uint64_t flags : {uint64_t{0}, uint64_t{kButtonNoActivate}}) {
        ButtonScene scene(flags);
        const SmartPtr<CountingSound> sound(new CountingSound());
        scene.mButton->SetClickSound(sound.get());
        Play(scene, {{kMove, 20, 20}, {kPress, 20, 20, 0}});
        EXPECT_TRUE(scene.mButton->IsPressed());
        Play(scene, {{kRelease, 20, 20, 0}});
        EXPECT_EQ(sound->mPlays, 1);
        // Locals are destroyed in reverse order, so sound goes before scene; the button is made to
        // let go of it first.
        scene.mButton->SetClickSound(nullptr);
    }
}

// The first two clicks switch the check on and off. The button then becomes a radio button while
// unchecked: the third click checks it and the fourth leaves it checked. All four send
// ButtonPressed, even the last one, which changes nothing.
TEST(Button, ActivationTogglesAPlainButtonAndKeepsARadioButtonChecked)
{
    ButtonScene scene;
    scene.Click(20, 20);
    EXPECT_TRUE(scene.mButton->IsChecked());
    scene.Click(20, 20);
    EXPECT_FALSE(scene.mButton->IsChecked());
    scene.mButton->SetButtonFlags(kButtonRadio, true);
    scene.Click(20, 20);
    scene.Click(20, 20);
    EXPECT_TRUE(scene.mButton->IsChecked());
    EXPECT_EQ(scene.Count(ComponentEvent_ButtonPressed), 4u);
}

TEST(Button, TheHandlerSeesTheStateAfterTheWholeInputCall)
{
    struct Reader : ComponentListener
    {
        void HandleComponentEvent(ComponentEvent* const event) override
        {
            // Reads the live button, not a value stored in the event, so the result depends on
            // when the handler runs. The cast holds because this reader listens to a Button only.
            mChecked.push_back(static_cast<Button*>(event->mControl)->IsChecked());
        }
        std::vector<bool> mChecked;
    };
    ButtonScene scene;
    const SmartPtr<Reader> reader(new Reader());
    scene.mButton->AddListener(reader.get());
    // The second argument asks for an event; other tests pass false to set up a state without
    // recording one. Each change is delivered before the next, or the reader could find the later
    // state for both.
    scene.mButton->SetCheck(true, true);
    scene.Deliver();
    scene.mButton->SetCheck(false, true);
    scene.Deliver();
    EXPECT_EQ(reader->mChecked, (std::vector<bool>{true, false}));
}

// Radio buttons r0 r1 r2, a plain button, then r3, in a row at y 10.
struct RadioScene : ControlScene
{
    // Button i starts at x 10 + 60 * i, giving 10, 70, 130, 190 and 250, each 50 wide with a gap
    // of 10. Leaving the radio flag off index 3 splits the row into two groups, 0 to 2 and 4
    // alone.
    RadioScene()
    {
        for (int i = 0; i < 5; ++i) {
            SmartPtr<Button> b(new Button());
            if (i != 3)
                b->SetButtonFlags(kButtonRadio, true);
            b->SetPosSize(10 + i * 60, 10, 50, 20);
            b->AddListener(mListener.get());
            mWindow->AddComponent(b.get());
            mButtons.push_back(b);
        }
        Deliver();
    }
    std::vector<bool> Checked() const
    {
        std::vector<bool> out;
        for (const SmartPtr<Button>& b : mButtons)
            out.push_back(b->IsChecked());
        return out;
    }
    // Shows where tab focus can land: one member per radio group, and not the plain button, whose
    // flag is left unset here.
    std::vector<bool> Focusable() const
    {
        std::vector<bool> out;
        for (const SmartPtr<Button>& b : mButtons)
            out.push_back(b->WantFocus());
        return out;
    }
    // In the order the buttons were added, so an index here matches the position in the row and in
    // the result of Checked and Focusable.
    std::vector<SmartPtr<Button>> mButtons;
};

TEST(Button, ARadioGroupEndsAtTheFirstSiblingThatIsNotARadioButton)
{
    RadioScene scene;
    // false searches towards the first member and true towards the last. Button 4 is its own first
    // member because the plain button before it ends the search.
    EXPECT_EQ(scene.mButtons[2]->GetEndRadio(false), scene.mButtons[0].get());
    EXPECT_EQ(scene.mButtons[0]->GetEndRadio(true), scene.mButtons[2].get());
    EXPECT_EQ(scene.mButtons[4]->GetEndRadio(false), scene.mButtons[4].get());
    EXPECT_EQ(scene.Focusable(), (std::vector<bool>{true, false, false, false, true}))
        << "with nothing checked the first member added takes tab focus";
    // Checks one button in each group without sending events. The click at (80, 20) hits button 1,
    // which covers x 70 to 120: it unchecks button 0 but must leave button 4, in the other group,
    // checked. Tab focus moves to button 1 along with the check.
    scene.mButtons[4]->SetCheck(true, false);
    scene.mButtons[0]->SetCheck(true, false);
    scene.Click(80, 20);
    EXPECT_EQ(scene.Checked(), (std::vector<bool>{false, true, false, false, true}));
    EXPECT_EQ(scene.Focusable(), (std::vector<bool>{false, true, false, false, true}));
}

TEST(Button, ArrowKeysMoveTheCheckWithinTheGroupWithoutWrapping)
{
    struct Case
    {
        const char* mName;
        int mFrom;
        int mKey;
        std::vector<bool> mChecked;
        // A successful move sends one event, with none for the button that loses the check. Below,
        // a nonzero value also means that the focus moved.
        size_t mEvents;
    };
    const Case cases[] = {
        {"right from the middle", 1, kRight, {false, false, true, false, false}, 1},
        {"left from the middle", 1, kLeft, {true, false, false, false, false}, 1},
        {"down from the last before a plain button",
         2,
         kDown,
         {false, false, true, false, false},
         0},
        {"left from the first", 0, kLeft, {true, false, false, false, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        RadioScene scene;
        // Set without an event, so that the listener records only what the arrow key causes.
        scene.mButtons[c.mFrom]->SetCheck(true, false);
        scene.mButtons[c.mFrom]->RequestFocus();
        scene.Deliver();
        scene.Key(kInputKeyDown, c.mKey);
        scene.Deliver();
        EXPECT_EQ(scene.Checked(), c.mChecked);
        EXPECT_EQ(scene.mListener->mTypes.size(), c.mEvents);
        // Focus goes with the check: right from 1 ends at 2 and left from 1 at 0. With no event
        // the key had no effect, and the focus stays on the starting button.
        const int focused =
            c.mEvents != 0 ? (c.mKey == kLeft ? c.mFrom - 1 : c.mFrom + 1) : c.mFrom;
        EXPECT_TRUE(scene.mButtons[focused]->HasComponentFlags(kComponentHasFocus));
    }
}

// Three buttons take turns: ok is the dialog's default without having WantDefault, other has
// WantDefault and takes over while focused, and plain has neither.
TEST(Button, TheDefaultButtonFollowsTheFocusedWantDefaultButtonAndFallsBackToTheDialogs)
{
    RadioScene scene; // only the plain button (index 3) matters here
    Button* const plain = scene.mButtons[3].get();
    const SmartPtr<Button> ok(new Button());
    ok->SetPosSize(10, 50, 50, 20);
    ok->AddListener(scene.mListener.get());
    scene.mWindow->AddComponent(ok.get());
    const SmartPtr<Button> other(new Button());
    other->SetButtonFlags(kButtonWantDefault, true);
    other->SetPosSize(70, 50, 50, 20);
    other->AddListener(scene.mListener.get());
    scene.mWindow->AddComponent(other.get());

    for (Button* const b : {plain, ok.get(), other.get()})
        b->SetComponentFlags(kComponentWantFocus, true);
    Button::SetDialogDefaultButton(ok.get());
    EXPECT_TRUE(ok->IsDefaultButton());
    other->RequestFocus();
    EXPECT_TRUE(other->IsDefaultButton());
    plain->RequestFocus();
    EXPECT_TRUE(ok->IsDefaultButton()) << "losing the focus restores the dialog's default";
    // plain has the focus while ok is the default, and Enter activates neither. It works below
    // only once the default button also has the focus.
    scene.Key(kInputKeyDown, kEnter);
    scene.Deliver();
    EXPECT_TRUE(scene.mListener->mTypes.empty()) << "Enter belongs to the default button only";
    ok->RequestFocus();
    scene.Key(kInputKeyDown, kEnter);
    scene.Deliver();
    // ASSERT rather than EXPECT, as the next line reads element 0 and must not run on an empty
    // list.
    ASSERT_EQ(scene.mListener->mSources.size(), 1u);
    EXPECT_EQ(scene.mListener->mSources[0], ok.get());
    Button::UnSetDialogDefaultButton(plain);
    EXPECT_TRUE(ok->IsDefaultButton()) << "only the dialog's own default is unset";
    // Also clears the static default for later tests, which RadioScene does not do itself.
    Button::UnSetDialogDefaultButton(ok.get());
    EXPECT_EQ(Button::GetDefaultButton(), nullptr);
}

TEST(Button, FlagNamesOfLayoutFiles)
{
    // Reused between the calls, so the second check shows that the result replaces the old value
    // and is not added to it.
    uint64_t flag = 0;
    EXPECT_TRUE(ButtonFlagFromName("RepeatFire", flag));
    EXPECT_EQ(flag, kButtonRepeatFire);
    EXPECT_TRUE(ButtonFlagFromName("WantDefault", flag));
    EXPECT_EQ(flag, kButtonWantDefault);
    EXPECT_FALSE(ButtonFlagFromName("Pressed", flag)) << "internal states are not settable";
    EXPECT_FALSE(ButtonFlagFromName("", flag));
}

TEST(ImageButton, PaintsTheImageOfItsStateAndFallsBackToTheNormalImage)
{
    ButtonScene scene;
    const SmartPtr<ImageButton> b(new ImageButton());
    SmartPtr<Image> images[kImageButtonKinds];
    // Every image gets its own size, so the desired size reveals which images were counted: kind 0
    // is 10 x 20 and kind 4 is 14 x 16.
    for (int k = 0; k < kImageButtonKinds; ++k)
        images[k] = new Image(10 + k, 20 - k);
    b->SetImage(kImageButtonNormal, images[kImageButtonNormal].get());
    int w = 0;
    int h = 0;
    b->GetDesiredSize(w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 20);
    b->SetPosSize(100, 100, 20, 20);
    scene.mWindow->AddComponent(b.get());
    scene.Mouse(kInputMouseMove, 105, 105);
    EXPECT_EQ(b->ChooseImage(), images[kImageButtonNormal].get()) << "only a normal image";
    for (int k = 1; k < kImageButtonKinds; ++k)
        b->SetImage(k, images[k].get());
    b->GetDesiredSize(w, h);
    // Width and height are each the largest over all images, taken separately: 14 comes from the
    // last kind and 20 from the normal one, though no single image is 14 x 20.
    EXPECT_EQ(w, 14);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(b->ChooseImage(), images[kImageButtonOver].get());
    scene.Mouse(kInputMouseDown, 105, 105, 0);
    EXPECT_EQ(b->ChooseImage(), images[kImageButtonDown].get());
    scene.Mouse(kInputMouseUp, 105, 105, 0);
    // The click has checked the button. The pointer is still over it, so the checked image takes
    // precedence over the hover image.
    EXPECT_EQ(b->ChooseImage(), images[kImageButtonChecked].get());
    b->SetEnabled(false);
    EXPECT_EQ(b->ChooseImage(), images[kImageButtonDisabled].get());
    b->SetImage(kImageButtonDisabled, nullptr);
    // The button is still checked, yet a missing disabled image falls back to the normal image and
    // not to the checked one.
    EXPECT_EQ(b->ChooseImage(), images[kImageButtonNormal].get());
    EXPECT_FALSE(b->HasComponentFlags(kComponentWantTabFocus));
}

} // namespace
} // namespace QORAPI
