/*
 * Covers what a single component does on its own and through its parents: geometry, invalidation,
 * coordinates, listeners, focus, events, fonts and colour schemes. Most tests hang probes under
 * the root of a TestTree, which brings a window and a manager, then compare the shared log with
 * the expected calls in order. Ownership is checked through counters that a destructor raises.
 * Events either climb from a component's parent towards the root, go down a subtree, or reach
 * subscribers, and a window's tree continues in that of its owner window.
 */
#include "Component.h"

#include "RootContainer.h"
#include "TestWindow.h"
#include "TreeProbe.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// Counts its own destruction.
class Counted : public Component
{
public:
    explicit Counted(int* deaths) : mDeaths(deaths) {}
    ~Counted() override { ++*mDeaths; }
    int* mDeaths;
};

// Raises the counter when the last reference goes, which shows whether an event was destroyed at
// once or kept in a queue. The counter must outlive the event.
class CountedEvent : public ComponentEvent
{
public:
    CountedEvent(Component* c, int* deaths) : ComponentEvent(c, 15), mDeaths(deaths) {}
    ~CountedEvent() override { ++*mDeaths; }
    int* mDeaths;
};

// Logs what it hears under its own name, so a test can tell which of two listeners was called, and
// counts its destruction to show when a component released it.
class CountedListener : public ComponentListener
{
public:
    CountedListener(ProbeLog* log, std::string name, int* deaths)
        : mLog(log), mName(std::move(name)), mDeaths(deaths)
    {}
    ~CountedListener() override { ++*mDeaths; }
    void HandleComponentEvent(ComponentEvent* event) override
    {
        mLog->push_back(mName + " heard " + std::to_string(event->mEventType));
    }
    ProbeLog* mLog;
    std::string mName;
    int* mDeaths;
};

class PlatFont : public Font
{
public:
    explicit PlatFont(const FontDescriptor& d) : Font(nullptr, d) {}
};

// Supplies fonts without real font data, so the font lookup can be tested by descriptor alone.
class FontWindow : public TestWindow
{
public:
    FontWindow() : TestWindow(100, 100) {}
    // Creates a new font on each call, so a repeated lookup that returns the same object must have
    // been answered before getting here.
    SmartPtr<Font> PlatformGetFont(const FontDescriptor& d) override { return new PlatFont(d); }
};

TEST(Component, NewComponentIsZeroed)
{
    const SmartPtr<Component> c(new Component());
    EXPECT_EQ(c->GetParent(), nullptr);
    EXPECT_EQ(c->GetRect(), QORRectangle());
    EXPECT_EQ(c->GetComponentFlags(), 0u);
    EXPECT_EQ(c->GetControlId(), 0);
    EXPECT_EQ(c->GetFocusId(), 0);
    EXPECT_EQ(c->GetPaintState(), 0);
    EXPECT_EQ(c->GetTimerByte(), 0);
    EXPECT_EQ(c->GetMaxWidth(), 65535);
    EXPECT_EQ(c->GetMinHeight(), 0);
    ComponentInit init{kComponentConfigInit, nullptr};
    // No expectation follows: the call just has to return for a component without a parent.
    c->InitComponent(init);
}

TEST(Component, SizeSettersClampAndCallTheHookOnlyOnARealChange)
{
    const SmartPtr<Probe> c(new Probe(nullptr, "c"));
    // The width is clamped to 0 before it is compared with the current one, so the second
    // identical call finds nothing changed and the count stays at 1.
    c->SetSize(-5, 10);
    EXPECT_EQ(c->GetRect(), QORRectangle(0, 0, 0, 10));
    c->SetSize(-5, 10);
    EXPECT_EQ(c->mSizeChanges, 1);
    // Position differs from size here: SetPos calls its hook each time, even though the component
    // stays at (0, 0).
    c->SetPos(0, 0);
    c->SetPos(0, 0);
    EXPECT_EQ(c->mPositionChanges, 2);
    // The size is already 0 by 10, so the position hook runs and the size hook does not.
    c->SetPosSize(1, 2, 0, 10);
    EXPECT_EQ(c->mPositionChanges, 3);
    EXPECT_EQ(c->mSizeChanges, 1);
    c->SetSize(20, 5);
    // Raises just the dimension that is too small: the width of 20 stays and the height goes from
    // 5 to 10. Repeating it changes nothing, so the count ends at 3.
    c->SetSizeAtLeast(10, 10);
    EXPECT_EQ(c->GetWidth(), 20);
    EXPECT_EQ(c->GetHeight(), 10);
    c->SetSizeAtLeast(10, 10);
    EXPECT_EQ(c->mSizeChanges, 3);
    // A desired size is an offset from 20, not from the current size: a height of 10 becomes 20
    // for an offset of 0, and a width of 24 becomes 16 for -4.
    c->SetDesiredSize(4, 0);
    EXPECT_EQ(c->GetWidth(), 24);
    EXPECT_EQ(c->GetHeight(), 20);
    c->SetDesiredHeight(1);
    EXPECT_EQ(c->GetHeight(), 21);
    c->SetDesiredWidth(-4);
    EXPECT_EQ(c->GetWidth(), 16);
}

