/*
 * Keeps a list of online games and draws it as text rows. RefillStep changes the lines and the
 * selection one call at a time, while DrawTextA reads the lines as the last copy step left them.
 * The constructor measures the three marker labels once, and those widths then fix the marker
 * columns of every row. One text object, mLineText, serves all rows in turn, so each row sets its
 * colour and font before its cells are drawn.
 */
#include "VHUICQorNetGamesBox.h"

#include <cstdio>

#include "GEFont.h"
#include "UIFontTable.h"
#include "UResourceFile.h"
#include "VHUIListCell.h"
#include "VHUIRhombusHelpers.h"

namespace {

constexpr long kPasswordText = 32800;
constexpr long kPrivateText = 32801;
constexpr long kInProgressText = 32802;

// "[" text "]" and its width in the font plus 8 pixels.
UWideString Label(const long id, GEFont* const font, float& width)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    const UWideString label = UWideString("[") + text + UWideString("]");
    // The extent is that of the font passed in, the plain list font. Open games are drawn in bold
    // within the same widths, so the 8 extra pixels are the room left for wider glyphs.
    GEText measured(0, font);
    measured.mText = label;
    measured.ComputeTextExtent();
    width = measured.mExtent.right - measured.mExtent.left + 8.0f;
    return label;
}

} // namespace

VHUICQorNetGamesBox::VHUICQorNetGamesBox(const unsigned long id, const unsigned long lineHeight,
                                         const GE2DPoint& topLeft, const unsigned long width,
                                         const unsigned long height, UIForm* form,
                                         const unsigned long formSlot, const unsigned long border,
                                         GEFont* const font)
    : UIListBox<VHUICQNGBLine>(id, {}, lineHeight, false, VHCornerRectangle(topLeft, width, height),
                               form, formSlot, border),
      mLineText(0, font), mLineStyle(0, font)
{
    mPasswordLabel = Label(kPasswordText, font, mPasswordWidth);
    mPrivateLabel = Label(kPrivateText, font, mPrivateWidth);
    mInProgressLabel = Label(kInProgressText, font, mInProgressWidth);
    mLineStyle.mColor = GEColor{1.0f, 1.0f, 1.0f};
    mLineStyle.mTransparentBackground = 1;
    mLineText = mLineStyle;
    // Without a font there is no face to look up. mBoldFont then stays null and DrawTextA uses the
    // list font for open games too.
    if (font != nullptr) {
        UIFont* const bold =
            UIFontTable::FindOrCreateFont(UWideString(font->mFaceName.GetText()),
                                          font->mStyle | kGEFontBold, font->mQuality, font->mSize);
        // The UIFont is needed only for this lookup and is released at once. The draw font is
        // kept, and the destructor gives its reference back.
        mBoldFont = UIFontTable::GetDrawFont(bold);
        if (bold != nullptr)
            bold->Dereference();
    }
}

VHUICQorNetGamesBox::~VHUICQorNetGamesBox()
{
    if (mBoldFont != nullptr)
        mBoldFont->Dereference();
}

void VHUICQorNetGamesBox::CopyData()
{
    UIListBox<VHUICQNGBLine>::CopyData();
    // DrawTextA leaves mLineText in the colour and font of the last row it drew.
    mLineText = mLineStyle;
}

