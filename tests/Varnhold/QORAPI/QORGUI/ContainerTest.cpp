/*
 * Covers how a container orders, hits, focuses, ticks, paints and lays out its children. Mouse,
 * key, timer and paint calls enter at the window or root and are passed down one container at a
 * time, with coordinates shifted to each child, and probes note them in a log that fixes their
 * order. Focus and capture are state kept by each container, so many steps depend on the ones
 * before. The last tests let handlers remove components, including themselves, while a container
 * is still walking its children.
 */
#include "Container.h"

#include "RootContainer.h"
#include "TestWindow.h"
#include "TreeProbe.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// Joins the children's names from the bottom of the z-order to the top, so "aT" means that T lies
// above a. A child that is not a Probe shows as "?".
std::string Order(const Container* c)
{
    std::string names;
    for (const SmartPtr<Component>& child : c->GetChildren()) {
        const auto* const probe = dynamic_cast<const Probe*>(child.get());
        names += probe != nullptr ? probe->mName : "?";
    }
    return names;
}

// Makes a probe that is not yet in any container. Tests that read no log pass null for it.
SmartPtr<Probe> Leaf(ProbeLog* log, const std::string& name, int x, int y, int w, int h,
                     uint32_t flags = 0)
{
    SmartPtr<Probe> p(new Probe(log, name));
    p->SetPosSize(x, y, w, h);
    p->SetComponentFlags(flags, true);
    return p;
}

TEST(Container, ZOrderKeepsAlwaysOnTopChildrenAbove)
{
    const SmartPtr<Container> c(new Container());
    const auto a = Leaf(nullptr, "a", 0, 0, 1, 1);
    const auto b = Leaf(nullptr, "b", 0, 0, 1, 1);
    const auto t1 = Leaf(nullptr, "T", 0, 0, 1, 1, kComponentAlwaysOnTop);
    const auto t2 = Leaf(nullptr, "U", 0, 0, 1, 1, kComponentAlwaysOnTop);
    const auto n = Leaf(nullptr, "n", 0, 0, 1, 1);
    c->AddChild(t1.get());
    // T was added first, yet a plain child goes below it.
    c->AddChild(a.get());
    EXPECT_EQ(Order(c.get()), "aT");
    // A later always-on-top child goes below the earlier ones, like any other.
    c->AddChild(t2.get());
    c->AddChild(b.get());
    EXPECT_EQ(Order(c.get()), "abUT");
    // Adding a child that is already there moves it to the top position.
    c->AddChild(a.get());
    EXPECT_EQ(Order(c.get()), "baUT");
    c->BringToTop(b.get());
    EXPECT_EQ(Order(c.get()), "abUT");
    // Index 0 is the bottom. An index past the end, such as 1000 below, is limited to the highest
    // place under the always-on-top children, giving "abnUT".
    c->AddChildEx(n.get(), 0);
    EXPECT_EQ(Order(c.get()), "nabUT");
    c->AddChildEx(n.get(), 1000);
    EXPECT_EQ(Order(c.get()), "abnUT");
    // Afterwards the second argument lies above the first: n moves from above b to just below a.
    // The repeated call finds that order already in place and changes nothing.
    c->EnsureOnTopOf(n.get(), a.get());
    EXPECT_EQ(Order(c.get()), "nabUT");
    c->EnsureOnTopOf(n.get(), a.get());
    EXPECT_EQ(Order(c.get()), "nabUT");
    // With true first the search goes up, with false down. The second flag wraps around at the
    // end: below n comes nothing, or the top child T when wrapping.
    EXPECT_EQ(b->GetNextSibling(true, false), t2.get());
    EXPECT_EQ(n->GetNextSibling(false, false), nullptr);
    EXPECT_EQ(n->GetNextSibling(false, true), t1.get());
    EXPECT_EQ(t1->GetNextSibling(true, false), nullptr);
    EXPECT_EQ(t1->GetNextSibling(true, true), n.get());
    // With every child always on top the new child goes to the bottom.
    const SmartPtr<Container> all(new Container());
    all->AddChild(t1.get());
    all->AddChild(t2.get());
    all->AddChild(n.get());
    EXPECT_EQ(Order(all.get()), "nUT");
}

