#include "BackgroundGrabber.h"

#include "Component.h"
#include "ContextWindow.h"
#include "Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

constexpr uint32_t kLeft = 0xF0F0F0;
constexpr uint32_t kRight = 0x102030;

// The window's background: the left half kLeft, the right half kRight.
class Backdrop : public Component
{
public:
    void Paint(Graphics& g) override
    {
        Component::Paint(g);
        g.SetColor(kLeft);
        g.FillRect(0, 0, GetWidth() / 2, GetHeight());
        g.SetColor(kRight);
        g.FillRect(GetWidth() / 2, 0, GetWidth() - GetWidth() / 2, GetHeight());
    }
};

// A component that grabs what lies behind it and then paints itself solid.
class Solid : public Component
{
public:
    explicit Solid(const uint32_t colour) : mColour(colour)
    {
        SetComponentFlags(kComponentGrabBG, true);
    }
    void Paint(Graphics& g) override
    {
        Component::Paint(g);
        g.SetColor(mColour);
        g.FillRect(0, 0, GetWidth(), GetHeight());
    }
    uint32_t mColour;
};

// The window every second pixel as letters: L and R the backdrop's halves, others from the map.
std::vector<std::string> Snapshot(const ContextWindow& w, const ColourNames& names)
{
    return PixelLetters(w, w.GetRootContainer()->GetWidth(), w.GetRootContainer()->GetHeight(), 2,
                        names, [](const uint32_t p) {
                            return p == kLeft ? 'L' : p == kRight ? 'R' : '?';
                        });
}

class BackgroundGrabberTest : public testing::Test
{
protected:
    BackgroundGrabberTest() : mTree(24, 12)
    {
        mBackdrop = new Backdrop();
        mBackdrop->SetPosSize(0, 0, 24, 12);
        mTree.Root()->AddChild(mBackdrop.get());
    }

    ContextTree mTree;
    SmartPtr<Backdrop> mBackdrop;
};

TEST(TranslucentBlend, LevelsOneToSevenGiveTheirBlendAlphasAndEighths)
{
    // The background 0xF0F0F0 under red: the colour's and the background's eighths per byte.
    const struct
    {
        int mLevel;
        int mAlpha;
        uint32_t mPixel;
    } kCases[] = {
        {1, 223, 0xFB1E1E}, {2, 191, 0xFA3C3C}, {3, 159, 0xF85A5A},
        {4, 127, 0xF77878}, {5, 95, 0xF49696},  {6, 63, 0xF3B4B4},
        {7, 31, 0xF1D2D2},  {0, 255, 0xF0F0F0}, {8, 0, 0xF0F0F0},
    };
    for (const auto& c : kCases) {
        if (c.mLevel >= 1 && c.mLevel <= 7) {
            EXPECT_EQ(TranslucentBlendAlpha(c.mLevel), c.mAlpha) << c.mLevel;
        }
        EXPECT_EQ(TranslucentBlendPixel(0xF0F0F0, 0xFF0000, c.mLevel), c.mPixel) << c.mLevel;
    }
}

// Notes the blend fills a translucent component asks for.
class BlendRecorder : public Graphics
{
public:
    bool BlendSupported() override { return mBlends; }
    void FillRectBlendHook(const int x, const int y, const int w, const int h,
                           const int alpha) override
    {
        mFills.push_back({x, y, w, h, alpha});
    }
    struct Fill
    {
        int x, y, w, h, alpha;
    };
    bool mBlends = true;
    std::vector<Fill> mFills;
};

TEST_F(BackgroundGrabberTest, ATranslucentComponentAsksForItsLevelsAlphaOverItsRectangle)
{
    SmartPtr<Component> glass(new Component());
    glass->SetPosSize(3, 2, 5, 4);
    glass->SetTranslucentColor(0x0000FF, 2);
    mTree.Root()->AddChild(glass.get());
    BlendRecorder g;
    g.Translate(3, 2);
    glass->Paint(g);
    ASSERT_EQ(g.mFills.size(), 1u);
    EXPECT_EQ(g.mFills[0].alpha, 191);
    EXPECT_EQ(g.mFills[0].x, 3);
    EXPECT_EQ(g.mFills[0].w, 5);
    EXPECT_EQ(g.mFills[0].h, 4);
    // Grabbed once: a second paint without an invalidation blends again but grabs nothing new.
    const int64_t order = glass->GetGrabBG()->mGrabOrder;
    glass->Paint(g);
    EXPECT_EQ(glass->GetGrabBG()->mGrabOrder, order);
    EXPECT_EQ(glass->GetGrabBG()->mX, 3);
    EXPECT_EQ(glass->GetGrabBG()->mY, 2);
}

TEST_F(BackgroundGrabberTest, TranslucentComponentsMatchTheirGoldens)
{
    // Level 4 over the left half, level 2 across both halves, both blue.
    SmartPtr<Component> half(new Component());
    half->SetPosSize(2, 2, 6, 4);
    half->SetTranslucentColor(0x0000FF, 4);
    SmartPtr<Component> strong(new Component());
    strong->SetPosSize(8, 8, 10, 4);
    strong->SetTranslucentColor(0x0000FF, 2);
    mTree.Root()->AddChild(half.get());
    mTree.Root()->AddChild(strong.get());
    mTree.mWindow->Repaint();
    const std::vector<std::pair<char, uint32_t>> names = {
        {'h', 0x7878F7}, {'s', 0x3C3CFB}, {'t', 0x0408CB}};
    const std::vector<std::string> golden = {
        "LLLLLLRRRRRR", "LhhhLLRRRRRR", "LhhhLLRRRRRR",
        "LLLLLLRRRRRR", "LLLLsstttRRR", "LLLLsstttRRR",
    };
    EXPECT_EQ(Snapshot(*mTree.mWindow, names), golden);
}

