// The composition candidate window: its place under or above the control within the game window,
// the page of numbered candidates that holds the selection, its width, and a window lower than a
// line of text; the UI manager's window linked to the control that composes text and to the
// candidate lists it is given.
#include "UIIMECandidate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "UITestControlForm.h"
#include "UITestControls.h"

namespace {

// A candidate record of `count` candidates "c0", "c1", ... with `selection` selected.
std::vector<uint64_t> Record(uint64_t count, uint64_t selection, const std::string& prefix = "c")
{
    std::string strings;
    for (uint64_t i = 0; i < count; ++i)
        strings += prefix + std::to_string(i) + '\0';
    UIIMECandidateList header{0, 0, count, selection, 0, 0, sizeof(UIIMECandidateList)};
    std::vector<uint64_t> words((sizeof header + strings.size() + 7) / 8 + 1, 0);
    header.mSize = words.size() * 8;
    std::memcpy(words.data(), &header, sizeof header);
    std::memcpy(reinterpret_cast<char*>(words.data()) + sizeof header, strings.data(),
                strings.size());
    return words;
}

const UIIMECandidateList& List(const std::vector<uint64_t>& words)
{
    return *reinterpret_cast<const UIIMECandidateList*>(words.data());
}

class UIIMECandidateTest : public UIControlFormTest
{
protected:
    // A window of `rows` lines of Font() below a control at (100, 100)-(200, 120) on 640 x 480.
    void Open(UIIMECandidate& window, float controlTop = 100.0f, float controlLeft = 100.0f)
    {
        window.OpenCandidateWindow(GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f),
                                   GERectangle::FromEdges(controlLeft, controlTop,
                                                          controlLeft + 100.0f,
                                                          controlTop + 20.0f));
    }
    std::vector<std::string> Rows(const UIIMECandidate& window) const
    {
        std::vector<std::string> rows;
        for (const UWideString& row : window.GetCandidates())
            rows.push_back(row.GetText());
        return rows;
    }
};

TEST_F(UIIMECandidateTest, ThePageHoldingTheSelectionIsNumberedFromOne)
{
    // The height fraction gives a window of exactly five lines under the control.
    const float lines = 5.0f * static_cast<float>(Font()->mHeight);
    UIIMECandidate window(&mManager, (lines + 21.0f) / 480.0f, 0.35f, Font());
    Open(window);
    ASSERT_NEAR(window.GetRectangle().bottom - window.GetRectangle().top, lines, 0.01f);
    const std::vector<uint64_t> record = Record(23, 12);
    window.SetCandidateList(List(record), record.size() * 8, 100.0f);
    EXPECT_EQ(Rows(window),
              (std::vector<std::string>{"11: c10", "12: c11", "13: c12", "14: c13", "15: c14"}));
    EXPECT_EQ(window.GetSelectedRow(), 2u);
    // The last page holds only what is left.
    const std::vector<uint64_t> last = Record(23, 21);
    window.SetCandidateList(List(last), last.size() * 8, 100.0f);
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"21: c20", "22: c21", "23: c22"}));
    EXPECT_EQ(window.GetSelectedRow(), 1u);
    // One-digit numbers are right-aligned in two places.
    const std::vector<uint64_t> first = Record(3, 0);
    window.SetCandidateList(List(first), first.size() * 8, 100.0f);
    EXPECT_EQ(Rows(window), (std::vector<std::string>{" 1: c0", " 2: c1", " 3: c2"}));
    // The width is the widest row and 4 pixels.
    EXPECT_FLOAT_EQ(window.GetRectangle().right - window.GetRectangle().left,
                    static_cast<float>(Width(6) + 4));
}

TEST_F(UIIMECandidateTest, AWindowLowerThanALineShowsOneRow)
{
    UIIMECandidate window(&mManager, 0.0f, 0.35f, Font());
    Open(window);
    const std::vector<uint64_t> record = Record(23, 12);
    window.SetCandidateList(List(record), record.size() * 8, 100.0f);
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"13: c12"}));
    EXPECT_EQ(window.GetSelectedRow(), 0u);
}

TEST_F(UIIMECandidateTest, ItGoesAboveAControlNearTheBottomAndEndsAtTheRightEdge)
{
    UIIMECandidate window(&mManager, 0.2f, 0.35f, Font());
    Open(window, 440.0f, 500.0f);
    const GERectangle& r = window.GetRectangle();
    EXPECT_FLOAT_EQ(r.bottom, 439.0f);
    EXPECT_FLOAT_EQ(r.top, 440.0f - 0.2f * 480.0f - 1.0f);
    EXPECT_FLOAT_EQ(r.right, 640.0f);
    EXPECT_FLOAT_EQ(r.left, 640.0f - 0.35f * 640.0f);
    // A row wider than the game window is cut to its width.
    const std::vector<uint64_t> record = Record(2, 0, std::string(200, 'w'));
    window.SetCandidateList(List(record), record.size() * 8, 500.0f);
    EXPECT_FLOAT_EQ(window.GetRectangle().left, 0.0f);
    EXPECT_FLOAT_EQ(window.GetRectangle().right, 640.0f);
}

TEST_F(UIIMECandidateTest, StringsPastTheRecordAreNotRead)
{
    UIIMECandidate window(&mManager, 0.5f, 0.35f, Font());
    Open(window);
    std::vector<uint64_t> record = Record(3, 0);
    // The record claims 50 candidates but holds three.
    reinterpret_cast<UIIMECandidateList*>(record.data())->mCount = 50;
    window.SetCandidateList(List(record), record.size() * 8, 100.0f);
    ASSERT_GE(window.GetCandidates().size(), 3u);
    EXPECT_EQ(Rows(window)[2], " 3: c2");
}

