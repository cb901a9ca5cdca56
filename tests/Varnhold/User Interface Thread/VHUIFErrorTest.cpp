// The form manager's message boxes: each of the five switches a new box onto the stack, and its
// close message runs the pressed button's callback once the box is off the stack, then frees it.
#include "VHUIFError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GERecordingRasterizer.h"
#include "UIEditBox.h"
#include "GEFont.h"
#include "GEText.h"
#include "UIFontTable.h"
#include "VHUIBGenericBackground.h"
#include "VHUserInterfaceServices.h"
#include "UITextLabel.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

std::vector<std::string> sCalls;
UIForm* sCalledWith = nullptr;

void Yes(UIForm* form)
{
    sCalls.push_back("yes");
    sCalledWith = form;
}

void No(UIForm* form)
{
    sCalls.push_back("no");
    sCalledWith = form;
}

void Password(const UWideString& password)
{
    sCalls.push_back(std::string("password ") + password.GetText());
}

class VHUIFErrorTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        mManager->AddForm(mParent);
        mManager->Push(mParent);
        sCalls.clear();
        sCalledWith = nullptr;
    }
    void TearDown() override
    {
        gUIManager = nullptr;
        delete mManager;
        VHUserInterfaceTest::TearDown();
    }
    // A box of `kind` over the parent: Yes answers with "yes", No with "no", a cancel box's
    // button with "yes".
    VHUIFError* ShowBox(const VHUIFErrorKind kind, const UWideString& text, const long style)
    {
        switch (kind) {
        case VHUIFErrorKind::kMessage:
            return mManager->DisplayMessage(text, style, mParent, &Yes, true);
        case VHUIFErrorKind::kQuestion:
            return mManager->DisplayQuestion(text, style, mParent, &Yes, &No);
        case VHUIFErrorKind::kYesNoCancel:
            return mManager->DisplayYesNoCancel(text, style, mParent, &Yes, &No);
        default: return mManager->DisplayCancel(text, style, mParent, &Yes, nullptr);
        }
    }
    VHUIManager* mManager = nullptr;
    UIForm* mParent = new UIForm(12);
};

TEST_F(VHUIFErrorTest, EachBoxShowsAndItsButtonRunsItsCallbackAfterItLeaves)
{
    struct Case
    {
        const char* mName;
        VHUIFErrorKind mKind;
        unsigned long mButton;
        const char* mCall; // "" for none
    };
    const Case cases[] = {
        {"message OK", VHUIFErrorKind::kMessage, 0, "yes"},
        {"question yes", VHUIFErrorKind::kQuestion, 0, "yes"},
        {"question no", VHUIFErrorKind::kQuestion, 1, "no"},
        {"yes-no-cancel cancel", VHUIFErrorKind::kYesNoCancel, 2, ""},
        {"cancel", VHUIFErrorKind::kCancel, 0, "yes"},
    };
    for (const Case& c : cases) {
        sCalls.clear();
        const UWideString text("Sure?");
        VHUIFError* const box = ShowBox(c.mKind, text, 1);
        mUI->RunPass();
        ASSERT_EQ(mManager->GetTopForm(), box) << c.mName;
        EXPECT_EQ(box->GetKind(), c.mKind) << c.mName;
        EXPECT_STREQ(box->GetText().GetText(), "Sure?") << c.mName;
        EXPECT_EQ(box->GetStyle(), 1) << c.mName;
        box->Press(c.mButton);
        // The callback waits for the close message.
        EXPECT_TRUE(sCalls.empty()) << c.mName;
        EXPECT_EQ(mManager->GetTopForm(), mParent) << c.mName;
        mUI->RunPass();
        const std::vector<std::string> expected =
            *c.mCall != '\0' ? std::vector<std::string>{c.mCall} : std::vector<std::string>{};
        EXPECT_EQ(sCalls, expected) << c.mName;
        if (!expected.empty()) {
            EXPECT_EQ(sCalledWith, mParent) << c.mName;
        }
    }
}