TEST(Component, ContainsIsHalfOpenInTheParentsCoordinates)
{
    const SmartPtr<Component> c(new Component());
    c->SetPosSize(10, 20, 5, 5);
    EXPECT_TRUE(c->Contains(10, 20));
    // The last point inside is 10 + 5 - 1 = 14 across and 20 + 5 - 1 = 24 down; 15 and 25 already
    // lie outside.
    EXPECT_TRUE(c->Contains(14, 24));
    EXPECT_FALSE(c->Contains(15, 20));
    EXPECT_FALSE(c->Contains(10, 25));
    EXPECT_FALSE(c->Contains(9, 20));
}

// A component at (10, 10, 10, 10) in a window whose tree has been painted once.
struct PaintedChild
{
    PaintedChild()
    {
        c->SetPosSize(10, 10, 10, 10);
        tree.Root()->AddChild(c.get());
        // This first paint uses up the invalidation caused by adding the child, so whatever a test
        // finds invalid later comes from its own calls.
        tree.Root()->Paint(g);
    }
    TestTree tree;
    SmartPtr<Component> c{new Component()};
    RecordingGraphics g;
};

TEST(Component, UnchangedVisibilityOrEnabledStateRequestsNoRepaint)
{
    PaintedChild p;
    TestTree& tree = p.tree;
    Component* const c = p.c.get();
    RecordingGraphics& g = p.g;
    c->SetVisible(true);
    c->SetEnabled(false);
    // Disabling was a real change. Painting the child and then the root clears its effect, so the
    // repeated SetEnabled below is measured from an empty invalid rectangle.
    c->Paint(g);
    tree.Root()->Paint(g);
    EXPECT_EQ(tree.Root()->GetInvalidRect(), QORRectangle());
    c->SetEnabled(false);
    EXPECT_EQ(tree.Root()->GetInvalidRect(), QORRectangle());
    EXPECT_EQ(c->GetPaintState(), 0);
    // Hiding must repaint the place the child occupied, so its old rectangle arrives at the root.
    c->SetVisible(false);
    EXPECT_EQ(tree.Root()->GetInvalidRect(), QORRectangle(10, 10, 10, 10));
}

TEST(Component, InvalidateOfAFullyInvalidComponentDoesNotClimb)
{
    PaintedChild p;
    TestTree& tree = p.tree;
    Component* const c = p.c.get();
    // MarkInvalid changes the component's own state without telling its parent. Invalidate then
    // finds it fully invalid and stops, so the root learns nothing.
    c->MarkInvalid();
    c->Invalidate();
    EXPECT_EQ(tree.Root()->GetInvalidRect(), QORRectangle());
    EXPECT_EQ(tree.Root()->GetPaintState(), 0);
}

