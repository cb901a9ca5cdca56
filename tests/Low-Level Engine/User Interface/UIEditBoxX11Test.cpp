// The edit box's Copy, Cut and Paste through the platform's real clipboard on an X server (the
// one DISPLAY names; skipped without one): text copied from a box is what another program reads
// from the X clipboard, text set there is pasted into the box, and a password box puts nothing
// on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL3/SDL.h>

#include "GEFont.h"
#include "PlatClipboard.h"
#include "PlatSDLTestSupport.h"
#include "UIEditBox.h"
#include "UIEntityGroup.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "UIManager.h"

namespace {

class UIEditBoxX11Test : public PlatX11Test
{
protected:
    void SetUp() override
    {
        const char* const driver = std::getenv("SDL_VIDEO_DRIVER");
        mHadDriver = driver != nullptr;
        if (mHadDriver)
            mDriver = driver;
        PlatX11Test::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(Open(320, 200, 0), nullptr);
        UIFontTable::RegisterFaces();
        mFont = new GEFont(UString("Courier New"), 16, 0, 0);
        mForm.SetManager(&mManager);
        mForm.SetRectangle(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
        mForm.SetControlCount(2);
        mForm.SetEntityGroupCount(1);
        mForm.GetEntityGroup(0)->Enable();
        // The boxes use the platform's clipboard, as in the game.
        UIEditBox::sClipboardSetText = &PlatClipboardSetText;
        UIEditBox::sClipboardGetText = &PlatClipboardGetText;
    }
    void TearDown() override
    {
        for (UIEditBox* const box : mBoxes) {
            mForm.SetControl(static_cast<unsigned long>(box->GetFormIndex()), nullptr);
            mForm.GetEntityGroup(0)->RemoveEntity(box);
            delete box;
        }
        if (mFont != nullptr)
            mFont->Dereference();
        PlatX11Test::TearDown();
        // The driver of this process's later window-system starts is the one it had before.
        if (mHadDriver)
            setenv("SDL_VIDEO_DRIVER", mDriver.c_str(), 1);
        else
            unsetenv("SDL_VIDEO_DRIVER");
        SDL_ResetHint(SDL_HINT_VIDEO_DRIVER);
    }
    UIEditBox& Box(unsigned long slot, bool password)
    {
        UIEditBox* const box =
            new UIEditBox(7 + slot, mFont, 100, false,
                          GERectangle::FromEdges(100.0f, 100.0f + 40.0f * static_cast<float>(slot),
                                                 400.0f, 120.0f + 40.0f * static_cast<float>(slot)),
                          &mForm, slot, 1, false, password);
        mBoxes.push_back(box);
        mForm.AddControl(box, 0);
        return *box;
    }
    static std::string X11Clipboard()
    {
        char* const text = SDL_GetClipboardText();
        const std::string result = text != nullptr ? text : "";
        SDL_free(text);
        return result;
    }
    static std::string Text(const UIEditBox& box)
    {
        std::string text;
        for (const std::string& line : box.GetLines())
            text += line;
        return text;
    }

    UIManager mManager;
    UIForm mForm{1};
    GEFont* mFont = nullptr;
    std::vector<UIEditBox*> mBoxes;
    bool mHadDriver = false;
    std::string mDriver;
};

TEST_F(UIEditBoxX11Test, CopyCutAndPasteGoThroughTheXClipboardAndAPasswordNeverDoes)
{
    UIEditBox& box = Box(0, false);
    box.SetText(UWideString("Caf\xE9 au lait"));
    box.SelectText(4, 0, 0, 0);
    box.Copy();
    // Game text on the box's side, UTF-8 on the X server's.
    EXPECT_EQ(X11Clipboard(), "Caf\xC3\xA9");
    box.SelectText(7, 4, 0, 0);
    box.Cut();
    EXPECT_EQ(X11Clipboard(), " au");
    EXPECT_EQ(Text(box), "Caf\xE9 lait");
    ASSERT_TRUE(SDL_SetClipboardText("d\xC3\xA9j\xC3\xA0 "));
    box.SetCaretLocation(0, 0);
    box.Paste();
    EXPECT_EQ(Text(box), "d\xE9j\xE0 Caf\xE9 lait");

    UIEditBox& password = Box(1, true);
    password.SetText(UWideString("hunter2"));
    ASSERT_TRUE(SDL_SetClipboardText("before"));
    password.SelectText();
    password.Copy();
    password.Cut();
    EXPECT_EQ(X11Clipboard(), "before");
    EXPECT_EQ(Text(password), "hunter2");
    password.Paste();
    EXPECT_EQ(Text(password), "before");
}

} // namespace
