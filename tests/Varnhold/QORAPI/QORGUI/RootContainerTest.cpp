/*
 * Drives a RootContainer inside a test window and checks how it collects invalid areas, paints,
 * drags the window, shows cursors and restores saved backgrounds. Probes, images and the recording
 * graphics write down what was drawn, and the window records the moves and cursors it was asked
 * for, so the tests compare logs instead of pixels. Many tests paint once first, because a new
 * tree starts with pending work that would mix with what is measured. Mouse input enters through
 * the window's Down, Move, Up and Exit, in window coordinates.
 */
#include "RootContainer.h"

#include "BackgroundGrabber.h"
#include "Cursor.h"
#include "TestWindow.h"
#include "TreeProbe.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// Notes where it is drawn.
class NoteImage : public Image
{
public:
    // The log is borrowed, so it has to outlive the image; the tests declare it first for that
    // reason.
    NoteImage(ProbeLog* log, std::string name, int w, int h)
        : Image(w, h), mLog(log), mName(std::move(name))
    {}
    void Draw(DisplayContext*, int x, int y, int, int, int, int) override
    {
        mLog->push_back(mName + " at " + std::to_string(x) + "," + std::to_string(y));
    }
    ProbeLog* mLog;
    std::string mName;
};

class NativeCursor : public Cursor
{
public:
    // Offers itself as the native cursor, so the window can show it without a component in the
    // tree.
    Cursor* GetNative() override { return this; }
};

class DrawnCursor : public Cursor
{
public:
    explicit DrawnCursor(Component* c) : mComponent(c) {}
    // Sets the hot spot to (2, 3), the point of the component that lies under the pointer. With
    // the pointer at (10, 10) the component is placed at (8, 7).
    Component* GetComponent(int& x, int& y) override
    {
        x = 2;
        y = 3;
        return mComponent.get();
    }
    // Keeps the component alive while it is out of the tree, since switching cursors removes it
    // from its parent.
    SmartPtr<Component> mComponent;
};

TEST(RootContainer, TheInvalidRectangleIsTheUnionUntilThePaint)
{
    TestTree tree;
    RootContainer* const root = tree.Root();
    RecordingGraphics g;
    // Empties the invalid area left by building the tree, so the unions below start from nothing.
    root->Paint(g);
    QORRectangle one(10, 10, 5, 5);
    QORRectangle two(100, 50, 10, 10);
    root->InvalidateRect(one);
    root->InvalidateRect(two);
    // The union runs from (10, 10) to the far corner of the second rectangle, (110, 60), which
    // makes it 100 wide and 50 high.
    EXPECT_EQ(root->GetInvalidRect(), QORRectangle(10, 10, 100, 50));
    root->Paint(g);
    EXPECT_EQ(root->GetInvalidRect(), QORRectangle());
    QORRectangle three(7, 8, 9, 10);
    root->InvalidateRect(three);
    // Equal to the new rectangle alone, so the paint has really dropped the earlier union.
    EXPECT_EQ(root->GetInvalidRect(), three);
    root->SetSize(320, 200);
    EXPECT_EQ(root->GetInvalidRect(), QORRectangle(0, 0, 320, 200));
}

TEST(RootContainer, RepaintsAreClippedToTheUnionOfSeveralInvalidations)
{
    ProbeLog log;
    TestTree tree;
    std::vector<SmartPtr<Probe>> leaves;
    for (int i = 0; i < 4; ++i) {
        SmartPtr<Probe> p(new Probe(&log, std::string(1, static_cast<char>('a' + i))));
        // The leaves lie on a diagonal: a at (0, 0), b at (100, 50), c at (200, 100) and d at
        // (300, 150).
        p->SetPosSize(i * 100, i * 50, 20, 20);
        tree.Root()->AddChild(p.get());
        leaves.push_back(p);
    }
    RecordingGraphics g;
    tree.Root()->Paint(g);
    log.clear();
    g.mCalls.clear();
    leaves[1]->Invalidate();
    leaves[3]->Invalidate();
    tree.Root()->Paint(g);
    // Leaf c lies inside the union of b and d but wasn't invalidated, so it is not painted.
    EXPECT_EQ(log, (ProbeLog{"b paint", "d paint"}));
    // The clip spans from b's corner (100, 50) to d's far corner (320, 170), that is 220 by 120,
    // and is the same for both fills.
    EXPECT_EQ(g.mCalls, (std::vector<std::string>{"fill 100,50,20,20 clip 100,50,220,120",
                                                  "fill 300,150,20,20 clip 100,50,220,120"}));
}