// A control that has the keyboard and composes text while told so.
class ComposingControl : public UITestControl
{
public:
    using UITestControl::UITestControl;
    bool GetIMEEnabled() const override { return mComposing; }
    bool mComposing = true;
};

struct ManagerCase
{
    const char* mWhat;
    bool mMade;
    bool mCaptured;
    bool mComposing;
    uint64_t mStyle;
    uint64_t mCount;
    bool mOpenAfterOpening;
    bool mOpenAfterList;
};

TEST_F(UIIMECandidateTest, TheManagersWindowFollowsTheComposingControlAndItsLists)
{
    const ManagerCase cases[] = {
        {"a composing control with a list", true, true, true, 0, 23, true, true},
        {"no window made", false, true, true, 0, 23, false, false},
        {"no control with the keyboard", true, false, true, 0, 23, false, false},
        {"a control that does not compose", true, true, false, 0, 23, false, false},
        {"style 2 with one candidate hides it", true, true, true, 2, 1, true, false},
        {"style 2 with two candidates", true, true, true, 2, 2, true, true},
        {"another style with one candidate", true, true, true, 1, 1, true, true},
    };
    for (const ManagerCase& c : cases) {
        SCOPED_TRACE(c.mWhat);
        UIManager manager;
        manager.SetRasterizer(&mRasterizer, 0);
        manager.SetScreenSize(640, 480);
        UIForm form(2);
        form.SetRectangle(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
        form.SetControlCount(1);
        manager.Push(&form);
        ComposingControl control(7, GERectangle::FromEdges(100.0f, 100.0f, 200.0f, 120.0f), &form,
                                 0);
        control.mComposing = c.mComposing;
        form.SetControl(0, &control);
        if (c.mCaptured)
            form.SetKeyboardCaptured(&control);
        UIIMECandidate* const window = c.mMade ? manager.CreateIMECandidateWindow(Font()) : nullptr;

        manager.OpenIMECandidateWindow();
        EXPECT_EQ(manager.IsIMECandidateOpen(), c.mOpenAfterOpening);
        std::vector<uint64_t> record = Record(c.mCount, c.mCount / 2);
        reinterpret_cast<UIIMECandidateList*>(record.data())->mStyle = c.mStyle;
        manager.ChangeIMECandidateWindow(List(record), record.size() * 8);
        EXPECT_EQ(manager.IsIMECandidateOpen(), c.mOpenAfterList);
        if (c.mOpenAfterList) {
            // Placed under the control, starting at its left edge, with the selection's page.
            ASSERT_NE(window, nullptr);
            EXPECT_FLOAT_EQ(window->GetRectangle().top, 121.0f);
            EXPECT_FLOAT_EQ(window->GetRectangle().left, 100.0f);
            ASSERT_LT(window->GetSelectedRow(), window->GetCandidates().size());
            const unsigned long number = static_cast<unsigned long>(c.mCount / 2 + 1);
            const std::string selected = (number < 10 ? " " : "") + std::to_string(number) + ": c" +
                                         std::to_string(c.mCount / 2);
            EXPECT_EQ(Rows(*window)[window->GetSelectedRow()], selected);
        } else if (window != nullptr) {
            // A list the window was not given leaves it empty.
            EXPECT_TRUE(window->GetCandidates().empty());
        }
        manager.CloseIMECandidateWindow();
        EXPECT_FALSE(manager.IsIMECandidateOpen());
        form.SetKeyboardCaptured(nullptr);
        form.SetControl(0, nullptr);
        manager.Pop();
    }
}

TEST_F(UIIMECandidateTest, TheManagersWindowIsMadeOnceAndDrawnOnlyFromTheFrameAfterItOpens)
{
    UIForm form(2);
    form.SetRectangle(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
    form.SetControlCount(1);
    UIManager manager;
    manager.SetRasterizer(&mRasterizer, 0);
    manager.SetScreenSize(640, 480);
    manager.Push(&form);
    ComposingControl control(7, GERectangle::FromEdges(100.0f, 100.0f, 200.0f, 120.0f), &form, 0);
    form.SetControl(0, &control);
    form.SetKeyboardCaptured(&control);
    UIIMECandidate* const window = manager.CreateIMECandidateWindow(Font());
    EXPECT_EQ(manager.CreateIMECandidateWindow(Font()), window);
    EXPECT_EQ(manager.GetIMECandidateWindow(), window);

    GERectangle drawn;
    manager.OpenIMECandidateWindow();
    const std::vector<uint64_t> record = Record(4, 1);
    manager.ChangeIMECandidateWindow(List(record), record.size() * 8);
    // The draw side sees the window from the copy of the next frame on.
    EXPECT_FALSE(manager.GetCandidateRectangle(drawn));
    manager.CopyData();
    EXPECT_TRUE(manager.IsIMECandidateDrawn());
    ASSERT_TRUE(manager.GetCandidateRectangle(drawn));
    EXPECT_FLOAT_EQ(drawn.left, window->GetRectangle().left);
    EXPECT_FLOAT_EQ(drawn.top, window->GetRectangle().top);
    EXPECT_FLOAT_EQ(drawn.bottom, window->GetRectangle().bottom);
    manager.CloseIMECandidateWindow();
    // Still drawn until the next copy.
    EXPECT_TRUE(manager.GetCandidateRectangle(drawn));
    manager.CopyData();
    EXPECT_FALSE(manager.IsIMECandidateDrawn());
    EXPECT_FALSE(manager.GetCandidateRectangle(drawn));
    form.SetKeyboardCaptured(nullptr);
    form.SetControl(0, nullptr);
    manager.Pop();
}

} // namespace