TEST_F(VHUIFErrorTest, ThePasswordPromptHandsOverTheEntry)
{
    VHUIFError* const box =
        mManager->DisplayPasswordPrompt(UWideString("Password?"), 1, &Password, false);
    mUI->RunPass();
    ASSERT_EQ(mManager->GetTopForm(), box);
    EXPECT_EQ(box->GetKind(), VHUIFErrorKind::kPassword);
    box->EnterPassword(UWideString("secret"));
    mUI->RunPass();
    EXPECT_EQ(sCalls, std::vector<std::string>{"password secret"});
    EXPECT_EQ(mManager->GetTopForm(), mParent);
}

TEST_F(VHUIFErrorTest, ACloseMessageForABoxStillOnTheStackRunsNothing)
{
    VHUIFError* const box = mManager->DisplayMessage(UWideString("Hi"), 1, mParent, &Yes, true);
    mUI->RunPass();
    // A close message while the box is up again (shown anew before the message came).
    mUI->PostErrorClosed(box, new VHUIFErrorCallbackData{&Yes, mParent, nullptr, UWideString()});
    mUI->RunPass();
    EXPECT_TRUE(sCalls.empty());
    EXPECT_EQ(mManager->GetTopForm(), box);
    box->Press(0);
    mUI->RunPass();
    EXPECT_EQ(sCalls, std::vector<std::string>{"yes"});
}

TEST_F(VHUIFErrorTest, EachAnswerShowsItsButtonsAndRunsItsCallbackOnceTheBoxIsGone)
{
    // The buttons pressed (0 OK/Yes, 1 No, 2 Cancel) one after the other before the box closes.
    struct Case
    {
        const char* mName;
        VHUIFErrorKind mKind;
        const char* mShown; // OK, No, Cancel, password box: '1' shown
        std::vector<int> mPressed;
        std::vector<std::string> mCalls;
    };
    const Case cases[] = {
        {"message with a button", VHUIFErrorKind::kMessage, "1000", {0}, {"yes"}},
        {"question yes", VHUIFErrorKind::kQuestion, "1100", {0}, {"yes"}},
        {"question no", VHUIFErrorKind::kQuestion, "1100", {1}, {"no"}},
        {"yes-no-cancel yes", VHUIFErrorKind::kYesNoCancel, "1110", {0}, {"yes"}},
        {"yes-no-cancel no", VHUIFErrorKind::kYesNoCancel, "1110", {1}, {"no"}},
        {"yes-no-cancel cancel", VHUIFErrorKind::kYesNoCancel, "1110", {2}, {}},
        {"cancel box", VHUIFErrorKind::kCancel, "0010", {2}, {"yes"}},
        // A second press before the close: the first in the order OK, No, Cancel answers.
        {"no then yes", VHUIFErrorKind::kQuestion, "1100", {1, 0}, {"yes"}},
    };
    for (const Case& c : cases) {
        sCalls.clear();
        sCalledWith = nullptr;
        const UWideString text("Really?");
        VHUIFError* const box = ShowBox(c.mKind, text, 0);
        mUI->RunPass();
        ASSERT_EQ(mManager->GetTopForm(), box) << c.mName;
        const UIControl* const controls[] = {box->GetOKButton(), box->GetNoButton(),
                                             box->GetCancelButton(), box->GetPasswordBox()};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(controls[i]->GetDisplayMode(), c.mShown[i] == '1' ? 1u : 0u)
                << c.mName << " control " << i;
        EXPECT_STREQ(box->GetLabel()->GetText().GetText(), "Really?") << c.mName;
        // Mark every later button pressed first, then release the first one to close the box.
        for (size_t i = 1; i < c.mPressed.size(); ++i) {
            if (c.mPressed[i] == 0)
                box->GetOKButton()->SetPressed(true);
            else if (c.mPressed[i] == 1)
                box->GetNoButton()->SetPressed(true);
            else
                box->GetCancelButton()->SetPressed(true);
        }
        UIButton* const first = c.mPressed[0] == 0   ? static_cast<UIButton*>(box->GetOKButton())
                                : c.mPressed[0] == 1 ? box->GetNoButton()
                                                     : box->GetCancelButton();
        first->ButtonUp();
        EXPECT_EQ(mManager->GetTopForm(), mParent) << c.mName;
        EXPECT_TRUE(sCalls.empty()) << c.mName;
        mUI->RunPass();
        EXPECT_EQ(sCalls, c.mCalls) << c.mName;
        if (!c.mCalls.empty()) {
            EXPECT_EQ(sCalledWith, mParent) << c.mName;
        }
    }
}

