#include "VHUICQorNetGamesBox.h"

#include "VHUIRhombusHelpers.h"

#include <cstdio>

VHUICQorNetGamesBox::VHUICQorNetGamesBox(const unsigned long id, const unsigned long lineHeight,
                                         const GE2DPoint& topLeft, const unsigned long width,
                                         const unsigned long height, UIForm* form,
                                         const unsigned long formSlot, const unsigned long border)
    : UIListBox<VHUICQNGBLine>(id, {}, lineHeight, false, VHCornerRectangle(topLeft, width, height),
                               form, formSlot, border)
{}

void VHUICQorNetGamesBox::RefillStep(const VHUICQNGBLine& game)
{
    if (game.mName == kRefillStart) {
        uint64_t selected = 0;
        if (GetLineCount() != 0) {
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
    ++mGameCount;
}

UWideString VHUICQorNetGamesBox::PlayersText(const VHUICQNGBLine& game)
{
    char text[48];
    std::snprintf(text, sizeof text, "[%02ld/%02ld]", static_cast<long>(game.mPlayers),
                  static_cast<long>(game.mMaxPlayers));
    return UWideString(text);
}

bool VHUICQorNetGamesBox::IsGreyed(const VHUICQNGBLine& game)
{
    return game.mInProgress || game.mPlayers == game.mMaxPlayers;
}
