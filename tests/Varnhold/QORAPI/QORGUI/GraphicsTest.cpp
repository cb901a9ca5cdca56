#include "Graphics.h"

#include "Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// Records every hook it receives.
class RecordingGraphics : public Graphics
{
public:
    void ClearClipRectHook() override { mCalls.push_back("clear"); }
    void SetClipRectHook(int x, int y, int w, int h) override
    {
        mCalls.push_back("clip " + Four(x, y, w, h));
    }
    void SetColorHook() override { mCalls.push_back("colour"); }
    void DrawLineHook(int x1, int y1, int x2, int y2) override
    {
        mCalls.push_back("line " + Four(x1, y1, x2, y2));
    }
    void SetPixelHook(int x, int y, unsigned int) override
    {
        mCalls.push_back("pixel " + std::to_string(x) + "," + std::to_string(y));
    }

    static std::string Four(int a, int b, int c, int d)
    {
        return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
               std::to_string(d);
    }

    std::vector<std::string> mCalls;
};

class RecordingFont : public Font
{
public:
    RecordingFont() : Font(nullptr, FontDescriptor("Box", 0, 10)) {}
    void PrepareContext(DisplayContext*) override { ++mPrepared; }
    void DrawString(DisplayContext*, const GUIString& text, unsigned short start,
                    unsigned short count, int x, int y) override
    {
        mDrawn.push_back(text.GetString() + " " + RecordingGraphics::Four(start, count, x, y));
    }
    int mPrepared = 0;
    std::vector<std::string> mDrawn;
};

TEST(Graphics, SystemColoursResolveThroughTheSchemeOneLevelDeep)
{
    RecordingGraphics graphics;
    graphics.SetColor(0x80000007);
    EXPECT_EQ(graphics.GetColor(), 0x80000007u);
    SmartPtr<ColorScheme> scheme(new ColorScheme());
    scheme->SetPlatformDefaults();
    graphics.mColorScheme = scheme.get();
    graphics.SetColor(0x80000007);
    EXPECT_EQ(graphics.GetColor(), 0x0A246Au);
    EXPECT_EQ(graphics.GetStandardColor(7), 0x0A246Au);
    EXPECT_EQ(graphics.GetStandardColor(15), 0x0000FFu);
    // Values past entry 16 are plain colours.
    graphics.SetColor(0x80000011);
    EXPECT_EQ(graphics.GetColor(), 0x80000011u);
    scheme->mColors[kColorText] = 0x80000001;
    graphics.SetSysColor(kColorText);
    EXPECT_EQ(graphics.GetColor(), 0xD4D0C8u);
    EXPECT_EQ(graphics.GetStandardColor(kColorText), 0x80000001u);

    graphics.mCalls.clear();
    graphics.SetColor(0xD4D0C8);
    graphics.SetColor(0x80000001);
    EXPECT_TRUE(graphics.mCalls.empty());
    graphics.SetColor(0x123456);
    EXPECT_EQ(graphics.mCalls, std::vector<std::string>{"colour"});
    EXPECT_STREQ(ColorSchemeEntryName(0), "3DDarkShadow");
    EXPECT_STREQ(ColorSchemeEntryName(16), "LinkDown");
    EXPECT_EQ(ColorScheme().mColors[kColor3DFace], 0xD0D0D0u);
}

TEST(Graphics, PushedClipsIntersectInTargetCoordinatesAndPopsClearTheHook)
{
    RecordingGraphics graphics;
    EXPECT_EQ(graphics.GetCurrentClip(), QORRectangle());
    graphics.Translate(10, 20);
    graphics.PushClipRect(0, 0, 100, 100);
    graphics.PushClipRect(50, 50, 100, 100);
    EXPECT_EQ(graphics.GetCurrentClip(), QORRectangle(60, 70, 50, 50));
    graphics.PopClipRect();
    graphics.PopClipRect();
    graphics.PopClipRect();
    const std::vector<std::string> expected = {
        "clear", "clip 10,20,100,100", "clear", "clip 60,70,50,50",
        "clear", "clip 10,20,100,100", "clear", "clear"};
    EXPECT_EQ(graphics.mCalls, expected);
    EXPECT_EQ(graphics.GetCurrentClip(), UnboundedClip());
}

TEST(Graphics, PrimitivesReachTheHooksTranslatedAndTheBaseHooksDrawLines)
{
    RecordingGraphics graphics;
    graphics.Translate(10, 10);
    graphics.DrawLine(0, 0, 3, 4);
    graphics.DrawRect(1, 1, 2, 3);
    graphics.FillRect(0, 0, 2, 2);
    graphics.DrawDottedRect(0, 0, 3, 2);
    const std::vector<std::string> expected = {
        "line 10,10,13,14", "line 11,11,13,11", "line 13,11,13,14", "line 13,14,11,14",
        "line 11,14,11,11", "line 10,10,12,10", "line 10,11,12,11", "pixel 10,10",
        "pixel 10,11",      "pixel 12,10",      "pixel 12,11",      "pixel 10,10",
        "pixel 12,10"};
    EXPECT_EQ(graphics.mCalls, expected);
}

TEST(Graphics, StringsReachTheFontAtTheTranslatedPosition)
{
    RecordingGraphics graphics;
    SmartPtr<RecordingFont> font(new RecordingFont());
    graphics.SetFont(font.get());
    graphics.SetFont(font.get());
    EXPECT_EQ(font->mPrepared, 1);
    EXPECT_EQ(font->GetRefCount(), 2);
    graphics.Translate(10, 10);
    graphics.DrawString(GUIString("hello"), 5, 7);
    graphics.DrawString(GUIString("hello"), 1, 3, 0, 0);
    const std::vector<std::string> expected = {"hello 0,5,15,17", "hello 1,3,10,10"};
    EXPECT_EQ(font->mDrawn, expected);
}

TEST(Graphics, AttachingKeepsOneReferenceToTheContextAndSetsItsBackPointer)
{
    SmartPtr<DisplayContext> context(new DisplayContext());
    {
        RecordingGraphics graphics;
        graphics.Attach(context.get());
        graphics.Attach(context.get());
        EXPECT_EQ(context->mGraphics, &graphics);
        EXPECT_EQ(context->GetRefCount(), 2);
        EXPECT_FALSE(graphics.BlendSupported());
    }
    EXPECT_EQ(context->GetRefCount(), 1);
}

TEST(FontDescriptor, OrdersBySizeThenStyleThenFaceWithoutCase)
{
    EXPECT_TRUE(FontDescriptor("Zeta", 0, 8) < FontDescriptor("arial", 0, 10));
    EXPECT_TRUE(FontDescriptor("Zeta", 1, 10) < FontDescriptor("arial", 2, 10));
    EXPECT_TRUE(FontDescriptor("arial", 0, 10) < FontDescriptor("Courier", 0, 10));
    EXPECT_FALSE(FontDescriptor("Courier", 0, 10) < FontDescriptor("arial", 0, 10));
    EXPECT_EQ(FontDescriptor("ARIAL", 1, 10), FontDescriptor("arial", 1, 10));
    EXPECT_NE(FontDescriptor("arial", 1, 10), FontDescriptor("arial", 1, 11));
    SmartPtr<Font> font(new Font(nullptr, FontDescriptor("arial", 0, 10)));
    EXPECT_EQ(font->GetStringWidth(GUIString("x"), 0, 1), 0);
    EXPECT_EQ(font->GetHeight(), 0);
}

} // namespace
} // namespace QORAPI
