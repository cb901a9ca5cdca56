// Layout instructions that act on groups of children: one size for all, evenly spaced, pushed
// clear of others, kept from overlapping, grown to fit, placed by percentages, stacked vertically
// and centred. They hold their components as plain pointers and stay registered when one of them
// leaves the container, so the components must outlive the instruction.
#pragma once

#include "ChildLayout.h"

#include <cstdint>
#include <list>

namespace QORAPI {

class SameSizeLayout : public ChildLayoutInstructionBase
{
public:
    SameSizeLayout(bool sameWidth, bool sameHeight) : mSameWidth(sameWidth), mSameHeight(sameHeight)
    {}

    void Add(Component* c) { mComponents.push_back(c); }
    void Execute(Component* container) override;

    std::list<Component*> mComponents;
    bool mSameWidth;
    bool mSameHeight;
};

// Moves the target just right of the rightmost of the components, keeping its y.
class ClearRightLayout : public ChildLayoutInstructionBase
{
public:
    ClearRightLayout(Component* target, int gap) : mTarget(target), mGap(gap) {}

    void Add(Component* c) { mComponents.push_back(c); }
    void Execute(Component* container) override;

    Component* mTarget;
    int32_t mGap;
    std::list<Component*> mComponents;
};

// Spreads the components along one axis of the reference with equal gaps; the pixels the
// division leaves over widen the first gaps.
class SpaceEvenlyLayout : public ChildLayoutInstructionBase
{
public:
    SpaceEvenlyLayout(Component* reference, int startPadding, int endPadding, bool horizontal)
        : mReference(reference), mStartPadding(startPadding), mEndPadding(endPadding),
          mHorizontal(horizontal)
    {}

    void Add(Component* c) { mComponents.push_back(c); }
    void Execute(Component* container) override;

    Component* mReference;
    int32_t mStartPadding;
    int32_t mEndPadding;
    bool mHorizontal;
    std::list<Component*> mComponents;
};

// Keeps the moved component on one side of a sibling, or inside the container, shifting the
// further components by the same amount.
class NoOverlapLayout : public ChildLayoutInstructionBase
{
public:
    NoOverlapLayout(Component* moved, int sides, Component* reference, int xPadding, int yPadding)
        : mReference(reference), mMoved(moved), mSides(sides), mXPadding(xPadding),
          mYPadding(yPadding)
    {}

    void Add(Component* c) { mComponents.push_back(c); }
    void Execute(Component* container) override;

    Component* mReference;
    Component* mMoved;
    int32_t mSides;
    int32_t mXPadding;
    int32_t mYPadding;
    std::list<Component*> mComponents;
};

// Makes the target at least as large as the largest of the components plus the extra.
class SizeAtLeastLayout : public ChildLayoutInstructionBase
{
public:
    SizeAtLeastLayout(Component* target, int extraWidth, int extraHeight)
        : mTarget(target), mExtraWidth(extraWidth), mExtraHeight(extraHeight)
    {}

    void Add(Component* c) { mComponents.push_back(c); }
    void Execute(Component* container) override;

    Component* mTarget;
    int32_t mExtraWidth;
    int32_t mExtraHeight;
    std::list<Component*> mComponents;
};

// Edge references, percentages and paddings of a placement by percentages. A negative percentage
// leaves its value as it is. Missing references are completed from the given ones.
struct PercentLayoutParam
{
    PercentLayoutParam(Component* reference, int px, int py, int pw, int ph, int lp, int tp, int rp,
                       int bp);
    PercentLayoutParam(Component* horizontal, Component* vertical, int px, int py, int pw, int ph,
                       int lp, int tp, int rp, int bp);
    PercentLayoutParam(Component* left, Component* top, Component* right, Component* bottom, int px,
                       int py, int pw, int ph, int lp, int tp, int rp, int bp);

    void Init(Component* left, Component* top, Component* right, Component* bottom, int px, int py,
              int pw, int ph, int lp, int tp, int rp, int bp);
    void SetBorders(Component* left, Component* top, Component* right, Component* bottom);
    void SetPercentages(int px, int py, int pw, int ph);
    void SetPadding(int lp, int tp, int rp, int bp);
    void DoCalc(Component* target, Component* container) const;

    Component* mLeft = nullptr;
    Component* mTop = nullptr;
    Component* mRight = nullptr;
    Component* mBottom = nullptr;
    int32_t mXPercent = -1;
    int32_t mYPercent = -1;
    int32_t mWidthPercent = -1;
    int32_t mHeightPercent = -1;
    int32_t mLeftPadding = 0;
    int32_t mTopPadding = 0;
    int32_t mRightPadding = 0;
    int32_t mBottomPadding = 0;
};

class PercentLayout : public ChildLayoutInstructionBase
{
public:
    PercentLayout(Component* target, Component* reference, int px, int py, int pw, int ph, int lp,
                  int tp, int rp, int bp)
        : mTarget(target), mParam(reference, px, py, pw, ph, lp, tp, rp, bp)
    {}
    PercentLayout(Component* target, Component* horizontal, Component* vertical, int px, int py,
                  int pw, int ph, int lp, int tp, int rp, int bp)
        : mTarget(target), mParam(horizontal, vertical, px, py, pw, ph, lp, tp, rp, bp)
    {}
    PercentLayout(Component* target, Component* left, Component* top, Component* right,
                  Component* bottom, int px, int py, int pw, int ph, int lp, int tp, int rp, int bp)
        : mTarget(target), mParam(left, top, right, bottom, px, py, pw, ph, lp, tp, rp, bp)
    {}

    void Execute(Component* container) override { mParam.DoCalc(mTarget, container); }

    Component* mTarget;
    PercentLayoutParam mParam;
};

// Stacks components downward, below the reference or from the container's top.
class VerticalFlowLayout : public ChildLayoutInstructionBase
{
public:
    struct Entry
    {
        int32_t mGap;
        int32_t mX;
        Component* mComponent;
    };

    explicit VerticalFlowLayout(Component* reference) : mReference(reference) {}

    // A negative x keeps the component's own x.
    VerticalFlowLayout* Add(Component* c, int gap, int x);
    void Execute(Component* container) override;

    Component* mReference;
    std::list<Entry> mEntries;
};

// Centres the bounding box of the components inside the reference (or the container).
class CenterLayout : public ChildLayoutInstructionBase
{
public:
    CenterLayout(bool horizontal, bool vertical, Component* reference)
        : mHorizontal(horizontal), mVertical(vertical), mReference(reference)
    {}

    void Add(Component* c) { mComponents.push_back(c); }
    void Execute(Component* container) override;
    // Centres c, a child of reference, inside reference's own area once.
    static void Center(Component* reference, Component* c, bool horizontal, bool vertical);

    bool mHorizontal;
    bool mVertical;
    Component* mReference;
    std::list<Component*> mComponents;
};

// One to eight components, read in order; reading changes only the read position.
class ChildLayoutList
{
public:
    explicit ChildLayoutList(Component* c1, Component* c2 = nullptr, Component* c3 = nullptr,
                             Component* c4 = nullptr, Component* c5 = nullptr,
                             Component* c6 = nullptr, Component* c7 = nullptr,
                             Component* c8 = nullptr);

    void Rewind() const { mPosition = mComponents.begin(); }
    bool HasMore() const { return mPosition != mComponents.end(); }
    Component* GetNext() const;
    void AddTo(std::list<Component*>& out) const;

private:
    std::list<Component*> mComponents;
    mutable std::list<Component*>::const_iterator mPosition;
};

} // namespace QORAPI