TEST(Container, HitTestingInNestedContainers)
{
    ProbeLog log;
    TestTree tree;
    const SmartPtr<Container> panel(new Container());
    panel->SetPosSize(100, 100, 200, 200);
    tree.Root()->AddChild(panel.get());
    const auto low = Leaf(&log, "low", 0, 0, 100, 100);
    const auto top = Leaf(&log, "top", 50, 50, 100, 100, kComponentAlwaysOnTop);
    const auto hidden = Leaf(&log, "hidden", 40, 40, 100, 100, kComponentInvisible);
    const auto ghost = Leaf(&log, "ghost", 0, 0, 30, 30, kComponentNoInput);
    panel->AddChild(top.get());
    panel->AddChild(low.get());
    panel->AddChild(hidden.get());
    panel->AddChild(ghost.get());
    EXPECT_EQ(panel->FindChildAt(60, 60), top.get());
    // The invisible child covers (45, 45) and the one without input covers (10, 10). Both are
    // looked through, so low is found beneath them.
    EXPECT_EQ(panel->FindChildAt(45, 45), low.get());
    EXPECT_EQ(panel->FindChildAt(10, 10), low.get());
    EXPECT_EQ(panel->FindChildAt(199, 10), nullptr);
    // The search goes one level deep: the root returns the panel, not the child inside it.
    EXPECT_EQ(tree.Root()->FindChildAt(160, 160), panel.get());
    // A disabled child blocks the enabled one below it.
    const auto cover = Leaf(&log, "cover", 0, 0, 20, 20, kComponentDisabled);
    panel->AddChild(cover.get());
    EXPECT_EQ(panel->FindChildAt(5, 5), nullptr);
    // The window point (105, 105) is (5, 5) in the panel, on the disabled cover. Neither the cover
    // nor the enabled child below it hears the press.
    tree.mWindow->Down(105, 105);
    EXPECT_TRUE(log.empty());
    // Only-child input: the panel is hit only where a child is.
    panel->SetOnlyChildInput(true);
    // The point is in the panel's own coordinates, where no child covers (190, 190). Taken as root
    // coordinates it would be (90, 90) in the panel and would hit low.
    EXPECT_FALSE(panel->HitTest(190, 190));
    EXPECT_TRUE(panel->HitTest(60, 60));
}

TEST(Container, MouseEnterAndExitComeInPairsAndACaptureHoldsThroughADrag)
{
    ProbeLog log;
    TestTree tree;
    const SmartPtr<ProbeContainer> panel(new ProbeContainer(&log, "panel"));
    panel->SetPosSize(0, 0, 300, 300);
    tree.Root()->AddChild(panel.get());
    const auto a = Leaf(&log, "a", 10, 10, 50, 50);
    const auto b = Leaf(&log, "b", 100, 10, 50, 50);
    panel->AddChild(a.get());
    panel->AddChild(b.get());
    // A child's coordinates are the panel's less its position: (20, 20) becomes (10, 10) for a,
    // which lies at (10, 10).
    tree.mWindow->Move(20, 20);
    tree.mWindow->Move(110, 20);
    // This point is in the panel but over no child, so b hears the exit and nobody is entered.
    tree.mWindow->Move(200, 200);
    EXPECT_EQ(
        log, (ProbeLog{"panel enter 20,20", "a enter 10,10", "a exit", "b enter 10,10", "b exit"}));
    log.clear();
    // A press in a, dragged out of it: the drag stays with a and the release reaches a.
    tree.mWindow->Down(20, 20);
    tree.mWindow->Move(120, 30);
    tree.mWindow->Move(400, 400);
    EXPECT_EQ(log, (ProbeLog{"panel down 20,20 b0", "a enter 10,10", "a down 10,10 b0",
                             "panel drag 120,30", "a drag 110,20", "panel drag 400,400",
                             "a drag 390,390"}));
    log.clear();
    tree.mWindow->Up(30, 30);
    EXPECT_EQ(log, (ProbeLog{"panel up 30,30 b0", "a up 20,20 b0"}));
    log.clear();
    // Released over another child: neither hears the release.
    tree.mWindow->Down(20, 20);
    // The capture ends with the release, and the mouse moves on at once: a hears its exit and b
    // its enter without a further move. The panel itself still hears the release.
    tree.mWindow->Up(110, 20);
    EXPECT_EQ(log, (ProbeLog{"panel down 20,20 b0", "a down 10,10 b0", "panel up 110,20 b0",
                             "a exit", "b enter 10,10"}));
    log.clear();
    // The container hears the exit before the child under the mouse does.
    tree.mWindow->Exit();
    EXPECT_EQ(log, (ProbeLog{"panel exit", "b exit"}));
    // Removing the mouse child tells it the mouse left and routes the mouse to what lies below.
    const auto below = Leaf(&log, "below", 100, 10, 50, 50);
    // Same rectangle as b but at the bottom, so b hides it from the mouse until b is removed.
    panel->AddChildEx(below.get(), 0);
    tree.mWindow->Move(110, 20);
    log.clear();
    panel->RemoveChild(b.get());
    EXPECT_EQ(log, (ProbeLog{"b exit", "below enter 10,10"}));
    EXPECT_EQ(panel->GetMouseChild(), below.get());
}