TEST(RootContainer, ParentDragAreasMoveTheWindow)
{
    TestTree tree;
    // The window's place on the screen, from which the moves below are worked out.
    tree.mWindow->mRectangle = QORRectangle(200, 100, 640, 480);
    const SmartPtr<Container> frame(new Container());
    frame->SetPosSize(0, 0, 640, 20);
    frame->SetComponentFlags(kComponentParentDrag, true);
    tree.Root()->AddChild(frame.get());
    const SmartPtr<Component> body(new Component());
    body->SetPosSize(0, 20, 640, 460);
    tree.Root()->AddChild(body.get());
    // A right press never drags.
    tree.mWindow->Down(10, 10, 2);
    EXPECT_FALSE(tree.Root()->IsDragging());
    tree.mWindow->Up(10, 10, 2);
    tree.mWindow->Down(10, 10);
    EXPECT_TRUE(tree.Root()->IsDragging());
    // No distance from the press point, so no move is asked for.
    tree.mWindow->Move(10, 10);
    EXPECT_TRUE(tree.mWindow->mMoves.empty());
    tree.mWindow->Move(15, 13);
    // Mouse positions are relative to the window, which has moved along, so the same position
    // again means another step of (5, 3): 200 to 205 to 210 across and 100 to 103 to 106 down.
    tree.mWindow->Move(15, 13);
    ASSERT_EQ(tree.mWindow->mMoves.size(), 2u);
    EXPECT_EQ(tree.mWindow->mMoves[0], QORRectangle(205, 103, -1, -1));
    EXPECT_EQ(tree.mWindow->mMoves[1], QORRectangle(210, 106, -1, -1));
    tree.mWindow->Up(15, 13);
    EXPECT_FALSE(tree.Root()->IsDragging());
    // A press on a child without the flag does not drag.
    tree.mWindow->Down(10, 100);
    EXPECT_FALSE(tree.Root()->IsDragging());
    tree.mWindow->Up(10, 100);
    // Leaving the window ends a drag.
    tree.mWindow->Down(10, 10);
    tree.mWindow->Exit();
    tree.mWindow->Up(10, 10);
    EXPECT_FALSE(tree.Root()->IsDragging());
}

TEST(RootContainer, ComponentCursorsReachTheWindow)
{
    TestTree tree;
    RootContainer* const root = tree.Root();
    const SmartPtr<NativeCursor> hand(new NativeCursor());
    const SmartPtr<Component> button(new Component());
    button->SetPosSize(50, 50, 20, 20);
    button->SetDefaultCursor(hand.get());
    root->AddChild(button.get());
    const SmartPtr<Component> under(new Component());
    under->SetPosSize(0, 0, 40, 40);
    root->AddChild(under.get());
    // (55, 55) lies on the button; later moves to (10, 10) land on the other component, so the
    // pointer's place picks the cursor.
    tree.mWindow->Move(55, 55);
    tree.mWindow->CheckSetCursor(false);
    EXPECT_EQ(root->GetCurrentCursor(), hand.get());
    // Checked first because calling back() on an empty list is undefined.
    ASSERT_FALSE(tree.mWindow->mCursorsSet.empty());
    EXPECT_EQ(tree.mWindow->mCursorsSet.back(), hand.get());
    EXPECT_TRUE(tree.mWindow->mNativeShown.back());

    // A cursor drawn by a component: the component follows the pointer, topmost.
    const SmartPtr<Component> arrow(new Component());
    arrow->SetSize(8, 8);
    const SmartPtr<DrawnCursor> drawn(new DrawnCursor(arrow.get()));
    under->SetDefaultCursor(drawn.get());
    tree.mWindow->Move(10, 10);
    EXPECT_EQ(root->GetCursorComponent(), arrow.get());
    EXPECT_EQ(arrow->GetParent(), root);
    // Last among the children means painted last, above the others.
    EXPECT_EQ(root->GetChildren().back().get(), arrow.get());
    EXPECT_EQ(arrow->GetRect(), QORRectangle(8, 7, 8, 8));
    // The arrow covers the pointer itself, since (10, 10) lies within its rectangle. It must take
    // no input, or it would stand between the pointer and the component that chose the cursor.
    EXPECT_TRUE(arrow->HasComponentFlags(kComponentAlwaysOnTop | kComponentNoInput));
    tree.mWindow->CheckSetCursor(false);
    EXPECT_FALSE(tree.mWindow->mNativeShown.back());
    tree.mWindow->Move(20, 30);
    EXPECT_EQ(arrow->GetRect(), QORRectangle(18, 27, 8, 8));
    // The same cursor again changes nothing.
    const size_t children = root->GetChildCount();
    root->SetCursor(drawn.get());
    EXPECT_EQ(root->GetChildCount(), children);
    EXPECT_EQ(root->GetCursorComponent(), arrow.get());
    // Switching to a native cursor takes the component out of the tree.
    tree.mWindow->Move(55, 55);
    EXPECT_EQ(root->GetCursorComponent(), nullptr);
    // Taken out of the tree but not destroyed: the cursor and the test still hold the component.
    EXPECT_EQ(arrow->GetParent(), nullptr);
    // Removing the cursor component clears it.
    tree.mWindow->Move(10, 10);
    EXPECT_EQ(root->GetCursorComponent(), arrow.get());
    root->RemoveChild(arrow.get());
    EXPECT_EQ(root->GetCursorComponent(), nullptr);
    // Leaving the window removes a cursor component.
    root->SetCursor(nullptr);
    tree.mWindow->Move(12, 12);
    tree.mWindow->Move(10, 10);
    tree.mWindow->Exit();
    EXPECT_EQ(arrow->GetParent(), nullptr);
}

