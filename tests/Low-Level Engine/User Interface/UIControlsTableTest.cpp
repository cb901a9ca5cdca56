// The control factory: the data root's tables loaded by a manager with the recording rasterizer;
// the control test form makes one control of each type from its rows, rows made in the test show
// how their fields become the controls' settings, the bound events run through the form's
// routing, and a window change lays the controls out again.
#include "UIControlsTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "GEBitmap.h"
#include "GEFont.h"
#include "GEText.h"
#include "GEMemoryRasterizer.h"
#include "GERecordingRasterizer.h"
#include "GETextureManager.h"
#include "UIBitmap.h"
#include "UIBlinkingButton.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UIDbRecords.h"
#include "UIComboBox.h"
#include "UIDualButton.h"
#include "UIEditBox.h"
#include "UIFileComboBox.h"
#include "UIFileListBox.h"
#include "UIEntityGroup.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "UIHotKey.h"
#include "UILBString.h"
#include "UILineGraph.h"
#include "UIManager.h"
#include "UIMovie.h"
#include "UIRadioButton.h"
#include "UIScalableButton.h"
#include "UIScrollBar.h"
#include "UISlider.h"
#include "UIStatusBar.h"
#include "UITLScrolling.h"
#include "UITestForms.h"
#include "UITestInput.h"
#include "UITestControlForm.h"
#include "UITestTables.h"
#include "UITextLabel.h"
#include "UResourceFile.h"
#include "UResourceStrings.h"
#include "VHInterfaceRoot.h"

namespace {

using VHInterfaceRoot::kControlTestForm;
using VHInterfaceRoot::kTestFormFirstID;
using VHInterfaceRoot::kTestFormText;

// Records the game's control rows it is asked for; makes a button for them when told to.
class UIFactoryManager : public UIManager
{
public:
    UIControl* CreateUserDefinedControl(const UIControlsTable& row, UIForm* form) override
    {
        mUserTypes.push_back(row.mControlType);
        mUserFontSet = row.GetFont() != nullptr;
        if (!mMakeGameControls)
            return nullptr;
        GERectangle rectangle, fontRectangle;
        row.CalculateControlRectangle(this, form, rectangle, fontRectangle);
        GEBitmap* const face =
            row.CreateBitmap(this, rectangle, row.mNormalFileName, true, row.mNormalRect);
        UIButton* const button =
            new UIButton(static_cast<unsigned long>(row.mID), face, nullptr, nullptr, rectangle,
                         form, static_cast<unsigned long>(row.mFormIndex), 0);
        if (face != nullptr)
            face->Dereference();
        return button;
    }
    std::vector<uint64_t> mUserTypes;
    bool mUserFontSet = false;
    bool mMakeGameControls = false;
};

// The texts of the rows: "text <id>" for ids from 10 up to the help texts; the rest are the
// table's own (the font faces).
bool RowTexts(const long id, UWideString& text)
{
    if (id < 10 || id > 39999)
        return false;
    text = UWideString(("text " + std::to_string(id)).c_str());
    return true;
}

std::string Narrow(const UWideString& text)
{
    return text.GetText();
}

class UIControlsTableTest : public testing::Test
{
protected:
    UIControlsTableTest()
    {
        UIFontTable::RegisterFaces();
        gSoundManager = &mSounds;
        mSaved = gResource;
        gResource = &mTexts;
        UResourceFile::sStringOverride = &RowTexts;
        mRasterizer.Activate();
        mManager.SetRasterizer(&mRasterizer, 0);
        mTextures.SetScreen(&mScreen);
        GETextureDescription description;
        description.mBitDepth = 32;
        mManager.SetTextureManager(&mTextures);
        mManager.SetTextureDescription(description);
        mManager.SetScreenSize(640, 480);
        mManager.AddControlEventFactory(&MakeControlEvent);
        mManager.LoadDatabase(mTables.mPath, UString(""));
        sRuns.clear();
    }
    ~UIControlsTableTest() override
    {
        while (mManager.GetTopForm() != nullptr)
            mManager.Pop();
        mManager.RemoveDatabase();
        UIHotKey::DeleteHotKeys();
        UResourceFile::sStringOverride = nullptr;
        gResource = mSaved;
        gSoundManager = nullptr;
    }
    static UIEvent* MakeControlEvent(UIForm*, unsigned long id)
    {
        return new UILogEvent(sRuns, "control event " + std::to_string(id));
    }
    UIForm* OpenTestForm()
    {
        UIForm* const form = mManager.GetFormByID(kControlTestForm);
        if (form != nullptr)
            mManager.Push(form);
        return form;
    }
    // A row of the test form's kind made here: type, a cell at (0.1, 0.1)-(0.3, 0.2) of the form,
    // font 1, border 1, at most 32 characters and the given texts.
    static UIDbControl Row(uint32_t type, int32_t begin = 0, int32_t end = 0)
    {
        UIDbControl row;
        std::memset(&row, 0, sizeof row);
        row.mID = 5000;
        row.mFormID = kControlTestForm;
        row.mControlType = type;
        row.mFormIndex = 0;
        row.mBorderThickness = 1;
        row.mLeftOffset = 0.1f;
        row.mRightOffset = 0.3f;
        row.mTopOffset = 0.1f;
        row.mBottomOffset = 0.2f;
        row.mLeftOffsetType = row.mRightOffsetType = row.mTopOffsetType = row.mBottomOffsetType = 4;
        row.mFontTableIndex = 1;
        row.mMaxChars = 32;
        row.mStringTableBegin = begin;
        row.mStringTableEnd = end;
        row.mIsVisible = 1;
        return row;
    }