TEST(Container, FocusIdsWrapAfter255AndSkipZero)
{
    const SmartPtr<Container> c(new Container());
    for (int i = 1; i <= 255; ++i)
        EXPECT_EQ(c->GetNextFocusId(), i);
    // An id is one byte, and 0 is the value of a component that has not had the focus, so the
    // count goes from 255 back to 1.
    EXPECT_EQ(c->GetNextFocusId(), 1);
    EXPECT_EQ(c->GetNextFocusId(), 2);
}

// A root with one panel of five leaves that all want the focus. With b disabled and d invisible,
// the tab stops are a, c and e.
struct FocusTree
{
    FocusTree()
    {
        panel = new ProbeContainer(&log, "panel");
        tree.Root()->AddChild(panel.get());
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            SmartPtr<Probe> p(new Probe(&log, name));
            p->SetComponentFlags(kComponentWantFocus | kComponentWantTabFocus, true);
            panel->AddChild(p.get());
            leaves.push_back(p);
        }
        leaves[1]->SetEnabled(false);
        leaves[3]->SetVisible(false);
    }
    // Follows the focus children down from the root to the first component that is not a
    // container. The result is null when a container on the way has no focus child, and
    // FocusedName then gives "-".
    Component* Focused() const
    {
        Component* c = tree.Root()->GetFocusChild();
        while (Container* const inner = dynamic_cast<Container*>(c))
            c = inner->GetFocusChild();
        return c;
    }
    std::string FocusedName() const
    {
        const auto* const p = dynamic_cast<const Probe*>(Focused());
        return p != nullptr ? p->mName : "-";
    }

    // Comes before the tree and the probes so that it is destroyed after them; they write to it
    // through a pointer.
    ProbeLog log;
    TestTree tree;
    SmartPtr<ProbeContainer> panel;
    std::vector<SmartPtr<Probe>> leaves;
};

