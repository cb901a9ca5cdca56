// The trigger screen's sub-editor of areas (tab 4): an area is a rectangle of tiles dragged on
// the map with the left button, or one tile picked with a click whose continent or town it
// stands for. The chosen rectangle or tile is highlighted while the area is edited, and the
// centre button puts the camera on it. Row r of the screen's list is area r + 2 (the two fixed
// areas are never listed). Nothing reaches the record before Store.
//
// The record's fields (VHSMArea): the picked tile mAnchor, the rectangle mRectangle, the type
// mKind (0 rectangle, 1 continent tile, 2 town tile), the flags mRectangleSet and mAnchorSet;
// ClearCaches empties the tile and centre caches.
#pragma once

#include <vector>

#include "GERectangle.h"
#include "VHSETSBaseObject.h"

class UIButton;
class UIComboBox;
class UIControl;
class UITextLabel;
class VHSEAPaintArea;
class VHSETriggerScreen;

constexpr unsigned long kVHSETSAreaTypeID = 2200;
constexpr unsigned long kVHSETSAreaCenterID = 2202;
constexpr unsigned long kVHSETSAreaNoneID = 2203;

// The state of the mouse's left button in one pass.
struct VHSETSButton
{
    bool mHeld = false;
    bool mPressed = false;
    bool mReleased = false;
};

// The highlighted rectangle of the area being edited (tile units), for the terrain's brush
// outline; false while nothing is highlighted.
bool VHSETSGetAreaHighlight(GERectangle& rectangle);
// The same as the terrain's brush highlight takes it: top, left, right and bottom tile.
bool VHSETSGetAreaHighlight(float (&rectangle)[4]);

class VHSETSArea : public VHSETSBaseObject
{
public:
    VHSETSArea(VHSETriggerScreen& screen, unsigned long& counter);
    ~VHSETSArea() override;
    VHSETSArea(const VHSETSArea&) = delete;
    VHSETSArea& operator=(const VHSETSArea&) = delete;

    void Sort() override;
    void Update() override;
    void MoveDown() override;
    void Delete() override;
    void Deactivate() override;
    void Duplicate() override;
    void GetNames(std::vector<UWideString>& names) override;
    void Activate() override;
    void Store() override;
    void Hide() override;
    void Load() override;
    void MoveUp() override;
    void New() override;
    void Show() override;
    void MouseMove(const GE2DPoint& point) override;

    void SetAreaMode(bool rectangle);
    // The rectangle's centre in rectangle mode, the tile in tile mode; false when that is unset.
    bool GetCenter(GE2DPoint& point) const;
    // One pass of the pointer over the game view: the tile under it (when `picked`) and the left
    // button's state. The drag and the click of MouseMove, without the map's picking.
    void HandlePointer(bool picked, long x, long y, const VHSETSButton& button);

    bool IsRectangleMode() const { return mRectangleMode; }
    bool IsRectangleSet() const { return mRectangleSet; }
    bool IsPointSet() const { return mPointSet; }
    const GERectangle& GetAreaRectangle() const { return mAreaRectangle; }
    bool IsDragging() const { return mPaint != nullptr; }
    UIComboBox* GetTypeBox() const { return mTypeBox; }
    UIButton* GetCenterButton() const { return mCenter; }
    UITextLabel* GetNoAreaLabel() const { return mNoArea; }

private:
    void SetHighlight(bool on, const GERectangle& rectangle);
    void ShowNotice(bool highlighted);
    void FinishDrag();

    VHSETriggerScreen& mScreen;
    std::vector<UIControl*> mControls;
    GERectangle mAreaRectangle;
    float mPointX = 0.0f;
    float mPointY = 0.0f;
    UIComboBox* mTypeBox = nullptr;
    UIButton* mCenter = nullptr;
    UITextLabel* mNoArea = nullptr;
    VHSEAPaintArea* mPaint = nullptr;
    bool mRectangleMode = true;
    bool mRectangleSet = false;
    bool mPointSet = false;
};