TEST(Component, LocalAndRootCoordinatesAddEveryAncestor)
{
    TestTree tree;
    tree.Root()->SetPos(3, 4);
    const SmartPtr<Container> outer(new Container());
    const SmartPtr<Component> inner(new Component());
    outer->SetPosSize(10, 20, 100, 100);
    inner->SetPosSize(5, 6, 10, 10);
    tree.Root()->AddChild(outer.get());
    outer->AddChild(inner.get());
    int x = 1;
    int y = 1;
    // Adds the offsets of inner, outer and root: 1 + 5 + 10 + 3 = 19 and 1 + 6 + 20 + 4 = 31.
    // RootToChild subtracts the same sums.
    inner->LocalToRoot(x, y);
    EXPECT_EQ(x, 19);
    EXPECT_EQ(y, 31);
    inner->RootToChild(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    tree.mWindow->mMouseX = 30;
    tree.mWindow->mMouseY = 40;
    // The window's mouse at (30, 40) less the offsets 18 and 30 gives (12, 10).
    inner->GetMousePos(x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(inner->GetRootContainer(), tree.Root());
    EXPECT_EQ(inner->GetRootWindow(), tree.mWindow.get());
    tree.Root()->SetPos(0, 0);
}

TEST(Component, ASecondListenerReplacesAndReleasesTheFirst)
{
    ProbeLog log;
    int deaths = 0;
    const SmartPtr<Component> c(new Component());
    // The component holds the sole reference to its listener, so putting another in its place
    // destroys the first one, and the event reaches just the second.
    c->AddListener(new CountedListener(&log, "one", &deaths));
    c->AddListener(new CountedListener(&log, "two", &deaths));
    EXPECT_EQ(deaths, 1);
    const SmartPtr<ComponentEvent> event(new ComponentEvent(c.get(), 22));
    c->BubbleEvent(event.get());
    EXPECT_EQ(log, ProbeLog{"two heard 22"});
}

TEST(Component, RequestFocusAndTabFocusOfALeaf)
{
    ProbeLog log;
    TestTree tree;
    const SmartPtr<Probe> c(new Probe(&log, "c"));
    c->SetComponentFlags(kComponentWantFocus | kComponentWantTabFocus, true);
    tree.Root()->AddChild(c.get());
    c->RequestFocus();
    EXPECT_EQ(log, ProbeLog{"c got"});
    const uint8_t id = c->GetFocusId();
    // Asking again while focused is a no-op: no second "got" is logged and the focus id keeps its
    // value.
    c->RequestFocus();
    // With true as the second argument the leaf accepts the tab focus. With false it has no
    // further stop to offer and returns false, which lets a parent move on.
    EXPECT_TRUE(c->TabFocus(true, true));
    EXPECT_FALSE(c->TabFocus(true, false));
    EXPECT_EQ(c->GetFocusId(), id);
    EXPECT_EQ(log, ProbeLog{"c got"});
    // A component without a parent takes the focus itself.
    const SmartPtr<Probe> lone(new Probe(&log, "lone"));
    lone->SetComponentFlags(kComponentWantFocus, true);
    lone->RequestFocus();
    EXPECT_TRUE(lone->HasComponentFlags(kComponentHasFocus));
}

TEST(Component, EventsOfATreeWithoutAnOpenWindowAreDestroyedAtOnce)
{
    int deaths = 0;
    const SmartPtr<Component> detached(new Component());
    // The event is handed over with no other reference to it, so the raised counter proves that it
    // was dropped rather than leaked or queued.
    detached->DeliverEvent(new CountedEvent(detached.get(), &deaths), false);
    EXPECT_EQ(deaths, 1);
    TestTree tree;
    // A window that is closing counts as not open: the event is destroyed and the queue stays
    // empty, although this component does have a window.
    tree.mWindow->mState = kWindowClosing;
    const SmartPtr<Component> c(new Component());
    tree.Root()->AddChild(c.get());
    c->DeliverEvent(new CountedEvent(nullptr, &deaths), true);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(tree.mWindow->mQueued, 0);
}

// root > top > middle > leaf, every one noting into one log.
struct Chain
{
    Chain()
    {
        tree.Root()->AddChild(top.get());
        top->AddChild(middle.get());
        middle->AddChild(leaf.get());
    }
    // Declared first and therefore destroyed last, because the probes hold a pointer to it.
    ProbeLog log;
    TestTree tree;
    SmartPtr<ProbeContainer> top{new ProbeContainer(&log, "top")};
    SmartPtr<ProbeContainer> middle{new ProbeContainer(&log, "middle")};
    SmartPtr<Probe> leaf{new Probe(&log, "leaf")};
};

TEST(Component, EventConsumedByAListenerStopsAndOneNotConsumedReachesTheRoot)
{
    Chain chain;
    ProbeLog& log = chain.log;
    TestTree& tree = chain.tree;
    const SmartPtr<ProbeContainer>& top = chain.top;
    const SmartPtr<Probe>& leaf = chain.leaf;
    int deaths = 0;
    top->AddListener(new CountedListener(&log, "listener", &deaths));
    // The leaf does not hear its own event: the climb starts at its parent, so "middle" is the
    // first entry.
    leaf->FireEvent(ComponentEvent_ListSelChanged, true);
    // The listener takes what climbs out of top; nothing goes past it.
    EXPECT_EQ(log, (ProbeLog{"middle event 22", "top event 22", "listener heard 22"}));
    log.clear();
    // Through a ComponentListenerComp the root's handling is taken over by another component.
    top->AddListener(nullptr);
    const SmartPtr<Probe> sink(new Probe(&log, "sink"));
    sink->mConsumeEvents = true;
    // The sink is not part of the tree and hears the event through this listener alone.
    tree.Root()->AddListener(new ComponentListenerComp(sink.get()));
    leaf->FireEvent(ComponentEvent_TabChanged, true);
    EXPECT_EQ(log, (ProbeLog{"middle event 29", "top event 29", "sink event 29"}));
}

TEST(Component, EventsOfAChildWindowContinueInTheOwnerWindowsTree)
{
    ProbeLog log;
    TestTree tree;
    const SmartPtr<TestWindow> dialog(new TestWindow(50, 50));
    dialog->SetParent(tree.mWindow.get());
    const SmartPtr<Probe> button(new Probe(&log, "button"));
    dialog->GetRootContainer()->AddChild(button.get());
    const SmartPtr<Probe> sink(new Probe(&log, "owner"));
    sink->mConsumeEvents = true;
    tree.Root()->AddListener(new ComponentListenerComp(sink.get()));
    // The event climbs out of the dialog's root, goes on in the tree of the owner window and ends
    // at the listener there.
    button->FireEvent(ComponentEvent_ButtonPressed, true);
    EXPECT_EQ(log, ProbeLog{"owner event 15"});
    dialog->GetRootContainer()->RemoveAllChildren();
}

TEST(Component, BroadcastDownReachesEveryComponentOfTheSubtreeOnce)
{
    Chain chain;
    const SmartPtr<Probe> side(new Probe(&chain.log, "side"));
    chain.top->AddChild(side.get());
    const SmartPtr<ComponentEvent> event(new ComponentEvent(nullptr, 100013));
    // The walk goes depth first and begins with top itself. "side" was added after middle, so it
    // comes after middle's leaf.
    chain.top->BroadcastEventDown(event.get());
    EXPECT_TRUE(event->mIsBroadcast);
    EXPECT_EQ(chain.log, (ProbeLog{"top event 100013", "middle event 100013", "leaf event 100013",
                                   "side event 100013"}));
}

TEST(Component, BroadcastsReachTheSubscribers)
{
    ProbeLog log;
    TestTree tree;
    const SmartPtr<Probe> a(new Probe(&log, "a"));
    const SmartPtr<Probe> b(new Probe(&log, "b"));
    tree.Root()->AddChild(a.get());
    tree.Root()->AddChild(b.get());
    a->SubscribeToBroadcast(true);
    b->SubscribeToBroadcast(true);
    // A subscriber that leaves during the broadcast is not called afterwards.
    a->mOnEvent = [&](ComponentEvent*) { b->SubscribeToBroadcast(false); };
    // With true the event is delivered during the call. The handler of a runs first and
    // unsubscribes b before its turn comes.
    a->FireBroadcastEvent(new ComponentEvent(nullptr, 100013), true);
    EXPECT_EQ(log, ProbeLog{"a event 100013"});
    log.clear();
    // With false the event waits in the manager until ProcessEvents runs.
    a->FireBroadcastEvent(new ComponentEvent(nullptr, 100014), false);
    tree.mManager.ProcessEvents();
    EXPECT_EQ(log, ProbeLog{"a event 100014"});
    a->SubscribeToBroadcast(false);
}

TEST(Component, GetFontModReplacesTheStyleAndKeepsTheSizeAtZero)
{
    WindowManager manager;
    const SmartPtr<FontWindow> window(new FontWindow());
    window->mState = kWindowOpen;
    const SmartPtr<Component> c(new Component());
    window->GetRootContainer()->AddChild(c.get());
    const SmartPtr<Font> base = c->GetFont(FontDescriptor("Box", 0, 12));
    // A size of 0 keeps the 12 of the base font, while the style passed in replaces the old one.
    Font* const bold = c->GetFontMod(base.get(), kFontBold, 0);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->GetDescriptor(), FontDescriptor("Box", kFontBold, 12));
    // The same style and size must give the same font object, not another copy.
    EXPECT_EQ(c->GetFontMod(base.get(), kFontBold, 0), bold);
    EXPECT_EQ(c->GetFontMod(base.get(), 0, 20)->GetDescriptor().mSize, 20);
    window->GetRootContainer()->RemoveAllChildren();
}

TEST(Component, ColourSchemeIsInheritedFromTheNearestOwner)
{
    TestTree tree;
    const SmartPtr<Container> outer(new Container());
    const SmartPtr<Component> inner(new Component());
    tree.Root()->AddChild(outer.get());
    outer->AddChild(inner.get());
    // No component up to the root has a scheme, so the manager's default applies.
    EXPECT_EQ(inner->GetColorScheme(), tree.mManager.GetDefaultColorScheme());
    const SmartPtr<ColorScheme> scheme(new ColorScheme());
    outer->SetColorScheme(scheme.get());
    EXPECT_EQ(inner->GetColorScheme(), scheme.get());
    // The two references are the local pointer and outer. The inner component looks the scheme up
    // through its parent and holds no reference.
    EXPECT_EQ(scheme->GetRefCount(), 2);
    outer->SetColorScheme(nullptr);
    EXPECT_EQ(scheme->GetRefCount(), 1);
}

TEST(Component, DestroyedWhenTheLastContainerLetsGo)
{
    int deaths = 0;
    TestTree tree;
    Counted* const c = new Counted(&deaths);
    tree.Root()->AddChild(c);
    // The root is the sole owner, so RemoveChild destroys the component and the raw pointer must
    // not be used after it.
    EXPECT_EQ(c->GetRefCount(), 1);
    tree.Root()->RemoveChild(c);
    EXPECT_EQ(deaths, 1);
}

} // namespace
} // namespace QORAPI
