/*
 * Reads rows of control descriptions and builds live controls from them. Create fills a static
 * array with one description per usable row, at the index the row had in the file, and the
 * overload taking a manager also gives each form the indices of its rows. CreateControl then works
 * out the rectangle, prepares the font, picks a maker by control type and applies the common
 * background settings, while RelayoutControl repeats the rectangle and font steps for a control
 * that already exists. The makers share the font member as working state: it is valid only between
 * SetupFont and ReleaseFont, so code that reads it has to run between those two calls.
 */
#include "UIControlsTable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "FSFileSpec.h"
#include "GEBitmap.h"
#include "GEFont.h"
#include "GEMovie.h"
#include "GERasterizer.h"
#include "GEText.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "UIAnchor.h"
#include "UIBackground.h"
#include "UIBitmap.h"
#include "UIBlinkingButton.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UIDbTables.h"
#include "UIDualButton.h"
#include "UIComboBox.h"
#include "UIEditBox.h"
#include "UIFileComboBox.h"
#include "UIFileListBox.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "UILBString.h"
#include "UILineGraph.h"
#include "UIManager.h"
#include "UIMovie.h"
#include "UIRadioButton.h"
#include "UIRowChecks.h"
#include "UIScalableButton.h"
#include "UIScrollBar.h"
#include "UISlider.h"
#include "UIStatusBar.h"
#include "UITLScrolling.h"
#include "UITextLabel.h"
#include "UResourceFile.h"

namespace {

// Maps byte channels to the 0 to 1 range: 255 becomes 1.0 and 51 becomes 0.2. Nothing is clamped,
// so a channel above 255 gives a value above one.
GEColor RowColor(const uint32_t red, const uint32_t green, const uint32_t blue)
{
    constexpr float kScale = 1.0f / 255.0f;
    return GEColor{static_cast<float>(red) * kScale, static_cast<float>(green) * kScale,
                   static_cast<float>(blue) * kScale};
}

GERectangle RowRectangle(const int32_t left, const int32_t top, const int32_t right,
                         const int32_t bottom)
{
    return GERectangle::FromEdges(static_cast<float>(left), static_cast<float>(top),
                                  static_cast<float>(right), static_cast<float>(bottom));
}

// A fixed text field of the row, which need not end in a zero byte.
UString RowText(const char* const field, const size_t size)
{
    // The search stops at the end of the field, so a full field of four bytes "ABCD" yields all
    // four characters. The std::string supplies the ending zero that the field may lack.
    return UString(std::string(field, std::find(field, field + size, '\0')).c_str());
}

// Control types whose scaled font follows the form's scale rather than the control's height.
bool ScalesFontToHeight(const uint64_t type)
{
    // True makes SetupFont scale the table font by screen height over designed height; false makes
    // it fit the font into the control's own height. Several of the types here, such as the list
    // boxes 9 and 10 and the multi-line labels 16, 21 and 25, hold more than one line, so their
    // height says nothing about the height of a letter.
    switch (type) {
    case 3:
    case 4:
    case 5:
    case 7:
    case 9:
    case 10:
    case 16:
    case 21:
    case 22:
    case 25:
    case 26:
    case 1011: return true;
    default: return false;
    }
}

// A quad keeps one colour per vertex, so an even fill needs the same colour at all four corners.
void SetCorners(GERhombus& quad, const GEColor& colour)
{
    for (unsigned long corner = 0; corner < 4; ++corner)
        quad.GetVertices()->SetColor(colour, corner);
}

// The size of the closest font asked for: at least one pixel.
unsigned long FontSize(const long pixels)
{
    // The test runs before the cast because a negative size would turn into a huge unsigned one.
    // SetupFont can reach this with a control 4 high and a border of 3, where 4 - 6 gives -2 and
    // the result here is 1.
    return pixels < 1 ? 1ul : static_cast<unsigned long>(pixels);
}

UWideString Decimal(const int64_t value)
{
    return UWideString(std::to_string(value).c_str());
}

} // namespace