TEST_F(VHUIFErrorTest, ABoxClosedByOtherCodeRunsNoCallbackAndIsFreed)
{
    // A message without a button stays until something closes it.
    VHUIFError* const box = mManager->DisplayMessage(UWideString("Wait"), 1, mParent, &Yes, false);
    mUI->RunPass();
    ASSERT_EQ(mManager->GetTopForm(), box);
    EXPECT_EQ(box->GetOKButton()->GetDisplayMode(), 0u);
    mUI->CloseForm(nullptr);
    mUI->RunPass();
    mUI->RunPass();
    EXPECT_EQ(mManager->GetTopForm(), mParent);
    EXPECT_TRUE(sCalls.empty());
    // The sanitizer reports the box if its close notice did not free it.
}

TEST_F(VHUIFErrorTest, ACancelBoxClosesBackToItsReturnForm)
{
    UIForm* const middle = new UIForm(13);
    mManager->AddForm(middle);
    mManager->Push(middle);
    VHUIFError* const box =
        mManager->DisplayCancel(UWideString("Connecting"), 1, mParent, &Yes, mParent);
    mUI->RunPass();
    ASSERT_EQ(mManager->GetTopForm(), box);
    box->GetCancelButton()->ButtonUp();
    EXPECT_EQ(mManager->GetTopForm(), mParent);
    mUI->RunPass();
    EXPECT_EQ(sCalls, std::vector<std::string>{"yes"});
}

TEST_F(VHUIFErrorTest, ThePasswordIsTypedMaskedAndHandedOverOnlyAfterTheBoxIsGone)
{
    VHUIFError* const box =
        mManager->DisplayPasswordPrompt(UWideString("Password?"), 1, &Password, true);
    mUI->RunPass();
    ASSERT_EQ(mManager->GetTopForm(), box);
    UIEditBox* const entry = box->GetPasswordBox();
    EXPECT_TRUE(entry->GetPassword());
    EXPECT_EQ(entry->GetDisplayMode(), 1u);
    EXPECT_EQ(box->GetCancelButton()->GetDisplayMode(), 0u);
    entry->SetText(UWideString("pw9"));
    box->GetOKButton()->ButtonUp();
    // The entry is gone from the box at once and the callback waits for the close notice.
    EXPECT_STREQ(entry->GetText().GetText(), "");
    EXPECT_TRUE(sCalls.empty());
    mUI->RunPass();
    EXPECT_EQ(sCalls, std::vector<std::string>{"password pw9"});
}

TEST(VHUIFErrorWipeTest, WipingATextZeroesItsBytes)
{
    UWideString secret("hunter2");
    char* const bytes = const_cast<char*>(secret.GetText());
    VHWipeText(secret);
    EXPECT_STREQ(secret.GetText(), "");
    // The old buffer, if the text kept it, holds no letter of the secret.
    if (secret.GetText() == bytes) {
        EXPECT_EQ(std::string(bytes, 7).find_first_not_of('\0'), std::string::npos);
    }
}

} // namespace