TEST(Container, TabAndShiftTabSkipDisabledAndInvisibleChildrenAndWrapInTheWindow)
{
    FocusTree f;
    const struct
    {
        int modifiers;
        const char* focused;
    } kSteps[] = {
        {0, "a"},
        {0, "c"},
        {0, "e"},
        {0, "a"},
        {KeyMod_Shift, "e"},
        {KeyMod_Shift, "c"},
        {KeyMod_Shift, "a"},
        {KeyMod_Shift, "e"},
    };
    for (const auto& step : kSteps) {
        // Key 9 is Tab. Each step goes on from where the last one ended, so the rows cannot be
        // reordered: forward from e wraps to a, and backward from a wraps to e.
        f.tree.mWindow->Key(9, step.modifiers);
        EXPECT_EQ(f.FocusedName(), step.focused) << step.modifiers;
    }
    EXPECT_TRUE(f.panel->GetTabFocusCue());
    // The focus chain: every component from the root to the leaf carries HasFocus.
    EXPECT_TRUE(f.tree.Root()->HasComponentFlags(kComponentHasFocus));
    EXPECT_TRUE(f.panel->HasComponentFlags(kComponentHasFocus));
    EXPECT_TRUE(f.leaves[4]->HasComponentFlags(kComponentHasFocus));
    EXPECT_FALSE(f.leaves[0]->HasComponentFlags(kComponentHasFocus));
}

TEST(Container, TabOnTheLastChildOfANonIsolatedContainerLetsTheParentContinue)
{
    FocusTree f;
    const SmartPtr<Probe> after(new Probe(&f.log, "after"));
    after->SetComponentFlags(kComponentWantFocus | kComponentWantTabFocus, true);
    f.tree.Root()->AddChild(after.get());
    f.leaves[4]->RequestFocus();
    // With e as the last stop, the panel declines and leaves the focus where it is. That answer
    // lets the root move on to "after" when the key arrives.
    EXPECT_FALSE(f.panel->TabFocus(true, false));
    f.tree.mWindow->Key(9);
    EXPECT_EQ(f.FocusedName(), "after");
    // An isolated container keeps the tab to itself: from e it wraps to a and returns true, so the
    // parent does not take over.
    f.panel->SetIsolateTabFocus(true);
    f.leaves[4]->RequestFocus();
    EXPECT_TRUE(f.panel->TabFocus(true, false));
    EXPECT_EQ(f.FocusedName(), "a");
}

TEST(Container, TheLastFocusChildComesBackOnReEntryAndAfterRemoval)
{
    FocusTree f;
    f.leaves[2]->RequestFocus();
    f.log.clear();
    // Losing the focus clears the flags down the chain but keeps each container's focus child.
    // GotFocus can therefore walk the same way again, parent before child.
    f.tree.Root()->LostFocus();
    EXPECT_EQ(f.log, (ProbeLog{"panel lost", "c lost"}));
    EXPECT_FALSE(f.panel->HasComponentFlags(kComponentHasFocus));
    f.log.clear();
    f.tree.Root()->GotFocus();
    EXPECT_EQ(f.log, (ProbeLog{"panel got", "c got"}));
    // Removing the focus child hands the focus back to the one before it.
    f.leaves[0]->RequestFocus();
    // The order of requests matters: c, then a, then e. When e is removed, the focus goes to a,
    // which had it more recently than c.
    f.leaves[4]->RequestFocus();
    f.panel->RemoveChild(f.leaves[4].get());
    EXPECT_EQ(f.FocusedName(), "a");
    // Hiding the focus child drops it.
    f.leaves[0]->SetVisible(false);
    // Unlike removal, hiding hands the focus to nobody, although c had it before.
    EXPECT_EQ(f.panel->GetFocusChild(), nullptr);
    EXPECT_FALSE(f.leaves[0]->HasComponentFlags(kComponentHasFocus));
}

TEST(Container, AWindowWithoutTheInputFocusKeepsTheFocusChildUntilItIsActive)
{
    FocusTree f;
    f.tree.Root()->LostFocus();
    // From here on the manager knows no window with the input focus. A request then records the
    // focus child but sets no flag and logs no "got".
    f.tree.mManager.NotifyGotFocus(nullptr);
    f.log.clear();
    f.leaves[2]->RequestFocus();
    EXPECT_EQ(f.FocusedName(), "c");
    EXPECT_FALSE(f.leaves[2]->HasComponentFlags(kComponentHasFocus));
    EXPECT_TRUE(f.log.empty());
    f.tree.mManager.NotifyGotFocus(f.tree.mWindow.get());
    // Delivers what was held back: the recorded chain is walked and c now hears that it has the
    // focus.
    f.tree.Root()->GotFocus();
    EXPECT_EQ(f.log, (ProbeLog{"panel got", "c got"}));
}