// Copies the row into typed members, so the row need not outlive the call. Flags become true for
// any non-zero value and a negative string table id becomes 0; the other numbers are taken as they
// are, and their ranges are dealt with where they are used.
UIControlsTable::UIControlsTable(const UIDbControl& row)
    : UIEntity(kUIEntityControl), mNormalRect(RowRectangle(row.mNormalLeft, row.mNormalTop,
                                                           row.mNormalRight, row.mNormalBottom)),
      mPressedRect(
          RowRectangle(row.mPressedLeft, row.mPressedTop, row.mPressedRight, row.mPressedBottom)),
      mFocusedRect(
          RowRectangle(row.mFocusedLeft, row.mFocusedTop, row.mFocusedRight, row.mFocusedBottom)),
      mBackgroundColor(RowColor(row.mBackgroundRed, row.mBackgroundGreen, row.mBackgroundBlue)),
      mTextColor(
          RowColor(row.mTextForegroundRed, row.mTextForegroundGreen, row.mTextForegroundBlue)),
      mSelectedColor(
          RowColor(row.mSelectedListBoxRed, row.mSelectedListBoxGreen, row.mSelectedListBoxBlue)),
      mFocusedLineColor(RowColor(row.mFocusedLineRed, row.mFocusedLineGreen, row.mFocusedLineBlue)),
      mNormalFileName(RowText(row.mNormalFileName, sizeof row.mNormalFileName)),
      mPressedFileName(RowText(row.mPressedFileName, sizeof row.mPressedFileName)),
      mFocusedFileName(RowText(row.mFocusedFileName, sizeof row.mFocusedFileName)),
      mButtonDownSound(RowText(row.mButtonDownSound, sizeof row.mButtonDownSound)),
      mButtonUpSound(RowText(row.mButtonUpSound, sizeof row.mButtonUpSound)),
      mBackgroundOpacity(row.mBackgroundOpacity), mTextBoxOpacity(row.mTextBoxOpacity),
      mScrollBarBgOpacity(row.mScrollBarBgOpacity), mID(row.mID), mFormID(row.mFormID),
      mGroup(row.mGroup), mControlType(row.mControlType), mFormIndex(row.mFormIndex),
      mBorderThickness(row.mBorderThickness),
      mStringTableID(row.mStringTableID < 0 ? 0 : row.mStringTableID),
      mFontTableIndex(row.mFontTableIndex), mBlinkRate(row.mBlinkRate),
      mStringTableBegin(row.mStringTableBegin), mStringTableEnd(row.mStringTableEnd),
      mTextAlignment(row.mTextAlignment), mMaxChars(row.mMaxChars),
      mStartCurrentSelection(row.mStartCurrentSelection), mStartRange(row.mStartRange),
      mEndRange(row.mEndRange), mCurrentRange(row.mCurrentRange), mPageSize(row.mPageSize),
      mIsVisible(row.mIsVisible != 0), mStartChecked(row.mStartChecked != 0),
      mListBoxAlwaysDirty(row.mListBoxAlwaysDirty != 0), mSortListBox(row.mSortListBox != 0),
      mFocusedHasAlpha(row.mFocusedHasAlpha != 0), mPressedHasAlpha(row.mPressedHasAlpha != 0),
      mNormalHasAlpha(row.mNormalHasAlpha != 0), mAlwaysDirty(row.mAlwaysDirty != 0),
      mFitRectToText(row.mFitRectToText != 0), mScaleToControl(row.mScaleToControl != 0),
      mLoopMovie(row.mLoopMovie != 0)
{
    // The layout has to be filled from the row before the anchoring step, which works on that
    // layout for this form and control id.
    mLayout.SetFromRow(row);
    UIAnchor::AnchorControl(mLayout, static_cast<unsigned long>(mFormID),
                            static_cast<unsigned long>(mID));
}

UIControlsTable::~UIControlsTable()
{
    // Covers a description destroyed while it still holds a font reference.
    ReleaseFont();
}

ESResult UIControlsTable::Create(FSFileSpec& file, UString* const error)
{
    // The old descriptions are deleted before the file is read, so pointers obtained earlier from
    // GetRow are invalid after this call, even when the read fails.
    DeleteAll();
    std::vector<UIDbControl> rows;
    // A failure does not stop the method: whatever records are in the vector are still turned into
    // descriptions, and the read's result is returned at the end.
    const ESResult result = UIReadRecords(file, kUIControlsFile, rows, error);
    // The array gets a slot for every record, so an index here equals the record's position in the
    // file. Records with ids 10, -1 and 12 give a description, a null and a description; users of
    // the array must expect such nulls.
    sUIControlsArray.assign(rows.size(), nullptr);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].mID >= 0)
            sUIControlsArray[i] = new UIControlsTable(rows[i]);
    return result;
}

ESResult UIControlsTable::Create(FSFileSpec& file, UIManager* const manager, UString* const error)
{
    // Forms store indices into the array, so they drop them before the array is rebuilt; otherwise
    // an old index could name a different control.
    if (manager != nullptr)
        for (UIForm* const form : manager->GetAllForms())
            form->ClearControlRows();
    const ESResult result = Create(file, error);
    if (manager == nullptr)
        return result;
    // Goes in file order, so a form receives its row indices in ascending order.
    for (size_t i = 0; i < sUIControlsArray.size(); ++i) {
        const UIControlsTable* const row = sUIControlsArray[i];
        if (row == nullptr)
            continue;
        // A row whose form id matches no form stays in the array but is attached to nothing.
        if (UIForm* const form = manager->GetFormByID(static_cast<long>(row->mFormID)))
            form->AddControlRow(static_cast<unsigned long>(i));
    }
    return result;
}

// Null means either an index past the end or a record that was skipped for its negative id. The
// array keeps ownership of what is returned.
UIControlsTable* UIControlsTable::GetRow(const uint64_t row)
{
    return row < sUIControlsArray.size() ? sUIControlsArray[row] : nullptr;
}

void UIControlsTable::DeleteAll()
{
    for (UIControlsTable* const row : sUIControlsArray)
        delete row;
    // Clearing the array right after the deletes leaves no dangling pointers for GetRow to hand
    // out.
    sUIControlsArray.clear();
}

// Gives up the row's single font reference. The pointer is set to null, so calling this again does
// nothing; it is const because the font is only working state and not part of the description.
void UIControlsTable::ReleaseFont() const
{
    if (mFont != nullptr)
        mFont->Dereference();
    mFont = nullptr;
}

UWideString UIControlsTable::GetRowText() const
{
    UWideString text;
    // String ids start at 1. For a lower id, or with no resource file loaded, the text stays
    // empty.
    if (mStringTableBegin >= 1 && gResource != nullptr)
        gResource->GetString(static_cast<long>(mStringTableBegin), text);
    return text;
}

void UIControlsTable::SetupStringArray(std::vector<UWideString>& texts) const
{
    // The output is emptied first, so an unset or reversed range gives an empty list and not the
    // caller's former contents.
    texts.clear();
    if (mStringTableBegin < 1 || mStringTableBegin > mStringTableEnd)
        return;
    // A row's range is checked when the table is read; a description made otherwise still names
    // no more texts than a row may.
    const int64_t last = std::min(mStringTableEnd, mStringTableBegin + UIRowLimits::kTexts - 1);
    // Both ends are included: ids 100 to 102 give three texts. The cap above subtracts one for the
    // same reason.
    for (int64_t id = mStringTableBegin; id <= last; ++id) {
        UWideString text;
        if (gResource != nullptr)
            gResource->GetString(static_cast<long>(id), text);
        // An entry is added even when there is no resource file to read it from, which keeps a
        // text's position equal to its id minus the first id.
        texts.push_back(text);
    }
}