namespace {

TEST(VHUIFErrorLayoutTest, TheButtonSetsSitAtTheirDesignFractions)
{
    // The design of 1024 x 768 at its own size, and the same at 640 x 480.
    const GERectangle design = GERectangle::FromEdges(0.0f, 0.0f, 1024.0f, 768.0f);
    const struct
    {
        VHUIFErrorKind mKind;
        std::vector<unsigned long> mControls;
        float mFirstLeft;
    } rows[] = {
        {VHUIFErrorKind::kMessage, {1, 0}, 451},
        {VHUIFErrorKind::kQuestion, {1, 2, 0}, 388},
        {VHUIFErrorKind::kYesNoCancel, {1, 2, 3, 0}, 325},
        {VHUIFErrorKind::kPassword, {1, 4, 0}, 451},
        {VHUIFErrorKind::kCancel, {3, 0}, 451},
    };
    for (const auto& row : rows) {
        const std::vector<VHUIFErrorPlacement> placed = VHUIFError::Layout(row.mKind, design);
        std::vector<unsigned long> controls;
        for (const VHUIFErrorPlacement& placement : placed)
            controls.push_back(placement.mControl);
        EXPECT_EQ(controls, row.mControls) << static_cast<int>(row.mKind);
        ASSERT_FALSE(placed.empty());
        EXPECT_EQ(placed.front().mRectangle.left, row.mFirstLeft);
        // The right and bottom edges come one pixel in.
        EXPECT_EQ(placed.front().mRectangle.bottom, 490.0f);
    }
    // A question's pair is centred: Yes ends as far left of the middle as No starts right of it.
    const std::vector<VHUIFErrorPlacement> pair =
        VHUIFError::Layout(VHUIFErrorKind::kQuestion, design);
    EXPECT_EQ(512.0f - (pair[0].mRectangle.right + 1.0f), pair[1].mRectangle.left - 512.0f);

    const std::vector<VHUIFErrorPlacement> small = VHUIFError::Layout(
        VHUIFErrorKind::kPassword, GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f));
    // 451 / 1024 x 640 = 281.9; 430 / 768 x 480 = 268.75; 420 / 768 x 480 = 262.5.
    EXPECT_EQ(small[0].mRectangle.left, 282.0f);
    EXPECT_EQ(small[1].mRectangle.top, 269.0f);
    EXPECT_EQ(small[2].mRectangle.bottom, 263.0f - 1.0f);
}

TEST(VHUIFErrorLayoutTest, TheMessageFontScalesAndATableWithoutItsRowFallsBack)
{
    EXPECT_EQ(VHUIFError::MessageFontPixels(768, 16), 16u);
    EXPECT_EQ(VHUIFError::MessageFontPixels(480, 16), 10u);
    EXPECT_EQ(VHUIFError::MessageFontPixels(1080, 16), 23u);
    // The test program's font table has no rows.
    ASSERT_EQ(UIFontTable::GetRow(VHUIFError::kMessageFontRow), nullptr);
    UIFont* const font = VHUIFError::CreateMessageFont(16);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSize(), 16u * 72 / 96 + 1);
    font->Dereference();
    // The cache's own reference goes with the cache.
    UIFontTable::DeleteAll();
}

