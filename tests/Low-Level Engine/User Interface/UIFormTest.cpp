// The form's own lists: hot keys made from key codes and removed by index or by group,
// backgrounds removed by id and loaded or given back together, and the help popup taking a changed
// help text.
#include "UIForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIBackground.h"
#include "UIEntity.h"
#include "UIHotKey.h"
#include "UITestControlForm.h"
#include "UITestControls.h"
#include "UITestInput.h"
#include "UITextLabel.h"

namespace {

constexpr unsigned long kA = 30;
constexpr unsigned long kS = 31;
constexpr unsigned long kLeftControl = 29;
constexpr unsigned long kEitherControl = 224;

TEST(UIFormHotKeyTest, AKeyCodeHotKeyFiresUnderItsModifierAndOwnsTheHandedOverEvent)
{
    UITestInput input;
    UIForm form(1);
    UITestEvent* const event = new UITestEvent();
    form.AddHotKey(kA, kEitherControl, kUIHotKeyNoModifier, kUIHotKeyNoModifier + 1, event, nullptr,
                   nullptr, nullptr, 2, true);
    ASSERT_EQ(form.GetHotKeys().size(), 1u);
    UIHotKey* const key = form.GetHotKeys()[0];
    EXPECT_EQ(key->GetForm(), &form);
    EXPECT_TRUE(key->GetEnabled());
    EXPECT_TRUE(key->GetPassThrough());
    // The form's copy holds the only reference left, initialised once.
    EXPECT_EQ(event->GetReferenceCount(), 1);
    input.Press(kA);
    input.Refresh();
    EXPECT_FALSE(key->FireEvents());
    input.Release(kA);
    input.Press(kLeftControl);
    input.Refresh();
    input.Press(kA);
    input.Refresh();
    EXPECT_TRUE(key->FireEvents());
    EXPECT_EQ(event->mRuns, 1);
    event->Reference();
    form.RemoveHotKey(0, 2);
    EXPECT_TRUE(form.GetHotKeys().empty());
    EXPECT_EQ(event->GetReferenceCount(), 1);
    event->Dereference();
}

TEST(UIFormHotKeyTest, KeysAreRemovedByIndexWithinTheirGroupOrAsAWholeGroup)
{
    UITestInput input;
    UIForm form(1);
    const auto add = [&form](unsigned long code, unsigned long group) {
        form.AddHotKey(code, kUIHotKeyNoModifier, kUIHotKeyNoModifier, kUIHotKeyNoModifier, nullptr,
                       nullptr, nullptr, nullptr, group, false);
    };
    add(kA, 0);
    add(kS, 0);
    add(kA, 1);
    add(kS, 3);
    ASSERT_EQ(form.GetHotKeys().size(), 4u);
    // Out of range: nothing changes.
    form.RemoveHotKey(2, 0);
    form.RemoveHotKey(0, 2);
    form.RemoveHotKey(0, 9);
    form.RemoveAllHotKeysForAGroup(9);
    EXPECT_EQ(form.GetHotKeys().size(), 4u);
    form.RemoveAllHotKeysForAGroup(0);
    EXPECT_EQ(form.GetHotKeys().size(), 2u);
    form.RemoveHotKey(0, 1);
    ASSERT_EQ(form.GetHotKeys().size(), 1u);
    EXPECT_EQ(form.GetHotKeys()[0]->GetKey(), UIKeyboardEntity(kS));
    // The emptied group takes keys again.
    add(kA, 0);
    EXPECT_EQ(form.GetHotKeys().size(), 2u);
}

class LoggingBackground : public UIBackground
{
public:
    LoggingBackground(uint64_t id, UIForm* form, uint64_t priority, std::vector<std::string>& log)
        : UIBackground(id, UILayoutUtility(), form, priority, true), mLog(log)
    {}
    ~LoggingBackground() override { mLog.push_back("delete " + Name()); }
    void LoadBackground() override { mLog.push_back("load " + Name()); }
    void UnloadBackground() override { mLog.push_back("unload " + Name()); }
    void DrawBackground(const GERectangle&) override {}
    std::string Name() const { return std::to_string(GetBackgroundID()); }
    std::vector<std::string>& mLog;
};

TEST(UIFormBackgroundTest, BackgroundsLoadInDrawOrderAndGoByTheirId)
{
    std::vector<std::string> log;
    UIForm form(1);
    // Each background enters its form's list as it is made.
    new LoggingBackground(1, &form, 5, log);
    LoggingBackground* const middle = new LoggingBackground(2, &form, 3, log);
    new LoggingBackground(3, &form, 1, log);
    form.LoadBackgrounds();
    form.UnloadBackgrounds();
    EXPECT_EQ(log, (std::vector<std::string>{"load 3", "load 2", "load 1", "unload 3", "unload 2",
                                             "unload 1"}));
    log.clear();
    form.RemoveBackground(middle);
    EXPECT_EQ(log, (std::vector<std::string>{"delete 2"}));
    EXPECT_EQ(form.GetBackgroundByID(2), nullptr);
    ASSERT_EQ(form.GetBackgrounds().size(), 2u);
    EXPECT_EQ(form.GetBackgrounds()[0]->GetBackgroundID(), 3u);
    EXPECT_EQ(form.GetBackgrounds()[1]->GetBackgroundID(), 1u);
}

// A control whose help text the test changes.
class HelpControl : public UITestControl
{
public:
    using UITestControl::UITestControl;
    bool GetHelpString(UWideString& text) const override
    {
        text = mHelp;
        return true;
    }
    UWideString mHelp{"ab"};
};

using UIFormHelpTest = UIControlFormTest;

// A shown help popup that fits its text is placed again for the new text's width: near the
// form's right edge its right side stays one pixel inside. A label that is not the shown popup
// only takes the text.
TEST_F(UIFormHelpTest, AChangedHelpStringRefitsTheShownPopupAndPlacesItAgain)
{
    HelpControl& button = Make<HelpControl>(
        "button", 1, GERectangle::FromEdges(500.0f, 400.0f, 638.0f, 470.0f), &mForm, 0);
    UITextLabel& label =
        Make<UITextLabel>("help", UWideString(""), Font(), 2,
                          GERectangle::FromEdges(0.0f, 0.0f, 9.0f, 19.0f), &mForm, 0, 1, 0);
    label.SetFitRectToText(true);
    mForm.SetHelpLabel(&label);
    mForm.SetUseToolTips(true);
    label.SetDisplayMode(0);
    // Without a control under the pointer nothing changes.
    mForm.UpdateHelpString();
    EXPECT_EQ(label.GetText(), UWideString(""));
    mForm.UpdateMouseLocation(GE2DPoint(630.0f, 420.0f));
    ASSERT_EQ(mForm.GetMouseOverControl(), &button);
    mForm.UpdateHelpText(true);
    ASSERT_EQ(mForm.GetPopup(), &label);
    const float narrow = label.GetRectangle().right - label.GetRectangle().left;
    button.mHelp = UWideString("a much longer help text");
    mForm.UpdateHelpString();
    EXPECT_EQ(label.GetText(), UWideString("a much longer help text"));
    EXPECT_EQ(mForm.GetPopup(), &label);
    EXPECT_EQ(label.GetDisplayMode(), 1u);
    const GERectangle& wide = label.GetRectangle();
    EXPECT_GT(wide.right - wide.left, narrow + static_cast<float>(Width(10)));
    EXPECT_EQ(wide.right, 638.0f);
    EXPECT_EQ(wide.top, 452.0f);
    // Not the shown popup, the label only takes the text.
    mForm.SetPopup(nullptr);
    button.mHelp = UWideString("ab");
    mForm.UpdateHelpString();
    EXPECT_EQ(label.GetText(), UWideString("ab"));
    EXPECT_EQ(mForm.GetPopup(), nullptr);
    mForm.SetHelpLabel(nullptr);
}

} // namespace