TEST(Container, KeysGoToTheFocusChild)
{
    FocusTree f;
    f.leaves[0]->RequestFocus();
    f.log.clear();
    EXPECT_TRUE(f.panel->KeyUp(65));
    // The focus child is asked first, then the container itself. Neither handles the key, so the
    // answer is false.
    EXPECT_FALSE(f.panel->KeyDown(65));
    EXPECT_EQ(f.log, (ProbeLog{"a key 65", "panel key 65"}));
    f.leaves[0]->mConsumeKeys = true;
    // Once the child handles the key the answer is true, while KeyChar still goes unhandled.
    EXPECT_TRUE(f.panel->KeyDown(65));
    EXPECT_FALSE(f.panel->KeyChar(65));
    // The root answers every key as handled.
    f.leaves[0]->mConsumeKeys = false;
    EXPECT_TRUE(f.tree.Root()->KeyDown(66));
    const SmartPtr<Container> empty(new Container());
    // With no focus child there is nobody to pass the key to, so the answer is false.
    EXPECT_FALSE(empty->KeyUp(65));
}

TEST(Container, ModalSiblingsGetNeitherMouseNorFocus)
{
    FocusTree f;
    // The leaves stand side by side, 20 wide each: x 5 is in a, 45 in c and 85 in e.
    for (size_t i = 0; i < f.leaves.size(); ++i)
        f.leaves[i]->SetPosSize(static_cast<int>(i) * 20, 0, 20, 20);
    f.leaves[0]->RequestFocus();
    // Marks c as the one leaf on the modal path. Its siblings lose mouse and focus while the panel
    // is modal.
    f.leaves[2]->SetComponentFlags(kComponentModalPath, true);
    f.panel->SetComponentFlags(kComponentModalPath, true);
    f.panel->SetPosSize(0, 0, 200, 200);
    f.panel->EnterModal();
    f.panel->EnterModal();
    EXPECT_EQ(f.panel->GetModalCount(), 2);
    // Entering modality took the focus from the child off the modal path; no other child had
    // been focused to take it back.
    EXPECT_EQ(f.FocusedName(), "-");
    EXPECT_FALSE(f.leaves[0]->HasComponentFlags(kComponentHasFocus));
    f.leaves[2]->RequestFocus();
    EXPECT_EQ(f.FocusedName(), "c");
    EXPECT_EQ(f.panel->FindChildAt(5, 5), nullptr);
    EXPECT_EQ(f.panel->FindChildAt(45, 5), f.leaves[2].get());
    // A request from a leaf off the modal path is ignored, and setting that leaf directly as the
    // focus child a few lines below is refused too, so c keeps the focus.
    f.leaves[4]->RequestFocus();
    EXPECT_EQ(f.FocusedName(), "c");
    EXPECT_FALSE(f.leaves[4]->WantFocus());
    f.panel->SetFocusChild(f.leaves[4].get());
    EXPECT_EQ(f.FocusedName(), "c");
    f.log.clear();
    // The press lands on e, which is blocked, so the panel gets it and the leaf hears nothing.
    f.tree.mWindow->Down(85, 5);
    EXPECT_EQ(f.log, (ProbeLog{"panel enter 85,5", "panel down 85,5 b0"}));
    // With c as the one permitted stop, Tab comes back to c.
    f.tree.mWindow->Key(9);
    EXPECT_EQ(f.FocusedName(), "c");
    // One LeaveModal sets the count to 0.
    f.panel->LeaveModal();
    EXPECT_EQ(f.panel->GetModalCount(), 0);
    EXPECT_EQ(f.panel->FindChildAt(85, 5), f.leaves[4].get());
    f.leaves[4]->RequestFocus();
    EXPECT_EQ(f.FocusedName(), "e");
}