TEST(VHUIFErrorLayoutTest, AnOpenedBoxPlacesItsControlsAndRelaysThemOutAtANewSize)
{
    GERecordingRasterizer rasterizer;
    VHUIManager manager(&rasterizer, 1, 0, UString("db\\"));
    VHUIFError* const box = new VHUIFError(&manager);
    // No interface thread takes the box onto the stack: it is opened here.
    box->DisplayQuestion(UWideString("Leave?"), 1, nullptr, nullptr, nullptr);
    const auto placedAs = [&](unsigned long width, unsigned long height) {
        std::vector<GERectangle> expected(5);
        for (const VHUIFErrorPlacement& placement :
             VHUIFError::Layout(VHUIFErrorKind::kQuestion,
                                GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(width),
                                                       static_cast<float>(height))))
            expected[placement.mControl] = placement.mRectangle;
        return expected;
    };
    const auto same = [](const GERectangle& a, const GERectangle& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    box->SetScreenSize(1024, 768);
    box->Open();
    std::vector<GERectangle> expected = placedAs(1024, 768);
    EXPECT_TRUE(same(box->GetOKButton()->GetRectangle(), expected[1]));
    EXPECT_TRUE(same(box->GetNoButton()->GetRectangle(), expected[2]));
    EXPECT_TRUE(same(box->GetLabel()->GetRectangle(), expected[0]));
    // The pointer over a button finds it (and so can press it), over the text finds the text.
    const auto middle = [](const GERectangle& r) {
        return GE2DPoint((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
    };
    box->UpdateMouseLocation(middle(expected[1]));
    EXPECT_EQ(box->GetMouseOverControl(), box->GetOKButton());
    box->UpdateMouseLocation(middle(expected[2]));
    EXPECT_EQ(box->GetMouseOverControl(), box->GetNoButton());
    box->UpdateMouseLocation(middle(expected[0]));
    EXPECT_EQ(box->GetMouseOverControl(), box->GetLabel());
    // A smaller window keeps each control at its fractions of the design.
    box->SetScreenSize(640, 480);
    box->RelayoutForm(GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f));
    expected = placedAs(640, 480);
    EXPECT_TRUE(same(box->GetOKButton()->GetRectangle(), expected[1]));
    EXPECT_TRUE(same(box->GetNoButton()->GetRectangle(), expected[2]));
    EXPECT_EQ(box->GetOKButton()->GetRectangle().left, 243.0f);
    box->UpdateMouseLocation(middle(expected[1]));
    EXPECT_EQ(box->GetMouseOverControl(), box->GetOKButton());

    // Under each button one white quad at opacity 0.4 over its rectangle.
    box->GetOKButton()->DrawPolygons();
    const std::vector<const GERecordedCall*> quads = rasterizer.Calls("Draw(GERhombus)");
    ASSERT_FALSE(quads.empty());
    const GERecordedCall& quad = *quads.front();
    ASSERT_EQ(quad.mVertices.size(), 4u);
    float left = 1e9f, right = -1e9f;
    for (const auto& vertex : quad.mVertices) {
        EXPECT_EQ(vertex.mColor.red, 1.0f);
        EXPECT_EQ(vertex.mColor.green, 1.0f);
        EXPECT_EQ(vertex.mColor.blue, 1.0f);
        EXPECT_FLOAT_EQ(vertex.mOpacity, 0.4f);
        left = std::min(left, vertex.mPoint.x);
        right = std::max(right, vertex.mPoint.x);
    }
    EXPECT_EQ(left, expected[1].left);
    EXPECT_GE(right, expected[1].right);
    delete box;
}

} // namespace

namespace {

// The program's side as the box sees it: a window of 1024 x 768 and the standard faces, which
// the application makes at start-up.
class StandardFonts : public VHUserInterfaceServices
{
public:
    StandardFonts()
    {
        for (const unsigned long points : {12ul, 16ul})
            mFonts.push_back(UIFontTable::FindOrCreateFont(UWideString("Tahoma"), 0, 0, points));
    }
    ~StandardFonts() override
    {
        for (UIFont* const font : mFonts)
            font->Dereference();
    }
    UIFont* GetStandardFont(const unsigned long points) override
    {
        return points == 12 ? mFonts[0] : points == 16 ? mFonts[1] : nullptr;
    }
    void GetClientSize(long& width, long& height) override
    {
        width = 1024;
        height = 768;
    }
    std::vector<UIFont*> mFonts;
};

} // namespace

