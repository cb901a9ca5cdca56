#include "Dialog.h"

#include "ControlScene.h"
#include "FixedFont.h"
#include "InputBox.h"
#include "ScriptEvent.h"

#include <gtest/gtest.h>

#include <functional>

namespace QORAPI {
namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
// What a dialog that nothing ended returns in these tests.
constexpr int kNotEnded = -99;

// A 200 x 100 dialog at (100, 100) in a 640 x 480 window with an OK button (EndDialog, control
// id 1) at (10, 60) and a title strip flagged ParentDrag over its top 20 pixels.
struct DialogScene : ControlScene
{
    DialogScene() : ControlScene(640, 480)
    {
        mDialog = new Dialog();
        mWindow->AddComponent(mDialog.get());
        mDialog->SetPosSize(100, 100, 200, 100);
        mTitle = new Component();
        mTitle->SetComponentFlags(kComponentParentDrag, true);
        mDialog->AddChild(mTitle.get());
        mTitle->SetPosSize(0, 0, 200, 20);
        mOk = new Button();
        mOk->SetButtonFlags(kButtonEndDialog, true);
        mOk->SetControlId(1);
        mDialog->AddChild(mOk.get());
        mOk->SetPosSize(10, 60, 50, 20);
        Deliver();
    }
    // Runs the dialog; input plays inside its loop, and a dialog still running after the input
    // and the events it caused ends with kNotEnded.
    int Run(const std::function<void()>& input)
    {
        WindowManager* const manager = mGui.mManager.get();
        manager->PostEvent(Script([manager, input] {
                               input();
                               EndLater(manager, 3);
                           }),
                           false);
        return mWindow->RunDialog(mDialog.get());
    }
    // Ends a dialog still running with kNotEnded after the events queued now and those they
    // queue in turn, passes deep.
    static void EndLater(WindowManager* const manager, const int passes)
    {
        manager->PostEvent(Script([manager, passes] {
                               if (manager->GetDialogComponent() == nullptr)
                                   return;
                               if (passes > 1)
                                   EndLater(manager, passes - 1);
                               else
                                   manager->EndDialog(kNotEnded, nullptr, nullptr);
                           }),
                           false);
    }
    void Press(const int key)
    {
        Key(kInputKeyDown, key);
        Key(kInputKeyUp, key);
    }

    SmartPtr<Dialog> mDialog;
    SmartPtr<Component> mTitle;
    SmartPtr<Button> mOk;
};

TEST(Dialog, EscapeEndsOnlyWhenAsked)
{
    struct Case
    {
        const char* mName;
        std::function<void(Dialog&)> mSetUp;
        int mResult;
    };
    const Case cases[] = {
        {"a fresh dialog", [](Dialog&) {}, kNotEnded},
        {"end on escape with 5", [](Dialog& d) { d.SetEndOnEscape(5); }, 5},
        {"switched off again",
         [](Dialog& d) {
             d.SetEndOnEscape(5);
             d.SetDontEndOnEscape();
         },
         kNotEnded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        DialogScene scene;
        c.mSetUp(*scene.mDialog);
        EXPECT_EQ(scene.Run([&scene] { scene.Press(kEscape); }), c.mResult);
    }
}

TEST(Dialog, AnEndDialogButtonEndsWithItsIdByClickAndByEnter)
{
    struct Case
    {
        const char* mName;
        bool mDefault;
        bool mDisabled;
        bool mClick;
        int mResult;
    };
    const Case cases[] = {
        {"clicked", false, false, true, 1},
        {"Enter on the default button", true, false, false, 1},
        {"Enter without a default button", false, false, false, kNotEnded},
        {"Enter on a disabled default button", true, true, false, kNotEnded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        DialogScene scene;
        if (c.mDefault)
            scene.mDialog->SetDefaultButton(scene.mOk.get());
        scene.mOk->SetEnabled(!c.mDisabled);
        const int result = scene.Run([&scene, &c] {
            if (c.mClick) {
                scene.Mouse(kInputMouseMove, 120, 170);
                scene.Mouse(kInputMouseDown, 120, 170, 0);
                scene.Mouse(kInputMouseUp, 120, 170, 0);
            } else {
                scene.Press(kEnter);
            }
        });
        EXPECT_EQ(result, c.mResult);
    }
}

TEST(Dialog, EnterInAnInputBoxPressesTheDefaultButtonOnlyWithText)
{
    for (const bool withText : {false, true}) {
        SCOPED_TRACE(withText);
        DialogScene scene;
        scene.mDialog->SetDefaultButton(scene.mOk.get());
        const SmartPtr<FixedFont> font(new FixedFont());
        const SmartPtr<InputBox> box(new InputBox());
        scene.mDialog->AddChild(box.get());
        box->SetFont(font.get());
        box->SetPosSize(10, 30, 100, 20);
        const int result = scene.Run([&] {
            box->RequestFocus();
            if (withText)
                box->SetText(GUIString("name"), false);
            scene.Press(kEnter);
        });
        EXPECT_EQ(result, withText ? 1 : kNotEnded);
    }
}

TEST(Dialog, DraggingByTheTitleStaysInsideTheRoot)
{
    struct Case
    {
        const char* mName;
        bool mKeepInRoot;
        int mPressY;
        int mToX;
        int mToY;
        int mX;
        int mY;
    };
    // The root is 640 x 480; the press is 10 pixels into the dialog.
    const Case cases[] = {
        {"towards the bottom right", true, 105, 2000, 2000, 640 - 200, 480 - 100},
        {"towards the top left", true, 105, -500, -500, 0, 0},
        {"free to leave the root", false, 105, -500, -500, -510, -505},
        {"the body does not drag", true, 150, 2000, 2000, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        DialogScene scene;
        scene.mDialog->SetKeepInRoot(c.mKeepInRoot);
        scene.Mouse(kInputMouseMove, 110, c.mPressY);
        scene.Mouse(kInputMouseDown, 110, c.mPressY, 0);
        scene.Mouse(kInputMouseMove, 300, 300);
        scene.Mouse(kInputMouseMove, c.mToX, c.mToY);
        EXPECT_EQ(scene.mDialog->GetX(), c.mX);
        EXPECT_EQ(scene.mDialog->GetY(), c.mY);
        scene.Mouse(kInputMouseUp, c.mToX, c.mToY, 0);
        EXPECT_FALSE(scene.mDialog->mDragging);
    }
}

TEST(Dialog, ItsDefaultButtonIsTheDialogDefaultWhileItHasTheFocus)
{
    DialogScene scene;
    scene.mDialog->SetDefaultButton(scene.mOk.get());
    scene.Run([&scene] {
        EXPECT_EQ(Button::GetDialogDefaultButton(), scene.mOk.get());
        EXPECT_TRUE(scene.mOk->IsDefaultButton());
    });
    scene.mDialog->LostFocus();
    EXPECT_EQ(Button::GetDialogDefaultButton(), nullptr);
}

} // namespace
} // namespace QORAPI