    static inline std::vector<std::string> sRuns;

    UIRecordingSounds mSounds;
    UResourceFile mTexts;
    UResourceFile* mSaved = nullptr;
    UITestInput mInput;
    UITestTables mTables;
    GEMemoryScreen mScreen;
    GETextureManager mTextures{mTables.mPath};
    GERecordingRasterizer mRasterizer;
    UIFactoryManager mManager;
};

template <typename T>
bool Is(const UIControl* control)
{
    return dynamic_cast<const T*>(control) != nullptr;
}

struct TypeCase
{
    uint32_t mType;
    uint64_t mKind;
    bool (*mClass)(const UIControl*);
};

TEST_F(UIControlsTableTest, EveryRowOfTheTestFormMakesItsControlInItsSlot)
{
    const TypeCase cases[] = {
        {0, kUIKindBitmap, &Is<UIBitmap>},
        {1, kUIKindButton, &Is<UIButton>},
        {2, kUIKindCheckBox, &Is<UICheckBox>},
        {3, kUIKindComboBox, &Is<UIComboBox>},
        {4, kUIKindComboBox, &Is<UIComboBox>},
        {5, kUIKindEditBox, &Is<UIEditBox>},
        {6, kUIKindEditBox, &Is<UIEditBox>},
        {7, kUIKindEditBox, &Is<UIEditBox>},
        {8, kUIKindEditBox, &Is<UIEditBox>},
        {9, kUIKindListBox, &Is<UILBString>},
        {10, kUIKindListBox, &Is<UILBString>},
        {11, kUIKindRadioButton, &Is<UIRadioButton>},
        {12, kUIKindRadioButton, &Is<UIRadioButton>},
        {13, kUIKindStatusBar, &Is<UIStatusBar>},
        {14, kUIKindScrollBar, &Is<UIScrollBar>},
        {15, kUIKindTextLabel, &Is<UITextLabel>},
        {16, kUIKindTextLabel, &Is<UITextLabel>},
        {17, kUIKindSlider, &Is<UISlider>},
        {18, kUIKindSlider, &Is<UISlider>},
        {19, kUIKindScrollBar, &Is<UIScrollBar>},
        {20, kUIKindTextLabel, &Is<UITextLabel>},
        {21, kUIKindTextLabel, &Is<UITextLabel>},
        {22, kUIKindListBox, &Is<UIFileListBox>},
        {24, kUIKindTextLabel, &Is<UITextLabel>},
        {25, kUIKindTextLabel, &Is<UITextLabel>},
        {26, kUIKindTextLabel, &Is<UITLScrolling>},
        {27, kUIKindButton, &Is<UIBlinkingButton>},
        {28, kUIKindButton, &Is<UIScalableButton>},
        {29, kUIKindBitmap, &Is<UIMovie>},
        {30, kUIKindGraph, &Is<UILineGraph>},
        {31, kUIKindButton, &Is<UIDualButton>},
        {32, kUIKindComboBox, &Is<UIFileComboBox>},
    };
    UIForm* const form = OpenTestForm();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->GetControlRows().size(), VHInterfaceRoot::kTestFormSlots);
    for (const TypeCase& c : cases) {
        const UIControl* const control = form->GetControlById(kTestFormFirstID + c.mType);
        ASSERT_NE(control, nullptr) << c.mType;
        EXPECT_EQ(control->GetType(), c.mKind) << c.mType;
        EXPECT_TRUE(c.mClass(control)) << c.mType;
        EXPECT_EQ(control->GetFormIndex(), c.mType) << c.mType;
        EXPECT_EQ(form->GetControl(c.mType), control) << c.mType;
        // The row's background: colour components / 255 and its opacity (a scroll bar's is its
        // track's; a combo box's is its text box's, at the text-box opacity).
        const bool combo = Is<UIComboBox>(control);
        const UIControl* face = control;
        if (Is<UIScrollBar>(control))
            face = static_cast<const UIScrollBar*>(control)->GetSlider();
        else if (combo)
            face = static_cast<const UIComboBox*>(control)->GetTextControl();
        EXPECT_FLOAT_EQ(face->GetBgColor(0).red, 32.0f / 255.0f) << c.mType;
        EXPECT_FLOAT_EQ(face->GetBgColor(3).blue, 96.0f / 255.0f) << c.mType;
        EXPECT_FLOAT_EQ(face->GetBgOpacity(2), combo ? 1.0f : 0.5f) << c.mType;
    }
    // Type 23 makes nothing; the game's row went to the hook, whose base answer is none.
    EXPECT_EQ(form->GetControl(23), nullptr);
    EXPECT_EQ(mManager.mUserTypes, (std::vector<uint64_t>{1000}));
    EXPECT_TRUE(mManager.mUserFontSet);
    EXPECT_EQ(form->GetControl(VHInterfaceRoot::kTestFormSlots - 1), nullptr);
    // The help label (type 24, the first of the two) is the form's, hidden.
    EXPECT_EQ(form->GetControl(24)->GetDisplayMode(), 0u);
}