TEST(Container, TimerTicksReachRegisteredChildrenUntilTheyStop)
{
    ProbeLog log;
    TestTree tree;
    const SmartPtr<Container> panel(new Container());
    tree.Root()->AddChild(panel.get());
    const auto a = Leaf(&log, "a", 0, 0, 1, 1);
    const auto b = Leaf(&log, "b", 0, 0, 1, 1);
    panel->AddChild(a.get());
    panel->AddChild(b.get());
    // The request climbs: a registers with the panel, and the panel registers with the root.
    a->RequestTimer(true);
    EXPECT_EQ(panel->GetTimerByte(), 1);
    EXPECT_EQ(tree.Root()->GetTimerByte(), 1);
    a->mTicksLeft = 2;
    EXPECT_TRUE(tree.Root()->TimerEvent(50));
    // On its second tick a asks to stop. That leaves the panel with nothing to tick, so the panel
    // stops as well and the root answers false.
    EXPECT_FALSE(tree.Root()->TimerEvent(50));
    EXPECT_EQ(a->GetTimerByte(), 0);
    EXPECT_EQ(panel->GetTimerByte(), 0);
    EXPECT_FALSE(tree.Root()->TimerEvent(50));
    EXPECT_EQ(log, (ProbeLog{"a tick 50", "a tick 50"}));
    // A child that left is dropped at the next tick without being called.
    log.clear();
    b->RequestTimer(true);
    panel->RemoveChild(b.get());
    EXPECT_FALSE(tree.Root()->TimerEvent(50));
    EXPECT_TRUE(log.empty());
}

TEST(Container, FindChildByIdSearchesBreadthFirstFromItself)
{
    const SmartPtr<Container> c(new Container());
    // New components have id 0, and the search looks at the container itself first.
    EXPECT_EQ(c->FindChildById(0), c.get());
    const SmartPtr<Container> inner(new Container());
    const SmartPtr<Component> deep(new Component());
    const SmartPtr<Component> shallow(new Component());
    inner->SetControlId(1);
    deep->SetControlId(5);
    shallow->SetControlId(5);
    c->SetControlId(9);
    c->AddChild(inner.get());
    inner->AddChild(deep.get());
    c->AddChild(shallow.get());
    // The inner container was added first, so a depth-first search would have met deep before
    // shallow. Going level by level finds the nearer one.
    EXPECT_EQ(c->FindChildById(5), shallow.get());
    EXPECT_EQ(c->FindChildById(4), nullptr);
    std::set<long> ids{5};
    // In contrast to the search, this reaches each component with a listed id at any depth, and
    // leaves inner, with id 1, alone.
    c->EnableControlsById(ids, false);
    EXPECT_FALSE(deep->IsEnabled());
    EXPECT_FALSE(shallow->IsEnabled());
    EXPECT_TRUE(inner->IsEnabled());
}

TEST(Container, PaintsChildrenInZOrderWithAlwaysOnTopLast)
{
    ProbeLog log;
    TestTree tree;
    const auto top = Leaf(&log, "top", 0, 0, 10, 10, kComponentAlwaysOnTop);
    const auto a = Leaf(&log, "a", 0, 0, 10, 10);
    // The clip flag narrows painting to the child's own rectangle, 5,5,10,10 in the recorded
    // calls. The children without it keep the clip of the whole root.
    const auto b = Leaf(&log, "b", 5, 5, 10, 10, kComponentClip);
    const auto hidden = Leaf(&log, "hidden", 0, 0, 10, 10, kComponentInvisible);
    tree.Root()->AddChild(top.get());
    tree.Root()->AddChild(a.get());
    tree.Root()->AddChild(b.get());
    tree.Root()->AddChild(hidden.get());
    RecordingGraphics g;
    tree.Root()->PrePaint(g);
    tree.Root()->Paint(g);
    EXPECT_EQ(log, (ProbeLog{"a paint", "b paint", "top paint"}));
    EXPECT_EQ(g.mCalls, (std::vector<std::string>{"fill 0,0,10,10 clip 0,0,640,480",
                                                  "fill 5,5,10,10 clip 5,5,10,10",
                                                  "fill 0,0,10,10 clip 0,0,640,480"}));
    // Painting must give back each translation and clip it set, or whatever is drawn next would be
    // shifted or cut.
    EXPECT_EQ(g.GetTranslateX(), 0);
    EXPECT_EQ(g.GetClipDepth(), 0u);
}

