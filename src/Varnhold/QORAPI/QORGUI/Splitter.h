// A container divided into up to four quadrants by one split point: vertical bars run through the
// split x and horizontal bars through the split y. Dragging a bar moves the split; the split is
// kept as percentages so that it scales with the splitter; minimum distances keep it off the
// edges; and a quadrant can be maximized (also by registered buttons), hiding the quadrants it
// does not share a side with, and restored to the earlier split.
#pragma once

#include "Button.h"
#include "Container.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QORAPI {

class Splitter : public Container
{
public:
    enum QuadrantPosition : int32_t
    {
        kLeft = 1,
        kTop = 2,
        kRight = 4,
        kBottom = 8,
        kTopLeft = 3,
        kTopRight = 6,
        kBottomLeft = 9,
        kBottomRight = 12,
    };
    enum SplitterType : int32_t
    {
        kLeftRight = 5,
        kUpDown = 10,
        kLeftRightTop = 21,
        kLeftRightBottom = 37,
        kUpDownLeft = 74,
        kUpDownRight = 138,
        kCenter = 271,
    };
    // Types with these bits move the split x, respectively y.
    static constexpr int32_t kMovesX = 5;
    static constexpr int32_t kMovesY = 10;
    // A maximize button of quadrant p has the control id p + this (100006 ... 100017).
    static constexpr int kMaxButtonIdBase = 100005;

    struct Quadrant
    {
        Component* mComponent;
        QuadrantPosition mPosition;
    };
    struct SplitterParam
    {
        Component* mBar;
        SplitterType mType;
        SmartPtr<Component> mGrab;
    };

    // The layout words; false for an unknown word.
    static bool QuadrantPositionFromName(const std::string& name, QuadrantPosition& p);
    static bool SplitterTypeFromName(const std::string& name, SplitterType& t);

    Splitter();
    ~Splitter() override;

    void Virtual08() override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseDrag(int x, int y) override;
    void HandleComponentEvent(ComponentEvent* event) override;

    // The layout key "ADDQUADRANT".
    void AddQuadrant(Component* c, QuadrantPosition p);
    // The layout key "ADDSPLITTER": the bar is its own grab component.
    void AddSplitter(Component* bar, SplitterType t);
    // The layout key "ADDCOMPLEXSPLITTER": only presses on grab (a blank back when none) drag.
    void AddComplexSplitter(Container* bar, SplitterType t, Component* grab);
    // The layout key "ADDINVISIBLESPLITTER": a blank bar of size x size.
    void AddInvisibleSplitter(SplitterType t, int size = 10);
    // The layout key "REGISTERMAXBUTTON".
    void RegisterMaxButton(Button* b, QuadrantPosition p);
    // The layout keys "MINLEFTRIGHT" and "MINTOPBOTTOM"; they apply at the next move.
    void SetMinLeftRight(int left, int right);
    void SetMinTopBottom(int top, int bottom);
    // The layout key "SPLITTERPERCENTAGES"; applies at the next size change.
    void SetPercentages(int x, int y);
    // The layout key "SPLITTERPOS".
    void SetSplitterPos(int x, int y, bool remember);
    // The layout keys "MAXQUADRANT" and "UNMAXQUADRAN".
    void MaxQuadrant(QuadrantPosition p);
    void UnMaxQuadrant();
    void CalcSplitterPositions();
    void CalcQuadrants();

    std::vector<Quadrant> mQuadrants;
    std::vector<SplitterParam> mSplitters;
    std::vector<SmartPtr<Button>> mMaxButtons;
    bool mDragX = false;
    bool mDragY = false;
    int32_t mDragOffsetX = 0;
    int32_t mDragOffsetY = 0;
    int32_t mMinLeft = 0;
    int32_t mMinRight = 0;
    int32_t mMinTop = 0;
    int32_t mMinBottom = 0;
    bool mFreeY = false;
    bool mFreeX = false;
    double mPercentX = 50.0;
    double mPercentY = 50.0;
    bool mPosValid = false;
    int32_t mSplitX = 0;
    int32_t mSplitY = 0;
    int32_t mBarLeft = 0;
    int32_t mBarRight = 0;
    int32_t mBarTop = 0;
    int32_t mBarBottom = 0;
    int32_t mBarWidth = 0;
    int32_t mBarHeight = 0;
    bool mMaximized = false;
    QuadrantPosition mMaxQuadrant = kLeft;

private:
    void AddSplitterPrv(Component* bar, SplitterType t, Component* grab);
    // The split from the percentages (and, while maximized, the maximized sides).
    void ApplyPercentages();
};

} // namespace QORAPI
