/*
 * Checks how the interface manager stacks, clips, updates and copies its forms, and how it builds
 * them from the interface tables. The stack tests use forms that write their calls into one shared
 * log, which is compared with the stack and the shown forms after each operation. Tests with input
 * set a key or button, refresh the input and then run one pass of UpdateUI, in that order. The
 * table tests load a temporary data root through event factories whose handlers write to a static
 * list. Forms are popped while they still exist, because the manager keeps pointers to them.
 */
#include "UIManager.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "GEBitmap.h"
#include "GERecordingRasterizer.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "PlatThread.h"
#include "TSCriticalSection.h"
#include "UIBackground.h"
#include "UIControlsTable.h"
#include "UIEntityGroup.h"
#include "UIFontTable.h"
#include "UIHotKey.h"
#include "UIBackgroundTable.h"
#include "UITestForms.h"
#include "UITestInput.h"
#include "UITestTables.h"
#include "VHInterfaceRoot.h"

namespace {

GERectangle Edges(float left, float top, float right, float bottom)
{
    return GERectangle::FromEdges(left, top, right, bottom);
}

// Right and bottom edges are inclusive, so 0 to 639 stands for 640 pixels.
const GERectangle kScreen = Edges(0.0f, 0.0f, 639.0f, 479.0f);
// Lies wholly inside the screen and encloses kSmall, so the three rectangles nest and each clip
// can be read off directly.
const GERectangle kDialog = Edges(120.0f, 90.0f, 519.0f, 389.0f);
const GERectangle kSmall = Edges(200.0f, 150.0f, 300.0f, 250.0f);

// Keeps the order of the forms and turns pointers into numbers, which makes a failed comparison
// readable. Every pointer must be valid, as each is dereferenced.
std::vector<long> Ids(const std::vector<UIForm*>& forms)
{
    std::vector<long> ids;
    for (const UIForm* const form : forms)
        ids.push_back(form->GetID());
    return ids;
}

// Four forms: A and B full screen, D a dialog, E a smaller dialog inside D.
struct UIStack
{
    // Declared first and therefore destroyed last, after the forms that were pushed on it.
    UIManager mManager;
    // Has to stand before the forms: they are constructed with it and go on writing to it until
    // they are destroyed.
    std::vector<std::string> mLog;
    UILoggingForm mA{"A", 1, kScreen, mLog};
    UILoggingForm mB{"B", 2, kScreen, mLog};
    UILoggingForm mD{"D", 3, kDialog, mLog};
    UILoggingForm mE{"E", 4, kSmall, mLog};
};

// Inheriting the stack gives each test its own manager and forms as plain members, while the table
// of cases can still create further stacks of the same kind.
class UIFormStackTest : public testing::Test, public UIStack
{};

TEST_F(UIFormStackTest, StackOperationsCallTheFormsInOrder)
{
    struct Case
    {
        // The calls are those of the action alone. Both id lists run from the bottom of the stack
        // to its top, and the visible one leaves out forms hidden by a full-screen form.
        const char* mWhat;
        // Takes the stack as a parameter because each case runs on a new one and not on the
        // fixture's members.
        std::function<void(UIStack&)> mSetUp;
        std::function<void(UIStack&)> mAction;
        std::vector<std::string> mCalls;
        std::vector<long> mStack;
        std::vector<long> mVisible;
    };
    // In a push the old top is deactivated first, then the new form opens and becomes active, and
    // only then do the forms it covers close. The lists compare the order as well as the calls.
    const std::vector<Case> cases = {
        {"a full-screen form over another closes it",
         [](UIStack& t) { t.mManager.Push(&t.mA); },
         [](UIStack& t) { t.mManager.Push(&t.mB); },
         {"A.Deactivate", "B.Open", "B.Activate", "A.Close"},
         {1, 2},
         {2}},
        {"popping it opens the lower one again and makes it active",
         [](UIStack& t) {
             // B covers the whole screen, so this second push closes A. That is why the pop has to
             // open A again before making it active.
             t.mManager.Push(&t.mA);
             t.mManager.Push(&t.mB);
         },
         [](UIStack& t) { t.mManager.Pop(); },
         {"B.Deactivate", "B.Close", "A.Open", "A.Activate"},
         {1},
         {1}},
        {"a dialog leaves the screen open",
         [](UIStack& t) { t.mManager.Push(&t.mA); },
         [](UIStack& t) { t.mManager.Push(&t.mD); },
         {"A.Deactivate", "D.Open", "D.Activate"},
         {1, 3},
         {1, 3}},
        {"a form already on the stack is not pushed again",
         [](UIStack& t) { t.mManager.Push(&t.mA); },
         [](UIStack& t) { t.mManager.Push(&t.mA); },
         {},
         {1},
         {1}},
        {"popping an empty stack does nothing",
         [](UIStack&) {},
         [](UIStack& t) { t.mManager.Pop(); },
         {},
         {},
         {}},
        {"PopTo pops down to the form",
         [](UIStack& t) {
             // PopTo works as a series of single pops, so D becomes active for a moment between E
             // and A. A stayed open beneath the two dialogs and therefore gets an Activate without
             // an Open.
             t.mManager.Push(&t.mA);
             t.mManager.Push(&t.mD);
             t.mManager.Push(&t.mE);
         },
         [](UIStack& t) { t.mManager.PopTo(&t.mA); },
         {"E.Deactivate", "E.Close", "D.Activate", "D.Deactivate", "D.Close", "A.Activate"},
         {1},
         {1}},
        {"PopTo a form off the stack does nothing",
         [](UIStack& t) { t.mManager.Push(&t.mA); },
         [](UIStack& t) { t.mManager.PopTo(&t.mB); },
         {},
         {1},
         {1}},
        {"SwapForm replaces the top form and hides what the new one covers",
         [](UIStack& t) {
             // D goes before B comes, and A closes last because B hides it. A gets no Activate in
             // between, which separates a swap from a pop followed by a push.
             t.mManager.Push(&t.mA);
             t.mManager.Push(&t.mD);
         },
         [](UIStack& t) { t.mManager.SwapForm(&t.mB); },
         {"D.Deactivate", "D.Close", "B.Open", "B.Activate", "A.Close"},
         {1, 2},
         {2}},
        {"SwapForm to a dialog shows again what the old full-screen top covered",
         [](UIStack& t) {
             // Pushing B had closed A. The dialog that replaces B does not cover the screen, so A
             // opens again, but only after D is active and without becoming active itself.
             t.mManager.Push(&t.mA);
             t.mManager.Push(&t.mB);
         },
         [](UIStack& t) { t.mManager.SwapForm(&t.mD); },
         {"B.Deactivate", "B.Close", "D.Open", "D.Activate", "A.Open"},
         {1, 3},
         {1, 3}},
        {"SwapForm on an empty stack opens the form",
         [](UIStack&) {},
         [](UIStack& t) { t.mManager.SwapForm(&t.mD); },
         {"D.Open", "D.Activate"},
         {3},
         {3}},
    };
    for (const Case& c : cases) {
        UIStack t;
        c.mSetUp(t);
        // Forgets the calls of the set-up, which would otherwise stand in front of the expected
        // ones.
        t.mLog.clear();
        c.mAction(t);
        EXPECT_EQ(t.mLog, c.mCalls) << c.mWhat;
        EXPECT_EQ(Ids(t.mManager.GetForms()), c.mStack) << c.mWhat;
        EXPECT_EQ(Ids(t.mManager.GetVisibleForms()), c.mVisible) << c.mWhat;
        // Empties the stack while the forms are alive, and after the log was compared, so these
        // pops do not disturb the result.
        while (t.mManager.GetTopForm() != nullptr)
            t.mManager.Pop();
    }
}

// Stands outside the test because the watcher is a lambda without captures and can reach only
// names of static lifetime.
std::vector<std::string> sWatched;

TEST_F(UIFormStackTest, TheStacksWatcherHearsEachFormPushedAndPoppedInTheStacksOrder)
{
    // The watcher is set on the class and not on one manager, so it has to be taken away again at
    // the end of the test or it would hear the stacks of later tests.
    UIManager::SetStackWatcher([](const char* change, long formID) {
        sWatched.push_back(std::string(change) + " " + std::to_string(formID));
    });
    // The list outlives the test, so a repeated run in the same process would otherwise start with
    // the old entries.
    sWatched.clear();
    mManager.Push(&mA);
    mManager.Push(&mA);
    mManager.Push(&mD);
    mManager.Push(&mE);
    // The stack is 1, 3, 4 here. The swap turns it into 1, 3, 2, PopTo then removes 2 and 3, and
    // the first of the two pops removes 1.
    mManager.SwapForm(&mB);
    mManager.PopTo(&mA);
    mManager.Pop();
    mManager.Pop();
    UIManager::SetStackWatcher(nullptr);
    mManager.Push(&mA);
    mManager.Pop();
    // The second push of A and the pop of the empty stack change nothing and are not told; a
    // swap is the old top's pop and then the new form's push; nothing reaches a removed watcher.
    const std::vector<std::string> expected = {"push 1", "push 3", "push 4", "pop 4",
                                               "push 2", "pop 2",  "pop 3",  "pop 1"};
    EXPECT_EQ(sWatched, expected);
}

TEST_F(UIFormStackTest, EachShownFormClipsAgainstTheFormsAboveIt)
{
    mManager.Push(&mA);
    mManager.Push(&mD);
    mManager.Push(&mE);
    // A form's clip list names the rectangles of the shown forms above it, from the lower to the
    // upper: both dialogs for A, only the small one for D, none for the top.
    EXPECT_EQ(mA.GetClipRectangles(), (std::vector<GERectangle>{kDialog, kSmall}));
    EXPECT_EQ(mD.GetClipRectangles(), (std::vector<GERectangle>{kSmall}));
    EXPECT_TRUE(mE.GetClipRectangles().empty());
    mManager.Pop();
    // The pop has to rebuild the lists of the forms that remain, or A would go on leaving out an
    // area that nothing covers any more.
    EXPECT_EQ(mA.GetClipRectangles(), (std::vector<GERectangle>{kDialog}));
    // The dialog's area is repainted on the screen below it when it goes.
    mA.ClearDirtyRectangles();
    mManager.Pop();
    // The list was cleared just before the pop, so its last entry can only come from removing D.
    EXPECT_EQ(mA.GetDirtyRectangles().back(), kDialog);
}

TEST_F(UIFormStackTest, AnAreaBelowTheTopReachesEveryShownFormAboveThatMeetsIt)
{
    mManager.Push(&mA);
    mManager.Push(&mD);
    mA.ClearDirtyRectangles();
    mD.ClearDirtyRectangles();
    // The area crosses the dialog's corner at (120, 90). A gets it whole, and D gets only the
    // common part, from (120, 90) to (130, 95).
    mManager.AddDirtyRectangle(Edges(100.0f, 80.0f, 130.0f, 95.0f), &mA);
    EXPECT_EQ(mA.GetDirtyRectangles(),
              (std::vector<GERectangle>{Edges(100.0f, 80.0f, 130.0f, 95.0f)}));
    EXPECT_EQ(mD.GetDirtyRectangles(),
              (std::vector<GERectangle>{Edges(120.0f, 90.0f, 130.0f, 95.0f)}));
    // A form that is not shown gets nothing.
    mB.ClearDirtyRectangles();
    // B was never pushed, so naming it as the starting form must not reach any list of its own.
    mManager.AddDirtyRectangle(kSmall, &mB);
    EXPECT_TRUE(mB.GetDirtyRectangles().empty());
}

// A handler that pushes or pops a form from inside the interface pass.
class StackEvent : public UIEvent
{
public:
    explicit StackEvent(std::function<void()> action) : mAction(std::move(action)) {}
    // Ignores the form and entity it is given: all that the action needs is captured, so captured
    // references must stay valid until the last run.
    ESResult ProcessEvent(UIForm*, UIEntity*) override
    {
        mAction();
        return keseOK;
    }
    std::function<void()> mAction;
};

TEST_F(UIFormStackTest, HandlersPushAndPopInsideThePassAndTheirTriggersRunInTheSamePass)
{
    UITestInput input;
    // The slots and groups are created before the control is built for slot 0 and put into group
    // 0. The group is enabled so that its control takes part in the pass.
    mA.SetControlCount(1);
    mA.SetEntityGroupCount(1);
    mA.GetEntityGroup(0)->Enable();
    UIClickControl ok(5, Edges(10.0f, 10.0f, 60.0f, 40.0f), &mA, 0);
    mA.AddControl(&ok, 0);
    mManager.Push(&mA);
    int chained = 0;
    // Made before the push handler, which captures it and queues it. The test keeps the reference
    // that comes with creation until the end.
    StackEvent* const pop = new StackEvent([&] {
        mManager.Pop();
        ++chained;
    });
    // The push's handler queues a second trigger; it runs in the same pass.
    StackEvent* const push = new StackEvent([&] {
        mManager.Push(&mD);
        // A queued trigger uses up one reference when it has run, so the handler adds one for it.
        // Otherwise the queue would release the reference that the test itself still relies on.
        pop->Reference();
        mManager.GetTriggerQueue()->AddTrigger(UIEventTrigger{pop, &mD, nullptr});
    });
    ok.SetTriggerEvent(1008, push);
    // The control holds its own reference by now, so the test can give up the one from creation.
    push->Dereference();
    // A click takes two passes over the same point, one with the button down and one with it up.
    // The trigger 1008 comes with the second.
    input.Button(0, true);
    input.Refresh();
    mManager.UpdateUI(GE2DPoint(20.0f, 20.0f));
    input.Button(0, false);
    input.Refresh();
    mManager.UpdateUI(GE2DPoint(20.0f, 20.0f));
    // The count is 1 after a single pass, although the second trigger was added while the first
    // was being handled. The queue is therefore worked off until it is empty and not only up to
    // its length at the start.
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(mManager.GetTopForm(), &mA);
    EXPECT_EQ(mLog.back(), "A.Activate");
    // Gives back the reference from creation, now that no trigger is left that could use the
    // event.
    pop->Dereference();
    mManager.Pop();
}

// A control that counts its keyboard passes and may accept composition.
class KeyboardControl : public UITestControl
{
public:
    // All these controls share one small rectangle at the origin, since only the keyboard matters
    // here.
    KeyboardControl(unsigned long id, UIForm* form, unsigned long slot, bool composition)
        : UITestControl(id, GERectangle::FromEdges(0.0f, 0.0f, 9.0f, 9.0f), form, slot),
          mComposition(composition)
    {}
    // Counts and does nothing else, so the number tells directly how often the keyboard was handed
    // to this control.
    void UpdateKeyboard() override { ++mKeyboardPasses; }
    // The answer the manager's routing depends on: a control that composes text must receive its
    // keys before hot keys and Tab can take them.
    bool GetIMEEnabled() const override { return mComposition; }
    int mKeyboardPasses = 0;
    bool mComposition;
};

TEST(UIKeyboardRoutingTest, AFiredHotKeyEndsThePassUnlessAComposingEditBoxHasTheKeyboard)
{
    struct Case
    {
        const char* mWhat;
        unsigned long mKey;
        int mCaptured; // -1 none, else the slot that captured the keyboard
        int mHotKeyRuns;
        int mFocusPasses;
        int mCapturedPasses;
        unsigned long mFocus;
    };
    constexpr unsigned long kF1 = 58, kTab = 15;
    // The captured slot decides the outcome. Slot 1 does not compose, so the hot key still wins
    // and ends the pass. Slot 2 composes, so it gets the single pass and neither the hot key nor
    // the focus moves.
    const std::vector<Case> cases = {
        {"the hot key fires and the focused control gets no pass", kF1, -1, 1, 0, 0, 0},
        {"Tab moves the focus and ends the pass", kTab, -1, 0, 0, 0, 1},
        {"a control that does not compose lets the hot key fire", kF1, 1, 1, 0, 0, 0},
        {"a composing edit box takes the hot key's key", kF1, 2, 0, 0, 1, 0},
        {"and takes Tab too", kTab, 2, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        UITestInput input;
        UIManager manager;
        UIForm form(3, 1, &manager, 1, true);
        form.GetEntityGroup(0)->Enable();
        KeyboardControl first(1, &form, 0, false);
        KeyboardControl plain(2, &form, 1, false);
        KeyboardControl edit(3, &form, 2, true);
        // The order of this list follows the slots given to the constructors: 0 has the focus at
        // first, 1 is the plain control and 2 the composing one.
        for (KeyboardControl* const control : {&first, &plain, &edit})
            form.AddControl(control, 0);
        form.SetTabbing(true);
        UITestEvent* const event = new UITestEvent();
        UIHotKey key;
        key.SetKey(kF1);
        key.SetJustPressedEvent(event);
        // The hot key has taken its own reference, so the event is still alive when its run count
        // is read below.
        event->Dereference();
        form.AddHotKey(key, 0);
        manager.Push(&form);
        if (c.mCaptured >= 0)
            form.SetKeyboardCaptured(form.GetControl(static_cast<unsigned long>(c.mCaptured)));
        input.Press(c.mKey);
        input.Refresh();
        manager.UpdateUI(GE2DPoint());
        EXPECT_EQ(event->mRuns, c.mHotKeyRuns) << c.mWhat;
        EXPECT_EQ(first.mKeyboardPasses, c.mFocusPasses) << c.mWhat;
        // Chooses the counter of whichever control had captured the keyboard. Without a capture it
        // is 0, which the table expects in those rows.
        const int captured = c.mCaptured == 2 ? edit.mKeyboardPasses
                                              : (c.mCaptured == 1 ? plain.mKeyboardPasses : 0);
        EXPECT_EQ(captured, c.mCapturedPasses) << c.mWhat;
        EXPECT_EQ(form.GetTabIndex(), c.mFocus) << c.mWhat;
        // The form is destroyed at the end of this round, so it has to leave the manager's stack
        // first.
        manager.Pop();
    }
}

// A form that notes, in its copy pass, whether the thread copying holds the manager's lock and
// its draw lock: a stack operation on the interface thread holds both, so the copy never sees
// the shown forms change.
class LockCheckingForm : public UIForm
{
public:
    explicit LockCheckingForm(UIManager& manager) : UIForm(1), mManager(manager) {}
    void CopyData() override
    {
        // Both locks must name this very thread as owner. A lock held by another thread would not
        // pass, and neither would a copy made with only one of them. The base class then does the
        // real copy, still under the locks.
        const uint32_t self = PlatCurrentThreadId();
        mHeld = mManager.GetLock().GetOwner() == self && mManager.GetDrawLock().GetOwner() == self;
        UIForm::CopyData();
    }
    UIManager& mManager;
    bool mHeld = false;
};

TEST(UIDrawThreadTest, TheCopyPassOnTheGraphicsThreadHoldsTheManagersLockThenItsDrawLock)
{
    UIManager manager;
    LockCheckingForm form(manager);
    form.SetRectangle(kScreen);
    manager.Push(&form);
    // Copies on a thread of its own, so the owner found in the form's copy pass cannot be the
    // test's thread by chance.
    std::thread graphics([&] { manager.CopyData(); });
    // Joining before the flag is read makes the other thread's write visible here and excludes a
    // data race on it.
    graphics.join();
    EXPECT_TRUE(form.mHeld);
    // The list of forms to draw is filled by the copy and is apart from the stack itself.
    EXPECT_EQ(Ids(manager.GetDrawForms()), (std::vector<long>{1}));
    manager.Pop();
}

TEST(UITriggerQueueTest, AppendsFromTwoThreadsAreAllKeptInTheirOrder)
{
    UIManager manager;
    UITestEvent* const event = new UITestEvent();
    UIForm form(1);
    constexpr int kEach = 2000;
    // Each trigger gets one reference of its own, taken before it is queued, because running it
    // gives one back.
    const auto append = [&](UIEntity* tag) {
        for (int i = 0; i < kEach; ++i) {
            event->Reference();
            manager.GetTriggerQueue()->AddTrigger(UIEventTrigger{event, &form, tag});
        }
    };
    UIControlsTable* const tag = nullptr;
    std::thread other(append, reinterpret_cast<UIEntity*>(&manager));
    append(tag);
    other.join();
    // With two threads at 2000 triggers each, 4000 must be waiting. An append without a lock could
    // lose some when both write at once.
    EXPECT_EQ(manager.GetQueuedTriggerCount(), static_cast<size_t>(2 * kEach));
    manager.Push(&form);
    // One pass is enough for all 4000, as the queue is run until nothing is left.
    manager.UpdateUI(GE2DPoint());
    EXPECT_EQ(event->mRuns, 2 * kEach);
    // Only the reference from creation remains, which shows that each trigger released exactly the
    // one taken for it.
    EXPECT_EQ(event->GetReferenceCount(), 1);
    manager.Pop();
    event->Dereference();
}

TEST(UIControlImagesTest, TheSharedImagesAreTwentyPixelCellsOfTheAtlas)
{
    UITestTables tables;
    GEMemoryScreen screen;
    GETextureManager textures(tables.mPath);
    textures.SetScreen(&screen);
    GETextureDescription description;
    description.mBitDepth = 32;
    UIManager manager;
    // Without a texture manager there is no atlas and no image.
    EXPECT_FALSE(manager.LoadControlImages());
    EXPECT_EQ(manager.GetControlImage(kUICheckBoxCheckedImage), nullptr);
    // The texture manager and the description both have to be set before the images are loaded:
    // the first attempt, without them, had to fail.
    manager.SetTextureManager(&textures);
    manager.SetTextureDescription(description);
    ASSERT_TRUE(manager.LoadControlImages());
    // Texture coordinates are fractions of the atlas, so the expected pixel positions are divided
    // by its real size and not by an assumed one.
    const float width = static_cast<float>(manager.GetControlsTexture()->GetWidth());
    const float height = static_cast<float>(manager.GetControlsTexture()->GetHeight());
    struct Case
    {
        unsigned long mImage;
        float mX, mY;
    };
    // Positions are the top-left pixels of cells 20 wide and high. (100, 20) is column 5 of row 1,
    // and in an atlas 256 wide its u would run from 100 / 256 = 0.390625 to 120 / 256 = 0.46875.
    const Case cases[] = {{kUICheckBoxCheckedImage, 0.0f, 0.0f},
                          {kUIRadioCheckedDownImage, 100.0f, 0.0f},
                          {kUIComboArrowImage, 100.0f, 20.0f},
                          {kUISliderThumbImage, 80.0f, 40.0f},
                          {kUIGridR3C3Image, 60.0f, 60.0f}};
    for (const Case& c : cases) {
        const GEBitmap* const image = manager.GetControlImage(c.mImage);
        ASSERT_NE(image, nullptr) << c.mImage;
        GETextureCoordinate t0, t1, t2, t3;
        image->GetTextureCoordinatesPerVertex(t0, t1, t2, t3);
        // Vertex 0 is the cell's top-left corner and vertex 3 its bottom-right one, so these two
        // fix the whole cell.
        EXPECT_FLOAT_EQ(t0.u, c.mX / width) << c.mImage;
        EXPECT_FLOAT_EQ(t0.v, c.mY / height) << c.mImage;
        EXPECT_FLOAT_EQ(t3.u, (c.mX + 20.0f) / width) << c.mImage;
        EXPECT_FLOAT_EQ(t3.v, (c.mY + 20.0f) / height) << c.mImage;
        // Each face's quad covers the cell's 20 x 20 pixels.
        EXPECT_FLOAT_EQ(image->GetWidth(), 20.0f) << c.mImage;
        EXPECT_FLOAT_EQ(image->GetHeight(), 20.0f) << c.mImage;
    }
    // The count is the first index past the last image, and asking for it yields null.
    EXPECT_EQ(manager.GetControlImage(kUIControlImageCount), nullptr);
}

// The demo root's tables loaded by a manager that makes click controls of every row.
class UIManagerTablesTest : public testing::Test
{
protected:
    UIManagerTablesTest()
    {
        // Faces, screen size and factories are all in place before a test loads the tables,
        // because the forms are built from them.
        UIFontTable::RegisterFaces();
        mManager.SetScreenSize(800, 600);
        mManager.AddControlEventFactory(&MakeControlEvent);
        mManager.AddFormEventFactory(&MakeFormEvent);
        sRuns.clear();
    }
    ~UIManagerTablesTest() override
    {
        // Forms leave the stack before the database that owns them is removed. The hot keys are
        // kept in a static table, so they are deleted separately or the next test would find them.
        while (mManager.GetTopForm() != nullptr)
            mManager.Pop();
        mManager.RemoveDatabase();
        UIHotKey::DeleteHotKeys();
    }
    static UIEvent* MakeControlEvent(UIForm*, unsigned long id)
    {
        // The id is captured by value, since the event runs long after this call has returned.
        return new StackEvent([id] { sRuns.push_back("control event " + std::to_string(id)); });
    }
    static UIEvent* MakeFormEvent(unsigned long id)
    {
        return new StackEvent([id] { sRuns.push_back("form event " + std::to_string(id)); });
    }
    // Static because the factories are static functions without a fixture to refer to. The
    // constructor clears it, as it is shared by all tests of the class.
    static inline std::vector<std::string> sRuns;

    UITestInput mInput;
    UITestTables mTables;
    UIRecordingSounds mSounds;
    // Declared last, so it is destroyed before the sounds it points to.
    UITestManager mManager{nullptr, &mSounds};
};

TEST_F(UIManagerTablesTest, LoadingBuildsEveryFormOfTheTableClosedAndOffTheStack)
{
    mManager.LoadDatabase(mTables.mPath, UString(""));
    std::vector<long> ids{VHInterfaceRoot::kMenuForm,         VHInterfaceRoot::kDialogForm,
                          VHInterfaceRoot::kTestGameForm,     VHInterfaceRoot::kControlTestForm,
                          VHInterfaceRoot::kSinglePlayerForm, VHInterfaceRoot::kLoadingForm,
                          VHInterfaceRoot::kSetupForm};
    // The order matters: the list is compared with the manager's as a whole, so a form added to
    // the tables needs its id at the same place here.
    for (const VHSideScreenForms::Form& form : VHSideScreenForms::Forms())
        ids.push_back(form.mID);
    ids.push_back(VHInterfaceRoot::kGameScreenForm);
    ids.push_back(VHInterfaceRoot::kMainScreenForm);
    for (const VHBuilderForms::Form& form : VHBuilderForms::Forms())
        ids.push_back(form.mID);
    ids.push_back(VHCampaignEditorForms::kEditorForm);
    for (const VHMenuRoadForms::Form& form : VHMenuRoadForms::Forms())
        ids.push_back(form.mID);
    EXPECT_EQ(Ids(mManager.GetAllForms()), ids);
    EXPECT_TRUE(mManager.GetForms().empty());
    UIForm* const menu = mManager.GetFormByID(VHInterfaceRoot::kMenuForm);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->GetIsOpen());
    // After loading only the first entity group is enabled. Another has to be enabled before its
    // controls take part.
    EXPECT_FALSE(menu->GetEntityGroup(0)->GetDisabled());
    EXPECT_TRUE(menu->GetEntityGroup(1)->GetDisabled());
    EXPECT_EQ(menu->GetMusicName(), UWideString("menu.mid"));
    // Fonts before forms, backgrounds by form id, control rows by form id, hot keys last.
    EXPECT_NE(UIFontTable::GetRow(1), nullptr);
    EXPECT_FALSE(menu->GetBackgrounds().empty());
    EXPECT_EQ(menu->GetControlRows().size(), 19u);
    EXPECT_FALSE(UIHotKey::sHotKey.empty());
    // Loading stores the control rows but creates no control. That happens when the form is
    // pushed.
    EXPECT_EQ(mManager.mMade, 0);
}

TEST_F(UIManagerTablesTest, TheSideScreensFormsHaveTheirSlotsAndAControlOfItsKindInEachSlotRead)
{
    mManager.LoadDatabase(mTables.mPath, UString(""));
    const std::vector<VHSideScreenForms::Control> controls = VHSideScreenForms::Controls();
    ASSERT_EQ(controls.size(), VHSideScreenForms::kControlRows);
    for (const VHSideScreenForms::Form& side : VHSideScreenForms::Forms()) {
        const UIForm* const form = mManager.GetFormByID(side.mID);
        ASSERT_NE(form, nullptr) << side.mID;
        EXPECT_EQ(form->GetControlCount(), side.mSlots) << side.mID;
        // Slot to type, as the screen's controls are described.
        std::map<int64_t, uint64_t> expected;
        for (const VHSideScreenForms::Control& control : controls)
            if (control.mForm == side.mID) {
                // Inserting into the map fails if the slot is already there, so two descriptions
                // of one slot are reported and do not quietly replace each other.
                EXPECT_TRUE(expected.emplace(control.mSlot, control.mType).second)
                    << side.mID << " slot " << control.mSlot << " twice";
            }
        // The main menu's roads add buttons to some of these forms.
        for (const VHMenuRoadForms::Control& control : VHMenuRoadForms::Controls())
            if (control.mForm == side.mID) {
                // Goes into the same map, so a road button that lands on a slot of the side screen
                // is noticed too.
                EXPECT_TRUE(expected.emplace(control.mSlot, control.mType).second)
                    << side.mID << " slot " << control.mSlot << " twice";
            }
        std::map<int64_t, uint64_t> loaded;
        for (const UICDatabase& row : form->GetControlRows()) {
            const UIControlsTable* const table = UIControlsTable::GetRow(row.mRow);
            ASSERT_NE(table, nullptr);
            // The cast turns a negative index into a very large number, so this one comparison
            // covers both ends of the range.
            EXPECT_LT(static_cast<unsigned long>(table->mFormIndex), side.mSlots) << side.mID;
            loaded.emplace(table->mFormIndex, table->mControlType);
        }
        // Comparing whole maps finds a missing slot, an extra one and a wrong type alike.
        EXPECT_EQ(loaded, expected) << side.mID;
    }
}

TEST_F(UIManagerTablesTest, TheSideScreensButtonsAndFormsCarryTheGamesEvents)
{
    mManager.LoadDatabase(mTables.mPath, UString(""));
    // Each button's click (and each check box's checking or clearing) runs the handler the game's
    // factories make for its event id.
    for (const VHSideScreenForms::ControlEvent& event : VHSideScreenForms::ControlEvents()) {
        UIForm* const form = mManager.GetFormByID(event.mForm);
        ASSERT_NE(form, nullptr) << event.mForm;
        // The controls exist only while the form is on the stack, so the push has to precede the
        // look-up.
        mManager.Push(form);
        UIControl* const control = form->GetControl(event.mSlot);
        ASSERT_NE(control, nullptr) << event.mForm << " slot " << event.mSlot;
        UIEvent* const click = control->GetTriggerEvent(event.mTrigger);
        ASSERT_NE(click, nullptr) << event.mForm << " slot " << event.mSlot;
        // Opening the form may already have run form events, which must not be counted as the
        // button's.
        sRuns.clear();
        // Called directly and not through the mouse, so the same loop serves clicks and the two
        // triggers of check boxes.
        click->ProcessEvent(form, control);
        EXPECT_EQ(sRuns,
                  (std::vector<std::string>{"control event " + std::to_string(event.mEventID)}))
            << event.mForm << " slot " << event.mSlot;
        mManager.Pop();
    }
    // The forms' opening and closing events run with the form.
    for (const VHSideScreenForms::FormEvent& event : VHSideScreenForms::FormEvents()) {
        UIForm* const form = mManager.GetFormByID(event.mForm);
        ASSERT_NE(form, nullptr) << event.mForm;
        sRuns.clear();
        mManager.Push(form);
        mManager.Pop();
        const std::string run = "form event " + std::to_string(event.mEventType);
        // Looks for one entry and does not compare the whole list, because the opening and the
        // closing event of a form both write to it.
        EXPECT_NE(std::find(sRuns.begin(), sRuns.end(), run), sRuns.end())
            << event.mForm << " " << run;
    }
}

TEST_F(UIManagerTablesTest, TheMenuOpensTakesAClickAndATabAndRunsItsTriggerInThePass)
{
    mManager.LoadDatabase(mTables.mPath, UString(""));
    UIForm* const menu = mManager.GetFormByID(VHInterfaceRoot::kMenuForm);
    mManager.Push(menu);
    // The form fills the manager's 800 x 600 screen, with inclusive edges.
    EXPECT_EQ(menu->GetRectangle(), Edges(0.0f, 0.0f, 799.0f, 599.0f));
    EXPECT_EQ(sRuns, (std::vector<std::string>{"form event 20"}));
    // Every row of the menu makes its control; the first of each slot takes the slot.
    EXPECT_EQ(mManager.mMade, 19);
    UIControl* const ok = menu->GetControlById(102);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetFormIndex(), 2u);
    // The music starts at the next pass, looping.
    EXPECT_EQ(mSounds.mCalls, (std::vector<std::string>{"Load menu.mid 0 1"}));
    // Removes the opening event, so the list shows what the click alone runs.
    sRuns.clear();
    mInput.Button(0, true);
    mInput.Refresh();
    mManager.UpdateUI(GE2DPoint(150.0f, 20.0f));
    EXPECT_EQ(menu->GetMouseOverControl(), ok);
    mInput.Button(0, false);
    mInput.Refresh();
    mManager.UpdateUI(GE2DPoint(150.0f, 20.0f));
    // The trigger ran in the pass that saw the release, which is also why the queue is empty
    // again.
    EXPECT_EQ(sRuns, (std::vector<std::string>{"control event 5"}));
    EXPECT_EQ(mManager.GetQueuedTriggerCount(), 0u);
    // Tab moves the focus from slot 0 past slot 1, whose group is disabled, to slot 2.
    EXPECT_EQ(menu->GetTabIndex(), 0u);
    mInput.Press(15);
    mInput.Refresh();
    mManager.UpdateUI(GE2DPoint(150.0f, 20.0f));
    // Slot 2 is reached with a single press, so the disabled slot is skipped and does not cost a
    // press of its own.
    EXPECT_EQ(menu->GetTabIndex(), 2u);
}