ESResult VHUICQorNetGamesBox::DrawTextA()
{
    DrawScrollBarText();
    UIControl::DrawTextA();
    const GERectangle& area = GetCopyTextRectangle();
    const float left = area.left;
    const float height = static_cast<float>(GetLineHeight());
    // The name cell ends at left + 407, 8 pixels before the first marker. Each marker starts where
    // the one before it ends: with widths of 90 and 80 they start at left + 415, left + 505 and
    // left + 585.
    const float inProgress = left + 415.0f;
    const float password = inProgress + mInProgressWidth;
    const float isPrivate = password + mPasswordWidth;
    for (uint64_t row = 0; row < GetDrawCount(); ++row) {
        const VHUICQNGBLine& line = GetCopyLineArray()[static_cast<size_t>(row)];
        const float top = area.top + static_cast<float>(row) * height;
        const float bottom = top + height;
        const bool grey = IsGreyed(line);
        mLineText.mColor = grey ? GEColor{0.8f, 0.8f, 0.8f} : GEColor{1.0f, 1.0f, 1.0f};
        GEFont* const font = grey || mBoldFont == nullptr ? mLineStyle.mFont : mBoldFont;
        // Neighbouring rows of the same kind share a font, so the font is set only when it
        // changes.
        if (font != mLineText.mFont)
            mLineText.SetFont(font);
        VHDrawListCell(mForm, this, mLineText, line.mName, left + 57.0f, left + 57.0f + 350.0f, top,
                       bottom);
        VHDrawListCell(mForm, this, mLineText, PlayersText(line), left + 2.0f, left + 57.0f, top,
                       bottom);
        if (line.mPassword)
            VHDrawListCell(mForm, this, mLineText, mPasswordLabel, password,
                           password + mPasswordWidth, top, bottom);
        if (line.mPrivate)
            VHDrawListCell(mForm, this, mLineText, mPrivateLabel, isPrivate,
                           isPrivate + mPrivateWidth, top, bottom);
        if (line.mInProgress)
            VHDrawListCell(mForm, this, mLineText, mInProgressLabel, inProgress,
                           inProgress + mInProgressWidth, top, bottom);
    }
    return keseOK;
}

void VHUICQorNetGamesBox::RefillStep(const VHUICQNGBLine& game)
{
    // A step is told apart by its name alone; the other fields of a start or end step are not
    // read.
    if (game.mName == kRefillStart) {
        uint64_t selected = 0;
        if (GetLineCount() != 0) {
            // Name and position have to be read before DeleteAllEntries empties the list. Without
            // a valid selection the name stays empty, which makes the append steps select the
            // first line.
            mRememberedName =
                GetCurrentSelection(selected) == keseOK ? GetData(selected).mName : UWideString();
            mRememberedPosition = GetDisplayLine();
            DeleteAllEntries();
        } else {
            mRememberedName = UWideString();
            mRememberedPosition = 0;
        }
        mGameCount = 0;
        return;
    }
    if (game.mName == kRefillEnd) {
        // A list now too short for the old scroll position gets neither position nor selection
        // back: position 5 with 3 games left changes nothing. If the remembered game is gone,
        // mRestoredSelection is still 0 and the first line is selected.
        if (mRememberedPosition < GetLineCount()) {
            SetScrollBarCurrentRange(mRememberedPosition);
            ChangeSelectionIndex(mRestoredSelection, true, false);
        }
        mGameCount = 0;
        mRestoredSelection = 0;
        return;
    }
    AppendLine(game);
    if (mRememberedName.IsEmpty())
        ChangeSelectionIndex(0, true, false);
    else if (game.mName == mRememberedName)
        mRestoredSelection = mGameCount;
    // Until this increment mGameCount is the index of the line just appended, so the comparison
    // above must come first. With "B" remembered, the steps A, B, C leave mRestoredSelection at 1;
    // of two games with the same name the later one wins.
    ++mGameCount;
}

UWideString VHUICQorNetGamesBox::PlayersText(const VHUICQNGBLine& game)
{
    // Two 64-bit numbers with signs, the brackets and the slash need at most 44 bytes with the
    // terminator. 3 of 8 players gives "[03/08]".
    char text[48];
    std::snprintf(text, sizeof text, "[%02ld/%02ld]", static_cast<long>(game.mPlayers),
                  static_cast<long>(game.mMaxPlayers));
    return UWideString(text);
}

bool VHUICQorNetGamesBox::IsGreyed(const VHUICQNGBLine& game)
{
    return game.mInProgress || game.mPlayers == game.mMaxPlayers;
}
