/*
 * Turns rows of the backgrounds table into UIBackground objects. Create reads the file and keeps
 * one entry for each named record in sUIBackgroundArray, where the constructor has already
 * converted the values and applied the anchoring rules. CreateBackground later makes the
 * background for an open form: it finds the form, checks the values the chosen type depends on,
 * then builds one of the known types or asks the manager for a game-defined one. When it returns
 * null, the error text says why.
 */
#include "UIBackgroundTable.h"

#include <cstdio>

#include "UIAnchor.h"
#include "UIBFull.h"
#include "UIBitmapBackground.h"
#include "UIDbTables.h"
#include "UILRTiledBackground.h"
#include "UIManager.h"
#include "UIStretchedTiledBackground.h"
#include "UITBTiledBackground.h"
#include "UITiledBackground.h"

// Copies the record's plain values. A draw priority below 2 becomes 1 before the cast to unsigned,
// so the stored priority is at least 1.
UIBackgroundTable::UIBackgroundTable(const UIDbDataBackgrounds& row)
    : mTextureFile(row.mTextureFile), mTileWidthPercent(row.mTileWidthPercent),
      mTileHeightPercent(row.mTileHeightPercent), mOpacity(row.mOpacity), mID(row.mID),
      mBackgroundID(row.mBackgroundID), mFormID(row.mFormID), mBackgroundType(row.mBackgroundType),
      mNumCols(row.mNumCols), mNumRows(row.mNumRows),
      mDrawPriority(row.mDrawPriority < 2 ? 1 : static_cast<uint64_t>(row.mDrawPriority)),
      mVisible(row.mVisible), mHasAlpha(row.mHasAlpha), mAttribute1(row.mAttribute1),
      mAttribute2(row.mAttribute2), mAttribute3(row.mAttribute3)
{
    mLayout.SetFromRow(row);
    mTextureRectangle = GERectangle::FromEdges(
        static_cast<float>(row.mTextureLeft), static_cast<float>(row.mTextureTop),
        static_cast<float>(row.mTextureRight), static_cast<float>(row.mTextureBottom));
    // Colours go from 0 to 255 in the table and from 0 to 1 here, so 51 becomes 0.2.
    mColor = GEColor{static_cast<float>(row.mRed) / 255.0f, static_cast<float>(row.mGreen) / 255.0f,
                     static_cast<float>(row.mBlue) / 255.0f};
    // The main menu's bottom strip was cut one pixel short in the table.
    if (mFormID == 11 && mBackgroundID == 124 && row.mTextureBottom == 128) {
        // Tied to the bottom value of 128, so a row with any other bottom keeps its own texture
        // rectangle and tile height.
        mTextureRectangle.bottom = 129.0f;
        mTileHeightPercent = 1.0f;
    }
    // Comes last because it works on the layout and the tile width set above, both of which it may
    // change. It runs once per row, and every background made from the row shares the result.
    UIAnchor::AnchorBackground(mLayout, mTileWidthPercent, static_cast<unsigned long>(mFormID),
                               static_cast<unsigned long>(mBackgroundID));
}

ESResult UIBackgroundTable::Create(FSFileSpec& file, UString* const error)
{
    // Destroys the rows of an earlier load, so pointers to them must not be used after this call.
    DeleteAll();
    std::vector<UIDbDataBackgrounds> rows;
    const ESResult result = UIReadRecords(file, kUIBackgroundsFile, rows, error);
    // The array has one slot for every record, so an index matches the record's position in the
    // file. Records with an empty name leave a null slot, which readers of the array must check
    // for.
    sUIBackgroundArray.assign(rows.size(), nullptr);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].mName[0] != 0)
            sUIBackgroundArray[i] = new UIBackgroundTable(rows[i]);
    // A failed read is reported only here. Whatever records did arrive have been turned into rows
    // all the same.
    return result;
}

void UIBackgroundTable::DeleteAll()
{
    for (UIBackgroundTable* const row : sUIBackgroundArray)
        delete row;
    sUIBackgroundArray.clear();
}