void UIControlsTable::SetupGEText(GEText* const text) const
{
    // Only the colour is carried over; the other settings of the text object stay as the caller
    // left them.
    if (text != nullptr)
        text->mColor = mTextColor;
}

// Produces two rectangles: the one the control gets, and the one SetupFont measures when it fits a
// font to the control's height.
void UIControlsTable::CalculateControlRectangle(UIManager* const manager, const UIForm* const form,
                                                GERectangle& rectangle,
                                                GERectangle& fontRectangle) const
{
    unsigned long width = 0, height = 0;
    if (manager != nullptr)
        manager->GetScreenSize(width, height);
    // With exclusive coordinates the right and bottom edges lie one past the last pixel; otherwise
    // they name the last pixel itself. An 800 by 600 screen is therefore 0 to 800 by 0 to 600 in
    // the first case and 0 to 799 by 0 to 599 in the second.
    const bool exclusive = form != nullptr && form->GetUseExclusiveCoords();
    const float e = exclusive ? 0.0f : 1.0f;
    const GERectangle screen = GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(width) - e,
                                                      static_cast<float>(height) - e);
    UIAnchor::CalculateRectangle(mLayout, form, screen, rectangle, exclusive);
    // Only this copy grows by one unit on the right and bottom for an exclusive form; the
    // control's own rectangle must stay as it was calculated.
    fontRectangle = rectangle;
    if (exclusive) {
        fontRectangle.right += 1.0f;
        fontRectangle.bottom += 1.0f;
    }
}

// Leaves the font member either null or holding exactly one reference, which ReleaseFont gives
// back. Callers must run it before anything that reads the font, including the combo box
// arithmetic.
void UIControlsTable::SetupFont(UIManager* const manager, const UIForm* const form,
                                const GERectangle& rectangle, const bool scaleToHeight) const
{
    // Drops a font left from an earlier call, whose reference would otherwise be lost when the
    // member is overwritten.
    ReleaseFont();
    // Index 0 stands for a control without a font; the member stays null and the makers have to
    // cope with that.
    if (mFontTableIndex == 0)
        return;
    const unsigned long entry = static_cast<unsigned long>(mFontTableIndex);
    // Two references are in play here: one to the table entry, given back as soon as the drawable
    // font has been fetched, and one to that drawable font, which lasts until the end of the size
    // choice because its height is read there.
    UIFont* const tableFont = UIFontTable::GetFont(entry);
    GEFont* const unscaled = UIFontTable::GetDrawFont(tableFont);
    if (tableFont != nullptr)
        tableFont->Dereference();
    if (unscaled == nullptr)
        return;
    long pixels = 0;
    bool closest = false;
    // Scaling to the control asks for a closest font even if the computed size equals the table
    // font's own.
    if (mScaleToControl) {
        closest = true;
        if (scaleToHeight || ScalesFontToHeight(mControlType)) {
            unsigned long width = 0, height = 0;
            if (manager != nullptr)
                manager->GetScreenSize(width, height);
            // A form without a designed height is taken as designed for the screen itself.
            const unsigned long designed = form != nullptr && form->GetDesignedHeight() != 0
                                               ? form->GetDesignedHeight()
                                               : height;
            // A font 20 high on a form designed for a height of 600, shown on a screen 1200 high
            // with a share of 1, becomes 20 * 1200 * 1 / 600 = 40. A height of 0 would divide by
            // zero, so the unscaled size is kept then.
            pixels = designed == 0 ? unscaled->mHeight
                                   : UIFloor32(static_cast<double>(unscaled->mHeight) *
                                               static_cast<double>(height) *
                                               static_cast<double>(UIAnchor::GetShare(form)) /
                                               static_cast<double>(designed));
        } else {
            // The font fills the height inside both borders: a rectangle from 10 to 40 with a
            // border of 3 gives 30 - 6 = 24. The result can be negative for a thick border, which
            // FontSize catches.
            pixels = UIFloor32(static_cast<double>(rectangle.bottom - rectangle.top) -
                               2.0 * static_cast<double>(mBorderThickness));
        }
    } else {
        const float scale = UIAnchor::GetScale(form);
        // At a scale of exactly 1 the table font is used as it is, with no search for a closest
        // size.
        if (scale != 1.0f) {
            closest = true;
            pixels = UIFloor32(static_cast<double>(unscaled->mHeight) * static_cast<double>(scale));
        }
    }
    if (closest) {
        // If no closest font is found the member ends up null; the table font is released all the
        // same and does not step in.
        UIFont* const scaledFont = UIFontTable::CreateClosestFont(entry, FontSize(pixels));
        mFont = UIFontTable::GetDrawFont(scaledFont);
        if (scaledFont != nullptr)
            scaledFont->Dereference();
        unscaled->Dereference();
    } else {
        // The reference obtained above passes to the member, so it is not released here.
        mFont = unscaled;
    }
    // A form drawing its text with its controls needs the glyph cache before its first frame.
    GERasterizer* const rasterizer = manager != nullptr ? manager->GetRasterizer() : nullptr;
    // Fonts that already have a glyph bitmap are skipped, so controls sharing a font do not have
    // it built again. A non-null rasterizer also proves that the manager is not null.
    if (form != nullptr && !form->GetDrawTextSeparately() && mFont != nullptr &&
        mFont->mFontBitmap == nullptr && rasterizer != nullptr)
        rasterizer->CreateFontBitmap(mFont, manager->GetScreen());
}

