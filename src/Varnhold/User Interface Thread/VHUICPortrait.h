// The portrait of the unit the main panel shows, with up to two translucent bars over it: the
// building's current production or research and the running improvement of its unit type, and
// the unit's improvement count in its top right corner. A left or right click cancels the one
// under the pointer (the production in the upper half when both show), with the down sound; the
// help text says which.
#pragma once

#include <cstdint>

#include "GERhombus.h"
#include "GEText.h"
#include "UIControl.h"
#include "UWideString.h"

class GEBitmap;
class VHButtonObject;
class VHComplexUnit;
class VHUnit;

// The picture record of a unit's current class version: its player's class version's, else its
// class's (null for none).
VHButtonObject* VHClassVersionPicture(const VHUnit* unit);

class VHUICPortrait : public UIControl
{
public:
    VHUICPortrait(unsigned long id, const GERectangle& rectangle, UIForm* form,
                  unsigned long formSlot);
    ~VHUICPortrait() override;

    // The unit shown, one reference held, with the picture of its class version fitted to the
    // control; null for none.
    void SetUnit(VHUnit* unit);
    void SetRectangle(const GERectangle& rectangle) override;
    // The picture record shown (null without a unit or without a record).
    const VHButtonObject* GetButton() const { return mButton; }
    VHUnit* GetUnit() const { return Shown(); }
    // The bars again from the unit's production and its owner's improvement, and the count of
    // its class version's improvements (at most world-table row 47's value).
    void Update();
    uint64_t GetLevel() const { return mLevel; }
    // The count's text as the next frame draws it: right aligned at the top right corner.
    const GEText& GetLevelText() const { return mDrawnLevelText; }

    // The production bar's right edge and the improvement bar's, as Update placed them.
    const GERectangle& GetProductionBar() const { return mProductionBar.mBounds; }
    const GERectangle& GetImprovementBar() const { return mImprovementBar.mBounds; }
    bool IsProducing() const { return mProducing != 0; }
    bool IsImproving() const { return mImproving != 0; }

    // The count's text and value for the next frame, then the control's copy.
    void CopyData() override;
    void DrawPolygons() override;
    // The control's texts, then the count clipped to the control unless it is 0.
    ESResult DrawTextA() override;
    bool GetHelpString(UWideString& text) const override;
    void MouseLButtonDown() override;
    void MouseRButtonDown() override { MouseLButtonDown(); }
    void MouseLButtonUp() override {}
    void MouseRButtonUp() override {}
    void MouseMove(const GE2DPoint& point) override;
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

private:
    // The unit shown; none once the world it was taken from has been cleared (an in-game load
    // frees the players its data points into, while the portrait still holds the unit).
    VHUnit* Shown() const;
    // Lets go of a unit of a cleared world.
    void DropUnitOfClearedWorld();
    // The owner's improvement category of the unit's type, 16 for none.
    long CurrentImprovement(const VHComplexUnit* unit) const;
    // Whether the pointer lies where a click cancels the production.
    bool InProductionArea();

    // Fits the record's picture to the control, its corner at the control's.
    void FitFace();
    // The count's font for the control's height and its place at the top right corner.
    void PlaceLevelText();

    GEBitmap* mFaceBitmap;
    VHButtonObject* mButton = nullptr;
    GERhombus mProductionBar;
    GERhombus mRemainderBar;
    GERhombus mImprovementBar;
    VHUnit* mUnit = nullptr;
    uint64_t mWorldClears = 0;
    GEText mLevelText;
    GEText mDrawnLevelText;
    uint64_t mLevel = 0;
    uint64_t mDrawnLevel = 0;
    uint8_t mProducing = 0;
    uint8_t mImproving = 0;
};