TEST(Container, AChangedChildRepaintsOnlyItselfAndTheSiblingsAboveIt)
{
    ProbeLog log;
    TestTree tree;
    const auto below = Leaf(&log, "below", 0, 0, 30, 30);
    const auto target = Leaf(&log, "target", 10, 10, 10, 10);
    const auto over = Leaf(&log, "over", 15, 15, 30, 30);
    const auto apart = Leaf(&log, "apart", 100, 100, 10, 10);
    tree.Root()->AddChild(below.get());
    tree.Root()->AddChild(target.get());
    tree.Root()->AddChild(over.get());
    tree.Root()->AddChild(apart.get());
    RecordingGraphics g;
    tree.Root()->Paint(g);
    log.clear();
    g.mCalls.clear();
    target->Invalidate();
    EXPECT_EQ(tree.Root()->GetPaintState(), 1);
    // The root joins the target, from 10 to 20, with over, which overlaps it and reaches to 45,
    // giving 35 each way. What lies below is not painted again although it overlaps, and apart
    // does not touch the area.
    EXPECT_EQ(tree.Root()->GetInvalidRect(), QORRectangle(10, 10, 35, 35));
    tree.Root()->Paint(g);
    EXPECT_EQ(log, (ProbeLog{"target paint", "over paint"}));
    EXPECT_EQ(g.mCalls[0], "fill 10,10,10,10 clip 10,10,35,35");
    EXPECT_EQ(tree.Root()->GetInvalidRect(), QORRectangle());
}

TEST(Container, HandlersMayRemoveChildrenWhileTheTreeIsWalked)
{
    ProbeLog log;
    TestTree tree;
    const SmartPtr<ProbeContainer> panel(new ProbeContainer(&log, "panel"));
    panel->SetPosSize(0, 0, 200, 200);
    tree.Root()->AddChild(panel.get());
    // Raw pointers on purpose: the panel is the sole owner of both, so removing a inside its own
    // handler would destroy it in mid-call unless the walk holds a reference.
    Probe* const a = new Probe(&log, "a");
    Probe* const b = new Probe(&log, "b");
    a->SetPosSize(0, 0, 50, 50);
    b->SetPosSize(60, 0, 50, 50);
    panel->AddChild(a);
    panel->AddChild(b);
    // A broadcast handler removes itself and its sibling: neither is touched afterwards.
    a->mOnEvent = [&](ComponentEvent*) {
        panel->RemoveChild(b);
        panel->RemoveChild(a);
    };
    panel->BroadcastEventDown(new ComponentEvent(nullptr, 100013));
    EXPECT_EQ(log, (ProbeLog{"panel event 100013", "a event 100013"}));
    EXPECT_EQ(panel->GetChildCount(), 0u);
    // A press handler closes the container it lives in.
    log.clear();
    Probe* const c = new Probe(&log, "c");
    c->SetPosSize(0, 0, 50, 50);
    panel->AddChild(c);
    // The local pointer keeps the panel alive, but the root must forget it as its mouse target,
    // since the release and the move below arrive after it has left.
    c->mOnDown = [&]() { tree.Root()->RemoveChild(panel.get()); };
    tree.mWindow->Down(10, 10);
    tree.mWindow->Up(10, 10);
    tree.mWindow->Move(20, 20);
    EXPECT_EQ(panel->GetParent(), nullptr);
    // A paint handler adds a sibling and removes itself.
    tree.Root()->AddChild(panel.get());
    Probe* const d = new Probe(&log, "d");
    Probe* const e = new Probe(&log, "e");
    d->SetPosSize(0, 0, 5, 5);
    e->SetPosSize(0, 0, 5, 5);
    panel->AddChild(d);
    panel->AddChild(e);
    // Here c is still a child from the step before and is painted first. The removed e is skipped,
    // and "late" is not painted in the pass in which it was added.
    d->mOnPaint = [&]() {
        panel->AddChild(new Probe(&log, "late"));
        panel->RemoveChild(e);
        panel->RemoveChild(d);
    };
    log.clear();
    RecordingGraphics g;
    tree.Root()->Paint(g);
    EXPECT_EQ(log, (ProbeLog{"panel paint", "c paint", "d paint"}));
    EXPECT_EQ(Order(panel.get()), "clate");
}