// Returns a new bitmap whose reference belongs to the caller, or null when there is no manager, no
// file name, no texture manager or no texture. Callers treat null as a missing face, not as an
// error.
GEBitmap* UIControlsTable::CreateBitmap(UIManager* const manager, const GERectangle& rectangle,
                                        const UString& fileName, const bool hasAlpha,
                                        const GERectangle& sourceRectangle) const
{
    if (manager == nullptr || fileName.IsEmpty())
        return nullptr;
    // The manager's own texture manager comes first, with the global one as the fallback.
    GETextureManager* const textures =
        manager->GetTextureManager() != nullptr ? manager->GetTextureManager() : gTextureManager;
    if (textures == nullptr)
        return nullptr;
    // This is a local copy, so the bit depth and alpha set for this one face do not alter the
    // manager's description.
    GETextureDescription description = manager->GetTextureDescription();
    description.mBitDepth = manager->GetTextureOption();
    description.mAlpha = hasAlpha ? 1 : 0;
    GETexture* const texture = textures->LoadTexture(fileName, description);
    if (texture == nullptr)
        return nullptr;
    UISetBackgroundStageModes(texture);
    GEBitmap* const bitmap = new GEBitmap();
    bitmap->SetTexture(texture, manager->GetScreen());
    // The reference from loading is given up once the bitmap has been handed the texture.
    texture->Dereference();
    bitmap->ComputeStretchedCoordsAndScale(rectangle, rectangle, sourceRectangle,
                                           manager->GetScreen());
    return bitmap;
}

// Splits a row's rectangle into the closed box and the height of its list. SetupFont must have run
// before, because the box height may depend on the font.
void UIControlsTable::CalculateComboBoxRectangle(const UIForm* const form,
                                                 const GERectangle& rectangle,
                                                 GERectangle& boxRectangle, long& listHeight) const
{
    const float scrollBar = static_cast<float>(UIScrollBar::GetWidth(form));
    boxRectangle = rectangle;
    // Type 32 is built from a corner and a width, so the right edge moves one past the last pixel:
    // 10 to 109 becomes 10 to 110, a width of 100. Its list height is the full height of the row,
    // with the box not subtracted.
    if (mControlType == 32) {
        boxRectangle.right = rectangle.right + 1.0f;
        boxRectangle.bottom = rectangle.top + scrollBar;
        listHeight = UIFloor32(static_cast<double>(rectangle.bottom - rectangle.top)) + 1;
        return;
    }
    boxRectangle.right = rectangle.right;
    // When scaling to the control, the box is as high as the font plus both borders: a font of 16
    // with a border of 2 gives 20. Without scaling, or without a font, the scroll bar's width
    // serves as the height.
    boxRectangle.bottom = mScaleToControl && mFont != nullptr
                              ? rectangle.top + 2.0f * static_cast<float>(mBorderThickness) +
                                    static_cast<float>(mFont->mHeight)
                              : rectangle.top + scrollBar;
    const float rowHeight = rectangle.bottom - rectangle.top;
    const float boxHeight = boxRectangle.bottom - boxRectangle.top;
    // The list gets what the box leaves over: a row 120 high with a box of 20 leaves 100. A row no
    // higher than its box still gets a list height of 1.
    listHeight = rowHeight > boxHeight ? UIFloor32(static_cast<double>(rowHeight - boxHeight)) : 1;
}

UIControl* UIControlsTable::CreateControl(UIManager* const manager, UIForm* const form) const
{
    GERectangle rectangle, fontRectangle;
    CalculateControlRectangle(manager, form, rectangle, fontRectangle);
    // Comes before MakeControl because the makers pass the font member straight to the controls
    // they construct.
    SetupFont(manager, form, fontRectangle, false);
    UIControl* const control = MakeControl(manager, form, rectangle);
    // These settings apply to whatever type was made, including user-defined ones, and come last,
    // so they replace any background a maker gave the control itself.
    if (control != nullptr) {
        control->SetBgColor(mBackgroundColor);
        control->SetBgOpacity(mBackgroundOpacity);
        control->SetAlwaysDirty(mAlwaysDirty);
    }
    // The font is needed only while the control is being built; the row does not hold on to it
    // between calls.
    ReleaseFont();
    return control;
}

UIControl* UIControlsTable::MakeControl(UIManager* const manager, UIForm* const form,
                                        const GERectangle& rectangle) const
{
    // Types from this limit upwards are left to the manager, which gets the whole description and
    // the form. The rectangle computed by the caller is not passed on.
    if (mControlType >= kUIUserDefinedControlType)
        return manager != nullptr ? manager->CreateUserDefinedControl(*this, form) : nullptr;
    // Related types share a maker, which reads the type again to pick the variant. A number
    // without a case gives null, and CreateControl passes that null on.
    switch (mControlType) {
    case 0: return CreateBitmapControl(manager, form, rectangle);
    case 1:
    case 27:
    case 28:
    case 31: return CreateButton(manager, form, rectangle);
    case 2: return CreateCheckBox(form, rectangle);
    case 3:
    case 4: return CreateComboBox(form, rectangle);
    case 5:
    case 6:
    case 7:
    case 8: return CreateEditBox(form, rectangle);
    case 9:
    case 10: return CreateListBox(form, rectangle);
    case 11:
    case 12: return CreateRadioButton(manager, form, rectangle);
    case 13: return CreateStatusBar(form, rectangle);
    case 14:
    case 19: return CreateScrollBar(form, rectangle);
    case 15:
    case 16:
    case 20:
    case 21:
    case 24:
    case 25: return CreateTextLabel(form, rectangle);
    case 17:
    case 18: return CreateSlider(form, rectangle);
    case 26: return CreateScrollingTextLabel(form, rectangle);
    case 29: return CreateMovie(manager, form, rectangle);
    case 30: return CreateGraph(form, rectangle);
    case 22: return CreateFileListBox(form, rectangle);
    case 32: return CreateComboBox(form, rectangle);
    default: return nullptr;
    }
}

