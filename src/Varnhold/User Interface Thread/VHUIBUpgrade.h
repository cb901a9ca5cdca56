// The unit-improvement button: offers one improvement category of the shown unit's type. Its owner
// (the status box) sets the category, the cost label and the number of improvements queued.
#pragma once

#include <cstdint>

#include "GE2DPoint.h"
#include "UIButton.h"
#include "UWideString.h"

class UITextLabel;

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

private:
    UWideString mHelpText;
    int64_t mCategory = 0;
    UITextLabel* mCostLabel = nullptr;
    int64_t mQueuedCount = 0;
    uint8_t mEditorMode = 0;
};