TEST_F(UIManagerTablesTest, ARowWhoseSlotIsPastTheFormMakesNoControl)
{
    mManager.LoadDatabase(mTables.mPath, UString(""));
    UIForm* const dialog = mManager.GetFormByID(VHInterfaceRoot::kDialogForm);
    ASSERT_EQ(dialog->GetControlCount(), 4u);
    mManager.Push(dialog);
    // Rows 20 to 29 name slots 4, 5, 6, 7, 0, 1, 2, 3, 4, 5: only slots below 4 make controls.
    EXPECT_EQ(mManager.mMade, 4);
    // The equality checks both directions: each row with a slot below 4 has its control, and each
    // row past the form has none. Rows 24 to 27 name the slots 0 to 3.
    for (const UICDatabase& entry : dialog->GetControlRows()) {
        const UIControlsTable* const row = UIControlsTable::GetRow(entry.mRow);
        EXPECT_EQ(entry.mControl != nullptr, row->mFormIndex < 4) << entry.mRow;
    }
    mManager.Pop();
    // Popping destroys the controls and empties their slots, so the next push makes them anew.
    EXPECT_EQ(dialog->GetControl(0), nullptr);
}

TEST_F(UIManagerTablesTest, AControlsTableWhoseCountCannotBeReadStaysEmpty)
{
    // Two bytes are too few for the table's row count. The file has to be replaced before loading,
    // as the tables are read only then.
    mTables.mRoot.Write("Data/db/dbuicontrols.dat", "ab");
    mManager.LoadDatabase(mTables.mPath, UString(""));
    EXPECT_TRUE(UIControlsTable::sUIControlsArray.empty());
    EXPECT_TRUE(mManager.GetFormByID(VHInterfaceRoot::kMenuForm)->GetControlRows().empty());
    // The hot keys are loaded last, so finding them shows that loading went on after the
    // unreadable table.
    EXPECT_FALSE(UIHotKey::sHotKey.empty());
}