UIControl* UIControlsTable::CreateBitmapControl(UIManager* const manager, UIForm* const form,
                                                const GERectangle& rectangle) const
{
    GEBitmap* const face =
        CreateBitmap(manager, rectangle, mNormalFileName, mNormalHasAlpha, mNormalRect);
    // The control is made even when the face is null, so a missing file name or texture still
    // leaves a control in its form slot.
    UIBitmap* const control = new UIBitmap(static_cast<unsigned long>(mID), face, rectangle, form,
                                           static_cast<unsigned long>(mFormIndex));
    if (face != nullptr)
        face->Dereference();
    return control;
}

UIControl* UIControlsTable::CreateButton(UIManager* const manager, UIForm* const form,
                                         const GERectangle& rectangle) const
{
    // The three faces are loaded separately and each may be null. They are all stretched over the
    // same rectangle, though each takes its own part of its texture.
    GEBitmap* const normal =
        CreateBitmap(manager, rectangle, mNormalFileName, mNormalHasAlpha, mNormalRect);
    GEBitmap* const pressed =
        CreateBitmap(manager, rectangle, mPressedFileName, mPressedHasAlpha, mPressedRect);
    GEBitmap* const focused =
        CreateBitmap(manager, rectangle, mFocusedFileName, mFocusedHasAlpha, mFocusedRect);
    const unsigned long id = static_cast<unsigned long>(mID);
    const unsigned long slot = static_cast<unsigned long>(mFormIndex);
    const unsigned long border = static_cast<unsigned long>(mBorderThickness);
    UIButton* button = nullptr;
    // Only the class differs between the types, and the common setup below works through the base
    // pointer. Type 28 also receives the three source rectangles and takes no border thickness.
    switch (mControlType) {
    case 27:
        button = new UIBlinkingButton(id, normal, focused, pressed, rectangle, form, slot, border,
                                      static_cast<unsigned long>(mBlinkRate));
        break;
    case 28:
        button = new UIScalableButton(id, normal, focused, pressed, mNormalRect, mFocusedRect,
                                      mPressedRect, rectangle, rectangle, form, slot);
        break;
    case 31:
        button = new UIDualButton(id, normal, focused, pressed, rectangle, form, slot, border);
        break;
    default:
        button = new UIButton(id, normal, focused, pressed, rectangle, form, slot, border);
        break;
    }
    // Releases this method's own references, which is only right after the button has been
    // constructed with the faces.
    for (GEBitmap* const face : {normal, pressed, focused})
        if (face != nullptr)
            face->Dereference();
    // Without a font the button gets neither text nor text colours. The row has no separate colour
    // for focused text, so the focused line colour is used.
    if (mFont != nullptr) {
        button->SetText(GetRowText(), mFont);
        button->SetFocusTextColor(mFocusedLineColor);
        button->SetTextColor(mTextColor);
    }
    // An empty name skips the call, which leaves the sound as the button was constructed.
    if (!mButtonDownSound.IsEmpty())
        button->SetButtonDownSound(mButtonDownSound);
    if (!mButtonUpSound.IsEmpty())
        button->SetButtonUpSound(mButtonUpSound);
    return button;
}

UIControl* UIControlsTable::CreateCheckBox(UIForm* const form, const GERectangle& rectangle) const
{
    const UWideString text = GetRowText();
    UICheckBox* const box =
        new UICheckBox(static_cast<unsigned long>(mID), text, mFont, rectangle, form,
                       static_cast<unsigned long>(mFormIndex),
                       static_cast<unsigned long>(mBorderThickness), mScaleToControl);
    // The label is coloured only when there is text and the box really has a label; both are
    // tested because the pointer may be null.
    if (!text.IsEmpty() && box->GetLabel() != nullptr)
        box->GetLabel()->SetTextColor(mTextColor);
    if (mStartChecked)
        box->SetChecked(true);
    if (!mButtonDownSound.IsEmpty())
        box->SetButtonDownSound(mButtonDownSound);
    if (!mButtonUpSound.IsEmpty())
        box->SetButtonUpSound(mButtonUpSound);
    return box;
}

UIControl* UIControlsTable::CreateRadioButton(UIManager* const manager, UIForm* const form,
                                              const GERectangle& rectangle) const
{
    const UWideString text = GetRowText();
    UIRadioButton* const radio = new UIRadioButton(
        static_cast<unsigned long>(mID), text, mFont, rectangle, form,
        static_cast<unsigned long>(mFormIndex), static_cast<unsigned long>(mBorderThickness),
        mControlType == 12, mStartChecked, mScaleToControl);
    // Same rule as for the check box: no text or no label means there is nothing to colour.
    if (!text.IsEmpty() && radio->GetLabel() != nullptr)
        radio->GetLabel()->SetTextColor(mTextColor);
    if (!mButtonDownSound.IsEmpty())
        radio->SetButtonDownSound(mButtonDownSound);
    if (!mButtonUpSound.IsEmpty())
        radio->SetButtonUpSound(mButtonUpSound);
    // The normal file supplies only the face for the state that is neither pressed nor checked.
    if (GEBitmap* const up =
            CreateBitmap(manager, rectangle, mNormalFileName, mNormalHasAlpha, mNormalRect)) {
        radio->SetUpUncheckedBitmap(up);
        up->Dereference();
    }
    // One bitmap from the pressed file serves the other three states, so a checked button looks
    // the same as one held down. The focused file is not read for radio buttons.
    if (GEBitmap* const down =
            CreateBitmap(manager, rectangle, mPressedFileName, mPressedHasAlpha, mPressedRect)) {
        radio->SetDownUncheckedBitmap(down);
        radio->SetDownCheckedBitmap(down);
        radio->SetUpCheckedBitmap(down);
        down->Dereference();
    }
    return radio;
}