// The platform graphics as one that cannot blend.
class NoBlendGraphics : public PlatGraphics
{
public:
    bool BlendSupported() override { return false; }
};

TEST_F(BackgroundGrabberTest, WithoutBlendingTheGrabIsChangedByEighthsAndDrawnOver)
{
    mTree.mWindow->Repaint();
    SmartPtr<Component> glass(new Component());
    glass->SetPosSize(8, 2, 8, 4);
    glass->SetTranslucentColor(0xFF0000, 4);
    mTree.Root()->AddChild(glass.get());
    NoBlendGraphics g;
    g.Attach(mTree.mWindow->GetOffscreenImage()->GetContext());
    g.Translate(8, 2);
    glass->Paint(g);
    g.Detach();
    // Half the colour and half the background, every byte rounded down on its own.
    const std::vector<std::string> golden = {
        "LLLLLLRRRRRR", //
        "LLLLhhrrRRRR", //
        "LLLLhhrrRRRR", //
        "LLLLLLRRRRRR", //
        "LLLLLLRRRRRR", //
        "LLLLLLRRRRRR",
    };
    EXPECT_EQ(Snapshot(*mTree.mWindow, {{'h', 0xF77878}, {'r', 0x871018}}), golden);
}

TEST_F(BackgroundGrabberTest, GrabbedBackgroundsAreRestoredInGrabOrderAfterAMove)
{
    // a is grabbed first; b, over it, grabs part of a with its background.
    SmartPtr<Solid> a(new Solid(0xFFFF00));
    a->SetPosSize(2, 2, 8, 6);
    SmartPtr<Solid> b(new Solid(0x00FFFF));
    b->SetPosSize(6, 4, 8, 6);
    mTree.Root()->AddChild(a.get());
    mTree.Root()->AddChild(b.get());
    mTree.mWindow->Repaint();
    ASSERT_LT(a->GetGrabBG()->mGrabOrder, b->GetGrabBG()->mGrabOrder);
    const std::vector<std::pair<char, uint32_t>> names = {{'a', 0xFFFF00}, {'b', 0x00FFFF}};
    EXPECT_EQ(Snapshot(*mTree.mWindow, names), (std::vector<std::string>{
                                                   "LLLLLLRRRRRR",
                                                   "LaaaaLRRRRRR",
                                                   "LaabbbbRRRRR",
                                                   "LaabbbbRRRRR",
                                                   "LLLbbbbRRRRR",
                                                   "LLLLLLRRRRRR",
                                               }));

    // Both move to the right half: the old places show the backdrop again, with no trace of a
    // in the piece of it that b had grabbed.
    a->Invalidate();
    b->Invalidate();
    a->SetPos(14, 0);
    b->SetPos(16, 6);
    for (const Component* c :
         {static_cast<Component*>(a.get()), static_cast<Component*>(b.get())}) {
        QORRectangle now = c->GetRect();
        mTree.Root()->InvalidateRect(now);
    }
    mTree.mWindow->Repaint();
    EXPECT_EQ(Snapshot(*mTree.mWindow, names), (std::vector<std::string>{
                                                   "LLLLLLRaaaaR",
                                                   "LLLLLLRaaaaR",
                                                   "LLLLLLRaaaaR",
                                                   "LLLLLLRRbbbb",
                                                   "LLLLLLRRbbbb",
                                                   "LLLLLLRRbbbb",
                                               }));
}

TEST_F(BackgroundGrabberTest, PrePaintDrawsTheGrabWhereItWasTakenRelativeToTheMovedComponent)
{
    SmartPtr<Solid> a(new Solid(0xFFFF00));
    a->SetPosSize(2, 2, 4, 4);
    mTree.Root()->AddChild(a.get());
    mTree.mWindow->Repaint();
    BackgroundGrabber& grabber = *a->GetGrabBG();
    ASSERT_TRUE(grabber.mGrabbed);
    EXPECT_EQ(mTree.mWindow->At(3, 3), 0xFFFF00u);
    // Ten pixels right, with the restore marked but not handed to the root.
    a->SetPos(12, 2);
    grabber.Invalidate(a.get());
    Graphics& g = *mTree.mWindow->GetOffscreenImage()->GetGraphics();
    g.Translate(12, 2);
    grabber.PrePaint(a.get(), g);
    g.Translate(-12, -2);
    EXPECT_FALSE(grabber.mRestorePending);
    EXPECT_EQ(mTree.mWindow->At(3, 3), kLeft);
    EXPECT_EQ(mTree.mWindow->At(5, 5), kLeft);
    // Clear forgets the grab: the next paint grabs anew, at the new place.
    grabber.Clear();
    mTree.mWindow->Repaint();
    a->Invalidate();
    a->Paint(g);
    EXPECT_EQ(grabber.mX, 12);
}

} // namespace
} // namespace QORAPI