TEST(VHUIFErrorLayoutTest, TheBoxDrawsOnAFramedPanelWithTheProgramsFonts)
{
    StandardFonts services;
    VHSetUserInterfaceServices(&services);
    GERecordingRasterizer rasterizer;
    VHUIManager manager(&rasterizer, 1, 0, UString("db\\"));
    VHUIFError* const box = new VHUIFError(&manager);
    // The panel: the gold texture's edges and frame corners over an opaque parchment fill.
    VHUIBGenericBackground* const panel = box->GetBackground();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetFrameFlags(),
              VHUIBGenericBackground::kEdges | VHUIBGenericBackground::kFrameCorners);
    EXPECT_FLOAT_EQ(panel->GetFillOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(panel->GetFillColor().red, 0.91f);
    EXPECT_FLOAT_EQ(panel->GetFillColor().green, 0.85f);
    EXPECT_FLOAT_EQ(panel->GetFillColor().blue, 0.73f);

    // A caption is set in the standard 12-point face, drawn black.
    box->DisplayYesNoCancel(UWideString("Save first?"), 1, nullptr, nullptr, nullptr);
    for (const UIButton* const button : {static_cast<const UIButton*>(box->GetOKButton()),
                                         static_cast<const UIButton*>(box->GetNoButton()),
                                         static_cast<const UIButton*>(box->GetCancelButton())}) {
        ASSERT_NE(button->GetText(), nullptr);
        EXPECT_EQ(button->GetText()->mFont->mSize, services.mFonts[0]->GetSize());
        EXPECT_EQ(button->GetText()->mColor.red, 0.0f);
    }
    EXPECT_STREQ(box->GetCancelButton()->GetText()->mText.GetText(), "Cancel");

    // Opened on a 1024 x 768 screen, the panel sits at the box's fractions at scale 1, and the
    // captions take the message face at the 16-point face's height.
    box->SetScreenSize(1024, 768);
    box->Open();
    EXPECT_EQ(panel->GetRectangle(), GERectangle::FromEdges(295.0f, 262.0f, 729.0f, 505.0f));
    EXPECT_FLOAT_EQ(panel->GetScaleY(), 1.0f);
    // The box, made without a layout, takes its panel's place: a form of no size draws nothing.
    EXPECT_EQ(box->GetRectangle(), panel->GetRectangle());
    UIFont* const message = VHUIFError::CreateMessageFont(static_cast<unsigned long>(
        services.mFonts[1]->GetLineHeight() > 0 ? services.mFonts[1]->GetLineHeight() : 16));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(box->GetOKButton()->GetText()->mFont->mSize, message->GetSize());
    message->Dereference();
    // At half the height the panel's pieces are half their size.
    box->SetScreenSize(512, 384);
    box->RelayoutForm(GERectangle::FromEdges(0.0f, 0.0f, 512.0f, 384.0f));
    EXPECT_FLOAT_EQ(panel->GetScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(panel->GetScaleX(), 0.5f);
    EXPECT_EQ(box->GetRectangle(), panel->GetRectangle());
    delete box;
    VHSetUserInterfaceServices(nullptr);
}

TEST(VHUIFErrorLayoutTest, APlainMessageIsCentredInItsAreaWithTwoLinesKeptFree)
{
    GERecordingRasterizer rasterizer;
    VHUIManager manager(&rasterizer, 1, 0, UString("db\\"));
    VHUIFError* const box = new VHUIFError(&manager);
    box->DisplayMessage(UWideString("Saved."), 1, nullptr, nullptr, true);
    box->SetScreenSize(1024, 768);
    box->Open();
    // Without the program's faces a line is 12 pixels: the area of 300 to 459 holds 13 lines, 11
    // with two kept free; the one line of the message leaves ten, five above and five below.
    ASSERT_EQ(box->GetLabel()->GetLines().size(), 1u);
    EXPECT_EQ(box->GetLabel()->GetRectangle().top, 300.0f + 60.0f);
    EXPECT_EQ(box->GetLabel()->GetRectangle().bottom, 459.0f - 60.0f);
    // A question's label keeps its whole area.
    box->DisplayQuestion(UWideString("Leave?"), 1, nullptr, nullptr, nullptr);
    box->RelayoutForm(GERectangle::FromEdges(0.0f, 0.0f, 1024.0f, 768.0f));
    EXPECT_EQ(box->GetLabel()->GetRectangle().top, 300.0f);
    delete box;
}