// The root's table `name` with the cell `column` of the rows whose cell `key` is `value` set to
// `to`, as its binary image.
std::string ChangedImage(const std::string& name, const std::string& key, const std::string& value,
                         const std::string& column, const std::string& to)
{
    for (VHInterfaceRoot::Table& table : VHInterfaceRoot::InterfaceTables()) {
        if (table.mName != name)
            continue;
        // Counts the changed cells, so that a misspelt key, value or column fails the test and
        // does not pass with an unchanged table.
        int changed = 0;
        for (VHInterfaceRoot::Row& row : table.mRows) {
            bool match = false;
            // The whole row is searched for the key first, since the cell to change may stand in
            // front of it.
            for (const VHInterfaceRoot::Cell& cell : row)
                match = match || (cell.mColumn == key && cell.mValue == value);
            for (VHInterfaceRoot::Cell& cell : row)
                if (match && cell.mColumn == column) {
                    cell.mValue = to;
                    ++changed;
                }
        }
        EXPECT_GT(changed, 0) << name << " " << key << " " << value;
        return VHInterfaceRoot::BinaryImage(table);
    }
    // This failure does not end the function, so it still has to return something.
    ADD_FAILURE() << "no table " << name;
    return std::string();
}

TEST_F(UIManagerTablesTest, DamagedTablesAreReportedAndLoadingGoesOnWithTheirSoundRows)
{
    // The dialog's form row asks for four billion slots; the control test form's button (slot 1)
    // lies 4.8e30 pixels down; the fonts table's count is one more than its rows.
    mTables.mRoot.Write("Data/db/dbuiforms.dat", ChangedImage("dbuiforms", "label", "dialog",
                                                              "mControlCount", "4294967295"));
    const std::string buttonID = std::to_string(VHInterfaceRoot::kTestFormFirstID + 1);
    mTables.mRoot.Write("Data/db/dbuicontrols.dat",
                        ChangedImage("dbuicontrols", "mID", buttonID, "mBottomOffset", "4.8e30"));
    std::string fonts = ChangedImage("dbuifonts", "mFontName", "body", "mSize", "16");
    // The image starts with its row count, low byte first. One more in byte 0 announces a row for
    // which the file has no data.
    fonts[0] = static_cast<char>(fonts[0] + 1);
    mTables.mRoot.Write("Data/db/dbuifonts.dat", fonts);

    mManager.LoadDatabase(mTables.mPath, UString(""));

    EXPECT_EQ(mManager.GetFormByID(VHInterfaceRoot::kDialogForm), nullptr);
    EXPECT_NE(mManager.GetFormByID(VHInterfaceRoot::kMenuForm), nullptr);
    // A count that does not fit the data costs the whole fonts table, so even row 1 is absent,
    // while a bad row in the forms or controls costs only itself.
    EXPECT_EQ(UIFontTable::GetRow(1), nullptr);
    const unsigned long buttonRow = VHInterfaceRoot::kTestFormFirstRow + 1;
    EXPECT_EQ(UIControlsTable::GetRow(buttonRow), nullptr);
    EXPECT_NE(UIControlsTable::GetRow(buttonRow + 1), nullptr);
    UIForm* const form = mManager.GetFormByID(VHInterfaceRoot::kControlTestForm);
    ASSERT_NE(form, nullptr);
    mManager.Push(form);
    // The push makes the controls from the rows that were kept: slot 1 stays empty because its row
    // was refused, and its neighbour is made as usual.
    EXPECT_EQ(form->GetControl(1), nullptr);
    EXPECT_NE(form->GetControl(2), nullptr);
    EXPECT_FALSE(UIHotKey::sHotKey.empty());
}