TEST(Container, TickAndLayoutHandlersMayRemoveChildren)
{
    ProbeLog log;
    TestTree tree;
    const SmartPtr<Container> panel(new Container());
    tree.Root()->AddChild(panel.get());
    // A tick that removes its sibling and itself; the sibling, also registered, is not ticked.
    Probe* const a = new Probe(&log, "a");
    Probe* const b = new Probe(&log, "b");
    panel->AddChild(a);
    panel->AddChild(b);
    a->RequestTimer(true);
    b->RequestTimer(true);
    // Registered children are ticked in the order of their addresses, which can differ between
    // runs, so the lower one gets the handler that removes both.
    Probe* const first = a < b ? a : b;
    Probe* const second = a < b ? b : a;
    first->mOnTick = [&]() {
        panel->RemoveChild(second);
        panel->RemoveChild(first);
    };
    // Copied now, because the probe is gone by the time the log is compared.
    const std::string firstName = first->mName;
    // The ticking child asked to stay: the timer set lets it go at the next tick, uncalled.
    EXPECT_TRUE(tree.Root()->TimerEvent(10));
    EXPECT_FALSE(tree.Root()->TimerEvent(10));
    EXPECT_EQ(log, ProbeLog{firstName + " tick 10"});
    EXPECT_EQ(panel->GetChildCount(), 0u);
    // A child resized by the layout removes the sibling that the next instruction places: that
    // instruction is dropped and not run.
    Probe* const sized = new Probe(&log, "sized");
    Probe* const placed = new Probe(&log, "placed");
    panel->AddChild(sized);
    panel->AddChild(placed);
    // Each call adds one layout instruction. The second one refers to the first child, so the
    // first must have run before it.
    panel->Fn2F6140(sized, kLayoutSameSize, panel.get(), 0, 0, 0, 0, 0);
    panel->Fn2F6140(placed, kLayoutRight, sized, 0, 0, 0, 0, 0);
    sized->mOnSize = [&]() { panel->RemoveChild(placed); };
    // Resizing the panel runs the layout: sized grows to 100, its handler removes placed, and
    // placed's own instruction goes with it, which leaves one.
    panel->SetSize(100, 100);
    EXPECT_EQ(panel->GetChildCount(), 1u);
    EXPECT_EQ(panel->GetLayoutManager().GetInstructionCount(), 1u);
    EXPECT_EQ(sized->GetWidth(), 100);
}

TEST(Container, RemovingAllChildrenClearsLayoutAndCursor)
{
    TestTree tree;
    const SmartPtr<Container> panel(new Container());
    tree.Root()->AddChild(panel.get());
    const auto a = Leaf(nullptr, "a", 0, 0, 5, 5);
    panel->AddChild(a.get());
    panel->Fn2F6140(a.get(), kLayoutSameSize, panel.get(), 0, 0, 0, 0, 0);
    // The layout point belongs to no child, yet it has to go together with the children and their
    // instructions.
    panel->AddLayoutPoint(new LayoutPoint());
    panel->RemoveAllChildren();
    EXPECT_EQ(panel->GetChildCount(), 0u);
    EXPECT_EQ(panel->GetLayoutManager().GetInstructionCount(), 0u);
    EXPECT_EQ(panel->GetLayoutManager().GetLayoutPointCount(), 0u);
    EXPECT_EQ(a->GetParent(), nullptr);
}

} // namespace
} // namespace QORAPI