TEST_F(UIControlsTableTest, TheRowsTextsFacesAndRangesReachTheirControls)
{
    UIForm* const form = OpenTestForm();
    ASSERT_NE(form, nullptr);
    const auto* const button = static_cast<const UIButton*>(form->GetControl(1));
    ASSERT_NE(button->GetText(), nullptr);
    EXPECT_EQ(Narrow(button->GetText()->mText), "text 30228");
    EXPECT_FLOAT_EQ(button->GetText()->mColor.green, 1.0f);
    // Both faces loaded and stretched over the control's rectangle from their 64 x 32 part.
    ASSERT_NE(button->GetNormalBitmap(), nullptr);
    ASSERT_NE(button->GetPressedBitmap(), nullptr);
    EXPECT_NE(button->GetNormalBitmap(), button->GetPressedBitmap());
    const GERectangle& r = button->GetRectangle();
    EXPECT_FLOAT_EQ(button->GetNormalBitmap()->GetWidth(), r.right - r.left + 1.0f);
    const auto* const list = static_cast<const UILBString*>(form->GetControl(9));
    ASSERT_EQ(list->GetLineCount(), 3u);
    EXPECT_EQ(Narrow(list->GetData(2)), "text 30230");
    uint64_t selected = 0;
    EXPECT_EQ(list->GetCurrentSelection(selected), keseOK);
    EXPECT_EQ(selected, 1u);
    const auto* const slider = static_cast<const UISlider*>(form->GetControl(17));
    EXPECT_EQ(slider->GetMaximum(), 10);
    EXPECT_EQ(slider->GetCurrentValue(), 5u);
    EXPECT_EQ(slider->GetPageSize(), 3);
    const auto* const bar = static_cast<const UIScrollBar*>(form->GetControl(19));
    EXPECT_TRUE(bar->GetVertical());
    EXPECT_EQ(bar->GetSlider()->GetCurrentValue(), 5u);
    EXPECT_TRUE(static_cast<const UICheckBox*>(form->GetControl(2))->GetChecked());
    const auto* const number = static_cast<const UITextLabel*>(form->GetControl(20));
    EXPECT_EQ(Narrow(number->GetText()), "30228");
    const auto* const label = static_cast<const UITextLabel*>(form->GetControl(16));
    EXPECT_EQ(Narrow(label->GetText()), "text 30228");
    EXPECT_FLOAT_EQ(label->GetTextColor().red, 1.0f);
}