UIControl* UIControlsTable::CreateComboBox(UIForm* const form, const GERectangle& rectangle) const
{
    std::vector<UWideString> texts;
    SetupStringArray(texts);
    GERectangle box;
    long listHeight = 0;
    // Reads the font member, so it depends on the SetupFont call made earlier by CreateControl.
    CalculateComboBoxRectangle(form, rectangle, box, listHeight);
    const unsigned long id = static_cast<unsigned long>(mID);
    const unsigned long slot = static_cast<unsigned long>(mFormIndex);
    const unsigned long maxChars = static_cast<unsigned long>(mMaxChars);
    const unsigned long border = static_cast<unsigned long>(mBorderThickness);
    // The height is raised to at least 1 while still signed, since the cast would turn a negative
    // value into a huge one.
    const unsigned long list = static_cast<unsigned long>(std::max(listHeight, 1l));
    // Type 32 takes the top left corner and a width, which is why its box was computed with the
    // extra unit on the right. Of the others, type 3 gets style 0 and type 4 the label style.
    UIComboBox* const combo =
        mControlType == 32
            ? new UIFileComboBox(id, kUIComboLabelStyle, texts, mFont, GE2DPoint(box.left, box.top),
                                 box.right - box.left, list, form, slot, maxChars, border)
            : new UIComboBox(id, mControlType == 3 ? 0 : kUIComboLabelStyle, texts, mFont, box,
                             list, form, slot, maxChars, border);
    combo->SetTextColor(mTextColor);
    combo->GetListBox()->SetFocusedRectColor(mFocusedLineColor);
    SetCorners(combo->GetListBox()->GetSelectedBackground(), mSelectedColor);
    combo->SetFocusColor(mSelectedColor);
    // A start selection of 0 or less makes no call, so the combo box keeps the selection it was
    // constructed with.
    if (mStartCurrentSelection > 0)
        combo->SetCurrentSelection(mStartCurrentSelection);
    // The text part has a background of its own with its own opacity; the settings CreateControl
    // applies later go to the combo box as a whole.
    UIControl* const text = combo->GetTextControl();
    text->SetBgOpacity(mTextBoxOpacity);
    text->SetBgColor(mBackgroundColor);
    combo->SetListBoxAlwaysDirty(mListBoxAlwaysDirty);
    return combo;
}

UIControl* UIControlsTable::CreateFileListBox(UIForm* const form,
                                              const GERectangle& rectangle) const
{
    UIFileListBox* const list = new UIFileListBox(
        static_cast<unsigned long>(mID), mFont, false, rectangle, form,
        static_cast<unsigned long>(mFormIndex), static_cast<unsigned long>(mBorderThickness));
    list->SetTextColor(mTextColor);
    list->SetFocusedRectColor(mFocusedLineColor);
    SetCorners(list->GetSelectedBackground(), mSelectedColor);
    list->SetScrollBarBgOpacity(mScrollBarBgOpacity);
    std::vector<UWideString> texts;
    SetupStringArray(texts);
    // The row's string range holds file extensions here, not list entries as it does for an
    // ordinary list box.
    for (const UWideString& text : texts)
        list->AddExtension(UString(text.GetText()));
    if (mStartCurrentSelection > 0)
        list->ChangeSelectionIndex(static_cast<uint64_t>(mStartCurrentSelection), false, false);
    return list;
}

UIControl* UIControlsTable::CreateEditBox(UIForm* const form, const GERectangle& rectangle) const
{
    // The two flags span the four types: 5 is digits on several lines, 6 digits on one line, 7
    // text on several lines and 8 text on one line.
    const bool digitsOnly = mControlType == 5 || mControlType == 6;
    const bool multiLine = mControlType == 5 || mControlType == 7;
    UIEditBox* const box =
        new UIEditBox(static_cast<unsigned long>(mID), mFont, static_cast<unsigned long>(mMaxChars),
                      digitsOnly, rectangle, form, static_cast<unsigned long>(mFormIndex),
                      static_cast<unsigned long>(mBorderThickness), multiLine, mStartChecked);
    box->SetTextColor(mTextColor);
    // For the digit types the first string id is the number to show, not an id: 250 puts "250" in
    // the box. That is why 0 and negative values are accepted here, while the text types need an
    // id of at least 1.
    if (digitsOnly)
        box->SetText(Decimal(mStringTableBegin));
    else if (mStringTableBegin >= 1)
        box->SetText(GetRowText());
    box->SetSelectionColor(mSelectedColor);
    return box;
}

UIControl* UIControlsTable::CreateListBox(UIForm* const form, const GERectangle& rectangle) const
{
    std::vector<UWideString> texts;
    SetupStringArray(texts);
    UILBString* const list = new UILBString(
        static_cast<unsigned long>(mID), texts, mFont, mControlType == 10, rectangle, form,
        static_cast<unsigned long>(mFormIndex), static_cast<unsigned long>(mBorderThickness));
    list->SetTextColor(mTextColor);
    list->SetFocusedRectColor(mFocusedLineColor);
    // The bar behind the selected entry is a quad in the list box, so its colour is set corner by
    // corner and not through a setter.
    SetCorners(list->GetSelectedBackground(), mSelectedColor);
    list->SetScrollBarBgOpacity(mScrollBarBgOpacity);
    if (mStartCurrentSelection > 0)
        list->ChangeSelectionIndex(static_cast<uint64_t>(mStartCurrentSelection), false, false);
    return list;
}