// The background adds itself to the form as it is constructed and belongs to it, so the caller
// must not delete the result.
UIBackground* UIBackgroundTable::CreateBackground(UIManager* const manager, UString& error) const
{
    // Cleared first, so an error left from an earlier call is not taken for this one's.
    error = "";
    UIForm* const form =
        manager != nullptr ? manager->GetFormByID(static_cast<long>(mFormID)) : nullptr;
    char message[200];
    // The form has to be open before its backgrounds are made. This also covers a null manager, so
    // the code below can use the manager without checking.
    if (form == nullptr) {
        std::snprintf(message, sizeof message, "Background %lld names no open form (%lld).",
                      static_cast<long long>(mBackgroundID), static_cast<long long>(mFormID));
        error = message;
        return nullptr;
    }
    const float textureWidth = mTextureRectangle.right - mTextureRectangle.left;
    const float textureHeight = mTextureRectangle.bottom - mTextureRectangle.top;
    // These three types repeat the texture rectangle at its own size, so an empty one would give
    // them nothing to step by. The stretched tiled type is checked by its tile counts instead.
    const bool tiled = mBackgroundType == kUIBackgroundTiled ||
                       mBackgroundType == kUIBackgroundLRTiled ||
                       mBackgroundType == kUIBackgroundTBTiled;
    const char* fault = nullptr;
    // The negated comparisons turn away not-a-number as well as small values. A rectangle from 0
    // to 256 is 256 wide and passes; one with left equal to right is 0 wide and fails.
    if (tiled && (!(textureWidth >= 1.0f) || !(textureHeight >= 1.0f)))
        fault = "a tiled background needs a texture rectangle of at least one pixel";
    else if (mBackgroundType == kUIBackgroundStretchedTiled &&
             (!(mTileWidthPercent > 0.0f) || !(mTileHeightPercent > 0.0f)))
        fault = "a stretched tiled background needs tile counts above 0";
    else if (mBackgroundType == kUIBackgroundFull &&
             (mNumCols < 1 || mNumRows < 1 || mNumCols > kUIBackgroundMaxCells ||
              mNumRows > kUIBackgroundMaxCells))
        fault = "a grid background needs 1 to 64 columns and rows";
    // Only this background is left out; the row stays in the table, and the caller can go on with
    // the next.
    if (fault != nullptr) {
        std::snprintf(message, sizeof message, "Background %lld of form %lld is left out: %s.",
                      static_cast<long long>(mBackgroundID), static_cast<long long>(mFormID),
                      fault);
        error = message;
        return nullptr;
    }
    const GETextureDescription& description = manager->GetTextureDescription();
    const uint64_t number = static_cast<uint64_t>(mBackgroundID);
    const bool visible = mVisible != 0;
    // Each known type returns straight from its case, so only a type not listed here reaches the
    // call to the manager below.
    switch (mBackgroundType) {
    case kUIBackgroundBitmap:
        return new UIBitmapBackground(number, mTextureFile, description, mTextureRectangle, mLayout,
                                      form, mDrawPriority, visible);
    case kUIBackgroundTiled:
        return new UITiledBackground(number, mTextureFile, description, mTextureRectangle, mLayout,
                                     form, mDrawPriority, visible);
    case kUIBackgroundFull:
        return new UIBFull(number, mTextureFile, description, mTextureRectangle, mLayout, form,
                           mDrawPriority, visible, static_cast<unsigned long>(mNumCols),
                           static_cast<unsigned long>(mNumRows));
    case kUIBackgroundLRTiled:
        return new UILRTiledBackground(number, mTextureFile, description, mTextureRectangle,
                                       mLayout, form, mDrawPriority, visible);
    case kUIBackgroundTBTiled:
        return new UITBTiledBackground(number, mTextureFile, description, mTextureRectangle,
                                       mLayout, form, mDrawPriority, visible);
    case kUIBackgroundStretchedTiled:
        return new UIStretchedTiledBackground(number, mTextureFile, description, mTextureRectangle,
                                              mLayout, form, mDrawPriority, visible,
                                              mTileWidthPercent, mTileHeightPercent);
    default: break;
    }
    // The manager gets the whole row, as a game-defined type may need fields the constructors
    // above are not given, such as the attributes. Null means that no such type exists, and it is
    // returned along with the message.
    UIBackground* const made = manager->CreateUserDefinedBackground(*this, form);
    if (made == nullptr) {
        std::snprintf(message, sizeof message,
                      "Background %lld of form %lld is left out: the game makes no background "
                      "of type %llu.",
                      static_cast<long long>(mBackgroundID), static_cast<long long>(mFormID),
                      static_cast<unsigned long long>(mBackgroundType));
        error = message;
    }
    return made;
}