// One row made in the test and what its control shows.
struct RowCase
{
    const char* mName;
    UIDbControl mRow;
    // "" when the row makes no control; else what the control shows (see Shows).
    std::string mShows;
};

std::string Shows(const UIControl* control)
{
    if (control == nullptr)
        return "";
    if (const auto* const box = dynamic_cast<const UIEditBox*>(control))
        return std::string(box->GetSingleLine() ? "line" : "lines") +
               (box->GetPassword() ? " masked" : "") + " [" + Narrow(box->GetText()) + "]";
    if (const auto* const slider = dynamic_cast<const UISlider*>(control))
        return "page " + std::to_string(slider->GetPageSize());
    if (const auto* const list = dynamic_cast<const UILBString*>(control)) {
        std::string lines = "lines";
        for (const UWideString& line : list->GetDataArray())
            lines += " [" + Narrow(line) + "]";
        return lines;
    }
    if (const auto* const box = dynamic_cast<const UICheckBox*>(control))
        return box->GetLabel() == nullptr ? "box"
                                          : "box [" + Narrow(box->GetLabel()->GetText()) + "]";
    if (const auto* const label = dynamic_cast<const UITextLabel*>(control))
        return "label [" + Narrow(label->GetText()) + "]";
    return "other";
}

TEST_F(UIControlsTableTest, RowFieldsBecomeTheControlsSettings)
{
    UIForm* const form = OpenTestForm();
    ASSERT_NE(form, nullptr);
    UIDbControl slider = Row(17);
    slider.mEndRange = 10;
    slider.mPageSize = 20;
    UIDbControl smallPage = slider;
    smallPage.mPageSize = 5;
    UIDbControl radio = Row(11);
    UIDbControl password = Row(8, 42);
    password.mStartChecked = 1;
    const RowCase cases[] = {
        {"single-line label of no text", Row(15), "label []"},
        {"number label of text id 0", Row(20), "label [0]"},
        {"number label of text id 42", Row(20, 42), "label [42]"},
        {"help label shows its number", Row(24, 42), "label [42]"},
        {"label of text 42", Row(15, 42), "label [text 42]"},
        {"list of texts 10 to 12", Row(9, 10, 12), "lines [text 10] [text 11] [text 12]"},
        {"list of a reversed range", Row(9, 10, 9), "lines"},
        {"list from text 0", Row(10, 0, 3), "lines"},
        {"page larger than the range", slider, "page 9"},
        {"page within the range", smallPage, "page 5"},
        {"check box without a text", Row(2), "box"},
        {"check box with a text", Row(2, 11), "box [text 11]"},
        {"radio button without a text", radio, "other"},
        {"numeric box starts with the number", Row(6, 42), "line [42]"},
        {"numeric multi-line box", Row(5, 7), "lines [7]"},
        {"text box starts with the text", Row(8, 42), "line [text 42]"},
        {"text box of text id 0 is empty", Row(8), "line []"},
        {"multi-line text box", Row(7, 42), "lines [text 42]"},
        {"password box", password, "line masked [text 42]"},
        {"type 23", Row(23), ""},
        {"type 33", Row(33), ""},
        {"type 500", Row(500), ""},
        {"type 999", Row(999), ""},
    };
    for (const RowCase& c : cases) {
        const UIControlsTable description(c.mRow);
        UIControl* const control = description.CreateControl(&mManager, form);
        EXPECT_EQ(Shows(control), c.mShows) << c.mName;
        EXPECT_EQ(description.GetFont(), nullptr) << c.mName;
        delete control;
    }
    EXPECT_TRUE(mManager.mUserTypes.size() == 1u);
}