UIControl* UIControlsTable::CreateStatusBar(UIForm* const form, const GERectangle& rectangle) const
{
    UIStatusBar* const bar = new UIStatusBar(static_cast<unsigned long>(mID), rectangle, form,
                                             static_cast<unsigned long>(mFormIndex),
                                             static_cast<unsigned long>(mBorderThickness));
    // The range is set before the current value so that the value is applied to the row's range
    // and not to the one the bar started with.
    bar->SetRange(static_cast<unsigned long>(mStartRange), static_cast<unsigned long>(mEndRange));
    bar->SetCurrentRangeValue(static_cast<long>(mCurrentRange));
    // The row has no fields of its own for the fill, so the text colour and the text box opacity
    // are used for it.
    bar->SetFillColor(mTextColor);
    bar->SetFillOpacity(mTextBoxOpacity);
    // A bar without a string id gets no text, and its text colours are left alone.
    if (mStringTableBegin > 0) {
        bar->SetText(GetRowText(), mFont);
        bar->mColor = mFocusedLineColor;
        bar->SetTextColor(mTextColor);
    }
    return bar;
}

UIControl* UIControlsTable::CreateScrollBar(UIForm* const form, const GERectangle& rectangle) const
{
    const bool vertical = mControlType == 19;
    // The edges name the first and last pixel, so the length needs one more: from 10 to 109 it is
    // 100. Only the corner and the length are passed on; the row's extent across the bar is not
    // used.
    const float length = vertical ? rectangle.bottom - rectangle.top + 1.0f
                                  : rectangle.right - rectangle.left + 1.0f;
    UIScrollBar* const bar =
        new UIScrollBar(static_cast<unsigned long>(mID), GE2DPoint(rectangle.left, rectangle.top),
                        length, vertical ? 1ul : 0ul, form, static_cast<unsigned long>(mFormIndex),
                        static_cast<unsigned long>(mBorderThickness));
    // Range and value belong to the slider inside the scroll bar, and the range goes first.
    bar->GetSlider()->SetRange(static_cast<unsigned long>(mStartRange),
                               static_cast<unsigned long>(mEndRange));
    bar->GetSlider()->SetCurrentRangeValue(static_cast<long>(mCurrentRange));
    return bar;
}

UIControl* UIControlsTable::CreateSlider(UIForm* const form, const GERectangle& rectangle) const
{
    UISlider* const slider = new UISlider(
        static_cast<unsigned long>(mID), rectangle, mControlType == 18 ? 1ul : 0ul, form,
        static_cast<unsigned long>(mFormIndex), static_cast<unsigned long>(mBorderThickness));
    slider->SetRange(static_cast<unsigned long>(mStartRange),
                     static_cast<unsigned long>(mEndRange));
    slider->SetCurrentRangeValue(static_cast<long>(mCurrentRange));
    const int64_t span = mEndRange - mStartRange;
    // A page that reaches the span is cut to one below it: over the range 0 to 100, a page of 150
    // becomes 99 while a page of 10 stays 10.
    slider->SetPageSize(mPageSize < span ? mPageSize : span - 1);
    return slider;
}

UIControl* UIControlsTable::CreateTextLabel(UIForm* const form, const GERectangle& rectangle) const
{
    // Types 20, 21, 24 and 25 show a number taken from the first string id field. Types 20 and 21
    // start empty, while 24 and 25 are first constructed with the text stored under that same id.
    // Types 16, 21 and 25 are the ones that get the multi-line flag.
    const bool number =
        mControlType == 20 || mControlType == 21 || mControlType == 24 || mControlType == 25;
    const bool emptyText = mControlType == 20 || mControlType == 21;
    const bool multiLine = mControlType == 16 || mControlType == 21 || mControlType == 25;
    UITextLabel* const label = new UITextLabel(
        emptyText ? UWideString() : GetRowText(), mFont, static_cast<unsigned long>(mID), rectangle,
        form, multiLine ? 1ul : 0ul, static_cast<unsigned long>(mFormIndex),
        static_cast<unsigned long>(mBorderThickness));
    label->SetTextColor(mTextColor);
    if (number)
        label->SetText(Decimal(mStringTableBegin), true);
    label->SetTextAlignment(static_cast<uint64_t>(mTextAlignment));
    // The label's present scroll bar colour is passed back in, so only the opacity changes.
    label->SetScrollBarBackground(label->GetScrollBarBgColor(), mScrollBarBgOpacity);
    label->SetFitRectToText(mFitRectToText);
    return label;
}

UIControl* UIControlsTable::CreateScrollingTextLabel(UIForm* const form,
                                                     const GERectangle& rectangle) const
{
    UITLScrolling* const label = new UITLScrolling(
        GetRowText(), mFont, static_cast<unsigned long>(mID), rectangle, form,
        static_cast<unsigned long>(mFormIndex), static_cast<unsigned long>(mBorderThickness));
    label->SetTextColor(mTextColor);
    return label;
}

UIControl* UIControlsTable::CreateMovie(UIManager* const manager, UIForm* const form,
                                        const GERectangle& rectangle) const
{
    GERasterizer* const rasterizer = manager != nullptr ? manager->GetRasterizer() : nullptr;
    GEMovie* movie = nullptr;
    // The movie stays null without a rasterizer or a file name, and the control is created all the
    // same. Reaching the manager inside this block is valid because the rasterizer came from it.
    if (rasterizer != nullptr && !mNormalFileName.IsEmpty()) {
        FSFileSpec file;
        file.SetFile(mNormalFileName);
        movie = rasterizer->CreateMovie(file, manager->GetScreen(), rectangle, mLoopMovie);
    }
    UIMovie* const control = new UIMovie(static_cast<unsigned long>(mID), movie, rectangle, form,
                                         static_cast<unsigned long>(mFormIndex));
    // Gives back the reference from CreateMovie after the control has been handed the movie.
    if (movie != nullptr)
        movie->Dereference();
    return control;
}

