/*
 * Runs message boxes without a screen and checks their layout, their results and their pixels.
 * BoxScene supplies the manager, the parent window and a font of known widths. Since DoDialog and
 * Msg do not return until the box has ended, input is posted as an event beforehand and plays
 * inside the nested loop. The result is the number of the button that ended the box. The last test
 * paints into an ArtTarget and compares letters, one for each pixel.
 */
#include "MSDialog.h"

#include "ControlScene.h"
#include "FixedFont.h"
#include "PaintRecorder.h"
#include "ScriptEvent.h"
#include "ToolkitKeys.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace QORAPI {
namespace {

// What a box that nothing ended returns here.
constexpr int kNotEnded = -99;

// The headless manager with the fixed font as the buttons' and labels' font (7 a character, 4 a
// space, lines 13 high).
struct BoxScene : ControlScene
{
    BoxScene()
    {
        mFont = new FixedFont();
        // A box measures its texts as it is constructed, so a scene has to exist before the box
        // for the widths to come out as expected.
        mGui.mManager->SetNamedFont("MSButton", mFont.get());
    }
    // Runs the box in its own window; input plays inside the nested loop, and a box still
    // running after it ends with kNotEnded.
    int Run(MSMessageBox* box, const std::function<void(Window*)>& input)
    {
        WindowManager* const manager = mGui.mManager.get();
        // Holds the box for the whole run, as the posted event uses it through a plain pointer.
        const SmartPtr<MSMessageBox> keep(box);
        // Posted before DoDialog, which would otherwise wait with no input to end it. The box's
        // window is asked for inside the event, when the box is already running.
        manager->PostEvent(Script([manager, box, input] {
                               input(box->GetRoot());
                               // Posted after the input has played, so it is handled later than
                               // the input. It stops a box that the input failed to end, and the
                               // test then fails on the result instead of hanging.
                               manager->PostEvent(Script([manager] {
                                                      // No dialog component means that the input has
                                                      // already ended the box, and its result must stand.
                                                      if (manager->GetDialogComponent() != nullptr)
                                                          manager->EndDialog(kNotEnded, nullptr,
                                                                             nullptr);
                                                  }),
                                                  false);
                           }),
                           false);
        return box->DoDialog(mWindow.get());
    }
    static void Press(Window* w, const int key)
    {
        // A key press is only the key-down event, handed straight to the window.
        const SmartPtr<KeyEvent> e(new KeyEvent());
        e->mType = kInputKeyDown;
        e->mWindow = w;
        e->mKey = key;
        w->HandleKeyEvent(e.get());
    }
    static void Click(Window* w, const Component* c)
    {
        // The middle of the component in its own coordinates, turned into window coordinates,
        // which the mouse events carry.
        int x = c->GetWidth() / 2;
        int y = c->GetHeight() / 2;
        c->LocalToRoot(x, y);
        // The move comes first so that the pointer is over the component before the button goes
        // down; down and up together make the click.
        for (const int64_t type : {kInputMouseMove, kInputMouseDown, kInputMouseUp}) {
            const SmartPtr<MouseEvent> e(new MouseEvent());
            e->mType = type;
            e->mWindow = w;
            e->mX = x;
            e->mY = y;
            w->HandleMouseEvent(e.get());
        }
    }
    SmartPtr<Font> mFont;
};

std::string Words(const int n)
{
    std::string text;
    // The space goes before each word but the first, so n words have n - 1 spaces; Words(2) is
    // "abcd abcd".
    for (int i = 0; i < n; ++i)
        text += i == 0 ? "abcd" : " abcd";
    return text;
}

TEST(MSMessageBox, SizesAndResultsFollowItsTexts)
{
    // The buttons decide the width for short texts: 300 for three, 200 for two, 160 for one. The
    // long message gives 400 + 20 = 420. In each case Escape returns the number of the last button
    // shown, and a third text without a second shows just the first button.
    struct Case
    {
        const char* name;
        std::string text;
        const char* b1;
        const char* b2;
        const char* b3;
        int width;
        int shown;
        int buttonWidth;
        int escape;
    };
    // Sixteen words measure 16 * 28 + 15 * 4 = 508: the message is held to 400 and wraps.
    const Case cases[] = {
        {"Yes No Cancel", "Save?", "Yes", "No", "Cancel", 300, 3, 80, 3},
        {"a long message", Words(16), "Ok", "", "", 420, 1, 80, 1},
        {"a short message", "Hi", "", "", "", 160, 1, 80, 1},
        {"empty texts", "", "", "", "", 160, 1, 80, 1},
        {"a third without a second", "Hi", "A", "", "C", 160, 1, 80, 1},
        {"two buttons", "Hi", "Retry", "Abort", "", 200, 2, 80, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxScene s;
        const SmartPtr<MSMessageBox> box(new MSMessageBox(GUIString("Title"), GUIString(c.text),
                                                          GUIString(c.b1), GUIString(c.b2),
                                                          GUIString(c.b3)));
        EXPECT_EQ(box->GetWidth(), c.width);
        // All three buttons exist whatever the texts; an unused one is not a child of the box. The
        // first is counted without a check.
        const int shown = 1 + (box->mButton2->GetParent() == box.get() ? 1 : 0) +
                          (box->mButton3->GetParent() == box.get() ? 1 : 0);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(box->mButton1->GetWidth(), c.buttonWidth);
        EXPECT_EQ(box->mButton1->GetY(),
                  box->mTextLabel->GetY() + box->mTextLabel->GetHeight() + 20);
        EXPECT_EQ(box->GetHeight(), box->mButton1->GetY() + box->mButton1->GetHeight() + 10);
        // The buttons sit centred as a group.
        const MSButton* const last = c.shown == 3   ? box->mButton3.get()
                                     : c.shown == 2 ? box->mButton2.get()
                                                    : box->mButton1.get();
        // The gap left of the first button must equal the gap right of the last one shown.
        EXPECT_EQ(box->mButton1->GetX(), box->GetWidth() - (last->GetX() + last->GetWidth()));
        // With no message the title is shown in its place.
        if (c.text.empty()) {
            EXPECT_EQ(box->mTextLabel->GetText().GetString(), "Title");
        }
        EXPECT_EQ(s.Run(box.get(), [](Window* w) { BoxScene::Press(w, kKeyEscape); }), c.escape);
    }
}

TEST(MSMessageBox, ALongMessageWrapsOntoMoreLines)
{
    BoxScene s;
    const SmartPtr<MSMessageBox> box(
        new MSMessageBox(GUIString("T"), GUIString(Words(16)), GUIString("Ok")));
    EXPECT_EQ(box->mTextLabel->GetWidth(), 400);
    // Two lines of 13; one would leave it at 13 and the pads.
    EXPECT_GE(box->mTextLabel->GetHeight(), 2 * 13);
}

TEST(MSMessageBox, AClickOrEnterEndsTheNestedLoopWithTheButtonsId)
{
    struct Case
    {
        int button;
        int result;
    };
    // Button 0 stands for pressing Enter instead of clicking, which gives the same result as the
    // first button.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{0, 1}}) {
        BoxScene s;
        const SmartPtr<MSMessageBox> box(new MSMessageBox(GUIString("Question"), GUIString("Save?"),
                                                          GUIString("Yes"), GUIString("No"),
                                                          GUIString("Cancel")));
        MSButton* const buttons[] = {box->mButton1.get(), box->mButton2.get(), box->mButton3.get()};
        // Capturing by reference is enough, as the input plays before Run returns.
        const int result = s.Run(box.get(), [&](Window* w) {
            if (c.button == 0)
                BoxScene::Press(w, kKeyEnter);
            else
                BoxScene::Click(w, buttons[c.button - 1]);
        });
        EXPECT_EQ(result, c.result) << c.button;
    }
}

TEST(MSMessageBox, MsgRunsABoxInAWindowOfItsOwnUnderTheParent)
{
    BoxScene s;
    WindowManager* const manager = s.mGui.mManager.get();
    Window* seen = nullptr;
    // Msg makes its box itself, so the event finds it through the manager, notes its window and
    // ends it with Escape. It must be posted first because Msg blocks; with a single button,
    // Escape returns 1.
    manager->PostEvent(Script([manager, &seen] {
                           Component* const box = manager->GetDialogComponent();
                           seen = box != nullptr ? box->GetRoot() : nullptr;
                           if (seen != nullptr)
                               BoxScene::Press(seen, kKeyEscape);
                       }),
                       false);
    EXPECT_EQ(MSMessageBox::Msg(s.mWindow.get(), GUIString("Config Error"), GUIString("bad layout"),
                                GUIString("Ok")),
              1);
    ASSERT_NE(seen, nullptr);
    EXPECT_NE(seen, s.mWindow.get());
    EXPECT_EQ(seen->GetTitle().GetString(), "Config Error");
}

// The box's top-left corner and the first button's top-left and bottom-right corners, painted on
// the grey scheme (letters as PaintRecorder.h names them).
TEST(MSMessageBox, ThePanelAndItsButtonMatchTheirPicture)
{
    BoxScene s;
    const SmartPtr<MSMessageBox> box(
        new MSMessageBox(GUIString("T"), GUIString("Hi"), GUIString("Ok")));
    ArtTarget target(box->GetWidth(), box->GetHeight());
    box->Paint(target.G());
    const std::vector<std::string> art = target.Art();
    std::vector<std::string> corner;
    for (int y = 0; y < 5; ++y)
        corner.push_back(art[static_cast<size_t>(y)].substr(0, 6));
    std::vector<std::string> button;
    // Starts one pixel outside the button, so the first row and column show the panel and the
    // highlight begins at the second.
    const int bx = box->mButton1->GetX() - 1;
    const int by = box->mButton1->GetY() - 1;
    for (int y = by; y < by + 5; ++y)
        button.push_back(art[static_cast<size_t>(y)].substr(static_cast<size_t>(bx), 6));
    // Four pixels inside the right and bottom edges and one beyond: "FFSDF" is two of face,
    // shadow, dark shadow, then panel.
    const int rx = box->mButton1->GetX() + box->mButton1->GetWidth() - 4;
    const int ry = box->mButton1->GetY() + box->mButton1->GetHeight() - 4;
    for (int y = ry; y < ry + 5; ++y)
        button.push_back(art[static_cast<size_t>(y)].substr(static_cast<size_t>(rx), 5));
    // The panel is a plain face; the button is raised: highlight at its top and left, shadow and
    // dark shadow at its bottom and right.
    EXPECT_EQ(corner, std::vector<std::string>(5, "FFFFFF"));
    // The first five rows are the top-left corner, 6 wide; the last five are the bottom-right
    // corner, 5 wide.
    const std::vector<std::string> expected = {"FFFFFF", "FHHHHH", "FHFFFF", "FHFFFF", "FHFFFF",
                                               "FFSDF",  "FFSDF",  "SSSDF",  "DDDDF",  "FFFFF"};
    EXPECT_EQ(button, expected);
}

} // namespace
} // namespace QORAPI