TEST_F(UIControlsTableTest, ColoursAreScaledTo0To1AndNegativeHelpIdsAre0)
{
    UIDbControl row = Row(15);
    row.mTextForegroundRed = 255;
    row.mTextForegroundGreen = 0;
    row.mTextForegroundBlue = 128;
    row.mSelectedListBoxRed = 51;
    row.mStringTableID = -4;
    const UIControlsTable description(row);
    EXPECT_FLOAT_EQ(description.mTextColor.red, 1.0f);
    EXPECT_FLOAT_EQ(description.mTextColor.green, 0.0f);
    EXPECT_FLOAT_EQ(description.mTextColor.blue, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(description.mSelectedColor.red, 0.2f);
    EXPECT_EQ(description.mStringTableID, 0);
}

TEST_F(UIControlsTableTest, ComboBoxBoxesTakeTheScrollBarWidthOrTheFontAndTheRestIsTheList)
{
    UIForm* const form = OpenTestForm();
    ASSERT_NE(form, nullptr);
    const float w = static_cast<float>(UIScrollBar::GetWidth(form));
    struct ComboCase
    {
        uint32_t mType;
        float mHeight;
        bool mScaleToControl;
        float mBoxHeight;
        long mList;
    };
    const ComboCase cases[] = {
        {3, 100.0f, false, w, static_cast<long>(100.0f - w)},
        {3, 10.0f, false, w, 1},
        {4, 100.0f, false, w, static_cast<long>(100.0f - w)},
        {32, 100.0f, false, w, 101},
    };
    for (const ComboCase& c : cases) {
        UIDbControl row = Row(c.mType);
        row.mScaleToControl = c.mScaleToControl ? 1 : 0;
        const UIControlsTable description(row);
        const GERectangle rectangle =
            GERectangle::FromEdges(10.0f, 20.0f, 110.0f, 20.0f + c.mHeight);
        GERectangle box;
        long list = 0;
        description.CalculateComboBoxRectangle(form, rectangle, box, list);
        EXPECT_FLOAT_EQ(box.top, 20.0f) << c.mType;
        EXPECT_FLOAT_EQ(box.bottom - box.top, c.mBoxHeight) << c.mType;
        EXPECT_FLOAT_EQ(box.right, c.mType == 32 ? 111.0f : 110.0f) << c.mType;
        EXPECT_EQ(list, c.mList) << c.mType << " " << c.mHeight;
    }
}

TEST_F(UIControlsTableTest, FontsFollowTheControlsHeightOrTheFormsScale)
{
    UIForm* const form = OpenTestForm();
    ASSERT_NE(form, nullptr);
    UIFont* const body = UIFontTable::GetFont(1);
    ASSERT_NE(body, nullptr);
    GEFont* const bodyFont = UIFontTable::GetDrawFont(body);
    body->Dereference();
    const long height = bodyFont->mHeight;
    bodyFont->Dereference();
    ASSERT_GT(height, 0);
    const GERectangle rectangle = GERectangle::FromEdges(0.0f, 0.0f, 100.0f, 30.0f);
    struct FontCase
    {
        const char* mName;
        uint32_t mType;
        uint32_t mFontIndex;
        bool mScaleToControl;
        bool mScaleToHeight;
        // The size asked of the platform: the font table's 16, or the closest to a pixel height.
        unsigned long mSize;
    };
    const FontCase cases[] = {
        {"no font", 15, 0, true, false, 0},
        {"unscaled form", 15, 1, false, false, 16},
        // The label's 30 pixels less both borders.
        {"scaled to the control", 15, 1, true, false, 28 * 72 / 96 + 1},
        // A multi-line label scales by the form: the font's own height at this screen.
        {"multi-line scales by the form", 16, 1, true, false,
         static_cast<unsigned long>(height) * 72 / 96 + 1},
        {"asked to scale by the form", 15, 1, true, true,
         static_cast<unsigned long>(height) * 72 / 96 + 1},
    };
    for (const FontCase& c : cases) {
        UIDbControl row = Row(c.mType);
        row.mFontTableIndex = c.mFontIndex;
        row.mScaleToControl = c.mScaleToControl ? 1 : 0;
        const UIControlsTable description(row);
        description.SetupFont(&mManager, form, rectangle, c.mScaleToHeight);
        const GEFont* const font = description.GetFont();
        EXPECT_EQ(font != nullptr ? font->mSize : 0ul, c.mSize) << c.mName;
        description.ReleaseFont();
    }
}

TEST_F(UIControlsTableTest, AClickOnTheMenusButtonRunsTheEventBoundToItsRow)
{
    UIForm* const menu = mManager.GetFormByID(VHInterfaceRoot::kMenuForm);
    ASSERT_NE(menu, nullptr);
    mManager.Push(menu);
    // Row 2 is a button (type 1) in slot 2 with the "ok clicked" handler 5 on its click.
    UIControl* const ok = menu->GetControlById(102);
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(Is<UIButton>(ok));
    const GERectangle& r = ok->GetRectangle();
    const GE2DPoint inside((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
    mInput.Button(0, true);
    mInput.Refresh();
    mManager.UpdateUI(inside);
    mInput.Button(0, false);
    mInput.Refresh();
    mManager.UpdateUI(inside);
    EXPECT_EQ(sRuns, (std::vector<std::string>{"control event 5"}));
}

TEST_F(UIControlsTableTest, AWindowChangeLaysTheControlsOutAgainAndStretchesOnlyStretchedFaces)
{
    mManager.mMakeGameControls = true;
    UIForm* const form = OpenTestForm();
    ASSERT_NE(form, nullptr);
    auto* const button = static_cast<UIButton*>(form->GetControl(1));
    auto* const game =
        dynamic_cast<UIButton*>(form->GetControl(VHInterfaceRoot::kTestFormSlots - 1));
    ASSERT_NE(game, nullptr);
    const GERectangle before = button->GetRectangle();
    // The game's face is drawn at a scale of its own.
    GEBitmap* const own = game->GetNormalBitmap();
    ASSERT_NE(own, nullptr);
    own->mScaleX = 1.0f;
    own->mScaleY = 1.0f;
    const auto* const label = static_cast<const UITextLabel*>(form->GetControl(16));
    const GERectangle labelBefore = label->GetRectangle();
    mManager.SetScreenSize(1280, 960);
    mManager.RelayoutAllForms();
    const GERectangle after = button->GetRectangle();
    // The cell is a share of the screen: twice the screen, twice the cell.
    EXPECT_NEAR(after.left, before.left * 2.0f, 1.0f);
    EXPECT_NEAR(after.right - after.left, 2.0f * (before.right - before.left), 1.0f);
    EXPECT_NE(label->GetRectangle(), labelBefore);
    // The stretched face covers the new rectangle; the face at its own scale keeps it.
    EXPECT_FLOAT_EQ(button->GetNormalBitmap()->GetWidth(), after.right - after.left + 1.0f);
    EXPECT_FLOAT_EQ(button->GetPressedBitmap()->GetHeight(), after.bottom - after.top + 1.0f);
    EXPECT_FLOAT_EQ(own->mScaleX, 1.0f);
    EXPECT_FLOAT_EQ(own->mScaleY, 1.0f);
    // The form's scale doubled its fonts.
    ASSERT_NE(button->GetText(), nullptr);
    EXPECT_GT(button->GetText()->mFont->mSize, 16ul);
}

} // namespace

// The game screen's unit panel at 640 x 480: its command and production buttons are the game's
// controls (type 1000) in their grid cells along the bottom edge, hidden until the panel fills
// them, clear of the mini-map's cell and below the map view's lowest click point.
TEST_F(UIControlsTableTest, TheGameScreensPanelButtonsLieHiddenInTheirGridCells)
{
    using namespace VHInterfaceRoot;
    mManager.mMakeGameControls = true;
    UIForm* const form = mManager.GetFormByID(kGameScreenForm);
    ASSERT_NE(form, nullptr);
    mManager.Push(form);
    struct Case
    {
        uint32_t mSlot;
        // The cell's pixel edges: left, top, right, bottom.
        float mLeft, mTop, mRight, mBottom;
    };
    // The first, a middle and the last of each grid: a production cell is 640 x 0.7 / 24 wide
    // and 480 x 0.14 / 4 high, a command cell 640 x 0.15 / 3 by 480 x 0.14 / 3, less the gaps.
    const Case cases[] = {
        {kPanelFirstCommand, 1, 413, 31, 433},
        {kPanelFirstCommand + 4, 33, 435, 63, 456},
        {kPanelFirstCommand + 8, 65, 458, 95, 478},
        {kPanelFirstProduction, 104, 413, 120, 428},
        {kPanelFirstProduction + 5, 197, 413, 213, 428},
        {kPanelFirstProduction + 24, 104, 430, 120, 445},
        {kPanelFirstProduction + 95, 532, 463, 548, 478},
    };
    for (const Case& c : cases) {
        const UIControl* const button = form->GetControl(c.mSlot);
        ASSERT_NE(button, nullptr) << c.mSlot;
        const GERectangle r = button->GetRectangle();
        EXPECT_FLOAT_EQ(r.left, c.mLeft) << c.mSlot;
        EXPECT_FLOAT_EQ(r.top, c.mTop) << c.mSlot;
        EXPECT_FLOAT_EQ(r.right, c.mRight) << c.mSlot;
        EXPECT_FLOAT_EQ(r.bottom, c.mBottom) << c.mSlot;
    }
    // Every panel slot: a hidden game control below y 400 and left of the mini-map (x 560).
    unsigned long panel = 0;
    for (const UICDatabase& row : form->GetControlRows()) {
        const UIControlsTable* const table = UIControlsTable::GetRow(row.mRow);
        ASSERT_NE(table, nullptr);
        const auto slot = static_cast<uint32_t>(table->mFormIndex);
        const bool commands =
            slot >= kPanelFirstCommand && slot < kPanelFirstCommand + kPanelCommands;
        const bool production =
            slot >= kPanelFirstProduction && slot < kPanelFirstProduction + kPanelProductions;
        if (!commands && !production)
            continue;
        ++panel;
        EXPECT_EQ(table->mControlType, kPanelButtonType) << slot;
        EXPECT_FALSE(table->mIsVisible) << slot;
        const UIControl* const button = form->GetControl(slot);
        ASSERT_NE(button, nullptr) << slot;
        EXPECT_EQ(button->GetDisplayMode(), 0ul) << slot;
        EXPECT_GT(button->GetRectangle().top, 400.0f) << slot;
        EXPECT_LT(button->GetRectangle().right, 560.0f) << slot;
        EXPECT_GT(button->GetRectangle().right - button->GetRectangle().left, 15.0f) << slot;
    }
    EXPECT_EQ(panel, kPanelCommands + kPanelProductions);
    mManager.Pop();
}

// The generated screens' buttons, check boxes and radio buttons (those of every form but the
// toolkit's test forms, including those no program test opens): each names its purpose by a text
// of the built-in table, and only the buttons that accept a screen (its OK) read "OK".
TEST(UIControlsTableTexts, OnlyTheScreensOkButtonsReadOk)
{
    using namespace VHInterfaceRoot;
    // The OK buttons: the settings screen's, the civilization name dialog's, diplomacy's, the
    // custom campaigns', the civilization choice's and the server choice's.
    const std::pair<long, long> okButtons[] = {{5, 18}, {15, 1}, {27, 184},
                                               {34, 4}, {35, 1}, {38, 2}};
    const std::vector<Table> tables = InterfaceTables();
    const Table* controls = nullptr;
    for (const Table& table : tables)
        if (table.mName == "dbuicontrols")
            controls = &table;
    ASSERT_NE(controls, nullptr);
    const auto texts = [](long id) {
        for (unsigned long i = 0; i < gResourceStringCount; ++i)
            if (gResourceStrings[i].mID == id)
                return std::string(gResourceStrings[i].mText);
        return std::string();
    };
    unsigned long okRows = 0;
    unsigned long checked = 0;
    for (const Row& row : controls->mRows) {
        long form = -1, slot = -1, type = -1, text = -1;
        for (const Cell& cell : row) {
            if (cell.mColumn == "mFormID")
                form = std::stol(cell.mValue);
            else if (cell.mColumn == "mFormIndex")
                slot = std::stol(cell.mValue);
            else if (cell.mColumn == "mControlType")
                type = std::stol(cell.mValue);
            else if (cell.mColumn == "mStringTableBegin")
                text = std::stol(cell.mValue);
        }
        if (form == kMenuForm || form == kDialogForm || form == kControlTestForm ||
            form == kTestGameForm)
            continue;
        // Buttons (1), check boxes (2) and radio buttons (11).
        if (type != 1 && type != 2 && type != 11)
            continue;
        ++checked;
        bool ok = false;
        for (const auto& [okForm, okSlot] : okButtons)
            ok = ok || (okForm == form && okSlot == slot);
        const std::string where = "form " + std::to_string(form) + " slot " + std::to_string(slot);
        if (ok) {
            ++okRows;
            EXPECT_EQ(text, kTestFormText) << where << " is an OK button";
            continue;
        }
        EXPECT_NE(text, kTestFormText) << where << " reads OK";
        if (text > 0) {
            const std::string words = texts(text);
            EXPECT_FALSE(words.empty()) << where << " names text " << text << ", not in the table";
            EXPECT_NE(words, "OK") << where;
        }
    }
    EXPECT_EQ(okRows, std::size(okButtons));
    EXPECT_GT(checked, 100ul);
}