TEST_F(UIManagerTablesTest, AMissingTableStopsTheProgramThroughTheVerification)
{
    // In this style the child process runs the test from its beginning and does not continue from
    // a fork, which matters in a program that also uses threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    mTables.mRoot.Remove("Data/db/dbuiback.dat");
    // The loading, and with it the end of the program, happens in the child only. The text is
    // matched against what the child writes to its error output.
    EXPECT_DEATH(mManager.LoadDatabase(mTables.mPath, UString("")), "theDbFile != NULL");
}

TEST_F(UIManagerTablesTest, MusicFollowsTheActiveFormAndAFailedLoadForgetsTheOldName)
{
    // Only these names can be loaded, and the number is the one seen in the Play and Unload calls.
    // "missing.mid" is left out so that its load fails.
    mSounds.mSamples = {{"menu.mid", 4}, {"other.mid", 6}};
    UIForm a(1), b(2), silent(3), keeps(4);
    a.SetMusicName(UWideString("Menu.MID"));
    b.SetMusicName(UWideString("missing.mid"));
    silent.SetMusicName(UWideString("NONE"));
    mManager.Push(&a);
    mManager.UpdateUI(GE2DPoint());
    // The form's "Menu.MID" reaches the sounds in small letters, the form in which names are
    // compared.
    EXPECT_EQ(mSounds.mCalls,
              (std::vector<std::string>{"Load menu.mid 0 1", "Play 4 looping 1.000000"}));
    // The same music in another letter case restarts nothing; an empty name keeps it.
    mSounds.mCalls.clear();
    mManager.StartMusic(UWideString("MENU.mid"));
    mManager.Push(&keeps);
    mManager.UpdateUI(GE2DPoint());
    EXPECT_TRUE(mSounds.mCalls.empty());
    // A music that cannot load stops the old one and plays nothing...
    mManager.Push(&b);
    mManager.UpdateUI(GE2DPoint());
    // The old music is stopped and unloaded before the new one is tried, so a failed load leaves
    // silence.
    EXPECT_EQ(mSounds.mCalls,
              (std::vector<std::string>{"Stop", "Unload 4", "Load missing.mid 0 1"}));
    EXPECT_EQ(mManager.GetMusicInstance(), nullptr);
    // ...and the first music plays again when its form is active again.
    mSounds.mCalls.clear();
    // The first pop returns to the form without a music name, which changes nothing. The second
    // returns to the first form, whose music must be loaded again because the failed load had
    // replaced its name.
    mManager.Pop();
    mManager.Pop();
    mManager.UpdateUI(GE2DPoint());
    EXPECT_EQ(mSounds.mCalls,
              (std::vector<std::string>{"Load menu.mid 0 1", "Play 4 looping 1.000000"}));
    mSounds.mCalls.clear();
    mManager.SetMusicVolume(0.5f);
    mManager.Push(&silent);
    mManager.UpdateUI(GE2DPoint());
    // The volume reaches the playing music at once. The name "NONE" then stops and unloads it
    // without loading another.
    EXPECT_EQ(mSounds.mCalls, (std::vector<std::string>{"Volume 0.500000", "Stop", "Unload 4"}));
    EXPECT_TRUE(mManager.GetMusicName().IsEmpty());
    // The forms are local to the test and die before the fixture's destructor runs, so the stack
    // has to be emptied here.
    mManager.Pop();
    mManager.Pop();
}

} // namespace