// A grab of the image at (x, y) in the whole window, marked for restoring.
void Grabbed(BackgroundGrabber& grabber, Image* image, int x, int y, int64_t order)
{
    grabber.mImage = image;
    grabber.mX = x;
    grabber.mY = y;
    grabber.mClip = QORRectangle(0, 0, 640, 480);
    // The order is also the key under which the root queues the background.
    grabber.mGrabOrder = order;
    grabber.mGrabbed = true;
    grabber.mRestorePending = true;
}

// The older picture is drawn last and so ends on top where two overlap, which undoes stacked grabs
// in reverse.
TEST(RootContainer, QueuedBackgroundsAreDrawnNewestGrabFirst)
{
    ProbeLog log;
    TestTree tree;
    RootContainer* const root = tree.Root();
    BackgroundGrabber first;
    BackgroundGrabber second;
    BackgroundGrabber outside;
    Grabbed(first, new NoteImage(&log, "five", 10, 10), 1, 2, 5);
    Grabbed(second, new NoteImage(&log, "nine", 10, 10), 3, 4, 9);
    // x = 700 is past the 640 wide clip: the picture is queued but never drawn, and still leaves
    // the queue with the others.
    Grabbed(outside, new NoteImage(&log, "outside", 10, 10), 700, 0, 11);
    BackgroundGrabber nothing;
    root->AddBG(&first);
    root->AddBG(&second);
    root->AddBG(&outside);
    // A grabber that has grabbed nothing and a null pointer add no entry, so the count below stays
    // at three.
    root->AddBG(&nothing);
    root->AddBG(nullptr);
    EXPECT_EQ(root->GetQueuedBackgrounds().size(), 3u);
    // Queueing takes the picture over from the grabber, whose flags are reset so that it isn't
    // restored twice.
    EXPECT_FALSE(first.mGrabbed);
    EXPECT_FALSE(first.mRestorePending);
    RecordingGraphics g;
    root->PrePaint(g);
    EXPECT_EQ(log, (ProbeLog{"nine at 3,4", "five at 1,2"}));
    EXPECT_TRUE(root->GetQueuedBackgrounds().empty());
    // Each clip pushed while drawing must have been popped again.
    EXPECT_EQ(g.GetClipDepth(), 0u);
}

TEST(RootContainer, RemovingAGrabbingChildQueuesOnlyItsBackground)
{
    TestTree tree;
    RootContainer* const root = tree.Root();
    const SmartPtr<Component> glass(new Component());
    glass->SetComponentFlags(kComponentGrabBG, true);
    glass->SetPosSize(10, 10, 10, 10);
    root->AddChild(glass.get());
    RecordingGraphics g;
    // After this paint the grabber exists and the invalid area is empty, so what is found later
    // comes from the removal alone.
    root->Paint(g);
    BackgroundGrabber* const grabber = glass->GetGrabBG();
    ASSERT_NE(grabber, nullptr);
    // The grab is filled in by hand, with order 3, so the test knows which key to look for in the
    // queue.
    grabber->mImage = new Image(10, 10);
    grabber->mGrabbed = true;
    grabber->mGrabOrder = 3;
    root->RemoveChild(glass.get());
    EXPECT_EQ(root->GetQueuedBackgrounds().count(3), 1u);
    EXPECT_EQ(root->GetInvalidRect(), QORRectangle(10, 10, 10, 10));
}

} // namespace
} // namespace QORAPI