UIControl* UIControlsTable::CreateGraph(UIForm* const form, const GERectangle& rectangle) const
{
    UILineGraph* const graph = new UILineGraph(static_cast<unsigned long>(mID), rectangle, form,
                                               static_cast<unsigned long>(mFormIndex),
                                               static_cast<unsigned long>(mBorderThickness));
    // The font may be null here, when the row names none or none could be loaded.
    graph->SetFont(mFont);
    graph->SetFontColor(mTextColor);
    return graph;
}

// Moves an existing control to where the row would place it now, for instance after the screen
// size has changed. Colours, texts, values and selections are not touched.
void UIControlsTable::RelayoutControl(UIControl* const control, UIManager* const manager,
                                      UIForm* const form) const
{
    if (control == nullptr)
        return;
    GERectangle rectangle, fontRectangle;
    CalculateControlRectangle(manager, form, rectangle, fontRectangle);
    SetupFont(manager, form, fontRectangle, false);
    // This must be a copy: GetRectangle returns a reference to the live member, which the move
    // below overwrites, and StretchBitmaps needs the former size.
    const GERectangle old = control->GetRectangle();
    UIComboBox* const combo = dynamic_cast<UIComboBox*>(control);
    // The cast alone is not enough, since a user-defined control may also derive from the combo
    // box; such a control takes the plain rectangle, as only these three types had theirs split
    // into box and list.
    if (combo != nullptr && (mControlType == 3 || mControlType == 4 || mControlType == 32)) {
        GERectangle box;
        long listHeight = 0;
        CalculateComboBoxRectangle(form, rectangle, box, listHeight);
        combo->Arrange(box, static_cast<unsigned long>(std::max(listHeight, 1l)));
    } else {
        control->SetRectangle(rectangle);
    }
    // Has to follow the move, because it reads the new rectangle from the control itself.
    StretchBitmaps(manager, control, old);
    // Runs before ReleaseFont, while the row's reference still keeps the font alive. A row without
    // a font passes null.
    control->ChangeFont(mFont);
    ReleaseFont();
}

void UIControlsTable::StretchBitmaps(UIManager* const manager, UIControl* const control,
                                     const GERectangle& oldRectangle) const
{
    const GERectangle& now = control->GetRectangle();
    // A control that only moved keeps its faces as they are; just a change of width or height
    // calls for stretching.
    if (now.right - now.left == oldRectangle.right - oldRectangle.left &&
        now.bottom - now.top == oldRectangle.bottom - oldRectangle.top)
        return;
    const uint64_t type = mControlType;
    // Type 28 is left out although it is built as a button. User-defined controls count only if
    // they really are buttons, which has to be tested at run time because their class is not known
    // from the type number.
    const bool button =
        type == 1 || type == 27 || type == 31 ||
        (type >= kUIUserDefinedControlType && dynamic_cast<UIButton*>(control) != nullptr);
    // The static cast relies on these types having been built as UIButton or a class derived from
    // it, so a type added to this condition must meet that too.
    if (button || type == 11 || type == 12) {
        UIButton* const face = static_cast<UIButton*>(control);
        if (!mNormalFileName.IsEmpty())
            StretchBitmap(manager, face->GetNormalBitmap(), oldRectangle, now);
        if (!mPressedFileName.IsEmpty())
            StretchBitmap(manager, face->GetPressedBitmap(), oldRectangle, now);
        // Radio buttons are excluded because CreateRadioButton gives them no focused face.
        if (button && !mFocusedFileName.IsEmpty())
            StretchBitmap(manager, face->GetFocusedBitmap(), oldRectangle, now);
    } else if (type == 0 && !mNormalFileName.IsEmpty()) {
        StretchBitmap(manager, static_cast<UIBitmap*>(control)->GetBitmap(), oldRectangle, now);
    }
}

void UIControlsTable::StretchBitmap(UIManager* const manager, GEBitmap* const bitmap,
                                    const GERectangle& oldRectangle,
                                    const GERectangle& newRectangle) const
{
    if (manager == nullptr || bitmap == nullptr)
        return;
    const GETexture* const texture = bitmap->GetTexture(manager->GetScreen());
    // A texture with no width or height would cause a division by zero in the scales below.
    if (texture == nullptr || texture->GetWidth() == 0 || texture->GetHeight() == 0)
        return;
    const float width = static_cast<float>(texture->GetWidth());
    const float height = static_cast<float>(texture->GetHeight());
    // Only a face stretched over the old rectangle follows the new one; a face drawn at a scale
    // of its own keeps it.
    if (bitmap->mScaleX != (oldRectangle.right - oldRectangle.left + 1.0f) / width ||
        bitmap->mScaleY != (oldRectangle.bottom - oldRectangle.top + 1.0f) / height)
        return;
    // A texture 50 wide over 0 to 99 has the scale 100 / 50 = 2; over 0 to 199 it becomes 200 / 50
    // = 4. The formula is the same as in the test above, so the exact comparison matches again at
    // the next layout change. Altering one without the other would stop faces from following their
    // control.
    bitmap->mScaleX = (newRectangle.right - newRectangle.left + 1.0f) / width;
    bitmap->mScaleY = (newRectangle.bottom - newRectangle.top + 1.0f) / height;
    // Called only after both scales have been stored, so that it works with the new pair.
    bitmap->ComputeRotation();
}
