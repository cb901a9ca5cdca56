// The portrait of the unit the main panel shows, with up to two translucent bars over it: the
// building's current production or research and the running improvement of its unit type. A left
// or right click cancels the one under the pointer (the production in the upper half when both
// show); the help text says which.
#pragma once

#include <cstdint>

#include "GERhombus.h"
#include "UIControl.h"
#include "UWideString.h"

class GEBitmap;
class VHButtonObject;
class VHComplexUnit;
class VHUnit;

// The picture record of a unit's current class version: its player's class version's, else its
// class's (null for none).
VHButtonObject* VHClassVersionPicture(const VHComplexUnit* unit);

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
    VHUnit* GetUnit() const { return mUnit; }
    // The bars again from the unit's production and its owner's improvement.
    void Update();

    // The production bar's right edge and the improvement bar's, as Update placed them.
    const GERectangle& GetProductionBar() const { return mProductionBar.mBounds; }
    const GERectangle& GetImprovementBar() const { return mImprovementBar.mBounds; }
    bool IsProducing() const { return mProducing != 0; }
    bool IsImproving() const { return mImproving != 0; }

    void DrawPolygons() override;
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
    // The owner's improvement category of the unit's type, 16 for none.
    long CurrentImprovement(const VHComplexUnit* unit) const;
    // Whether the pointer lies where a click cancels the production.
    bool InProductionArea();

    // Fits the record's picture to the control, its corner at the control's.
    void FitFace();

    GEBitmap* mFaceBitmap;
    VHButtonObject* mButton = nullptr;
    GERhombus mProductionBar;
    GERhombus mRemainderBar;
    GERhombus mImprovementBar;
    VHUnit* mUnit = nullptr;
    uint8_t mProducing = 0;
    uint8_t mImproving = 0;
};
