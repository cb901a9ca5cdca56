// The unit-improvement button: offers one improvement category of the shown unit's type. Its owner
// (the status box) sets the category, the cost label and the number of improvements queued. A left
// click buys a level for the first unit of the local player's selection (sound 519 and the
// upgrade action), a refused one sounds 520 and writes its reason to the chat log at most once per
// interval of world-table row 75; a right click takes a queued level back.
#pragma once

#include <cstdint>

#include "GE2DPoint.h"
#include "UIButton.h"
#include "UWideString.h"

class UITextLabel;
class VHUnit;

class VHUIBUpgrade : public UIButton
{
public:
    VHUIBUpgrade(unsigned long id, const GE2DPoint& topLeft, unsigned long width,
                 unsigned long height, UIForm* form, unsigned long formIndex, bool editorMode,
                 unsigned long borderThickness);

    // The rectangle (inclusive edges) keeps whole pixels: width and height truncated, the right and bottom edges at
    // left + width - 1 and top + height - 1.
    void SetRectangle(const GERectangle& rectangle) override;

    // Where a text drawn over the button starts: two pixels in from its top-left corner.
    GE2DPoint PlaceCount() const;

    void SetCategory(int64_t category) { mCategory = category; }
    int64_t GetCategory() const { return mCategory; }
    void SetCostLabel(UITextLabel* label) { mCostLabel = label; }
    UITextLabel* GetCostLabel() const { return mCostLabel; }
    void SetQueuedCount(int64_t count) { mQueuedCount = count; }
    int64_t GetQueuedCount() const { return mQueuedCount; }
    bool GetEditorMode() const { return mEditorMode != 0; }

    // The unit the button works on: the first unit of the local player's selection, or null.
    static VHUnit* GetShownUnit();
    // Whether a level may be bought now: with `unit` the shown unit, and in a game, the owner's
    // refusal reason in `reason` (may be null).
    virtual bool GetCanUpgrade(VHUnit*& unit, UWideString* reason);
    // No unit, improvements not allowed in this game, the category at its maximum or 12 (never
    // bought here).
    virtual bool GetDisabled();
    // The owner's cost text: the cost label takes it when it differs; the looks follow the
    // disabled state when it changed (no background and no highlight while disabled).
    void UpdateCost(const UWideString& text);
    bool GetDisabledShown() const { return mDisabledShown != 0; }

    void ButtonDown() override;
    void ButtonUp() override;
    void MouseOver() override;
    void MouseRButtonDown() override;
    void MouseRButtonUp() override;
    void SetDirty(bool dirty) override;
    void CopyData() override;
    ESResult DrawTextA() override;

private:
    void RefreshHelp();
    // Posts the upgrade action that buys (`raise`) or takes back a level for the unit.
    void Post(VHUnit* unit, bool raise) const;

    UWideString mHelpText;
    int64_t mCategory = 0;
    UITextLabel* mCostLabel = nullptr;
    uint32_t mLastRefusalTime = 0;
    bool mRefusedBefore = false;
    int64_t mQueuedCount = 0;
    uint8_t mEditorMode = 0;
    uint8_t mDisabledShown = 0;
};
