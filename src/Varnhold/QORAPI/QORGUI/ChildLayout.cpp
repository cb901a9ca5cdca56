/*
 * Positions children by running a list of rules: ExecuteInstructions calls each enabled rule,
 * which reads its reference's rectangle, works out a new one for its target and applies it at
 * once. Later rules build on earlier results, so the order of adding matters. The manager holds
 * counted references to rules and layout points, but a rule has plain pointers to its components,
 * so RemoveComponent must drop it before either one dies.
 */
#include "ChildLayout.h"

#include "Container.h"

#include <vector>

namespace QORAPI {

void ChildLayoutInstructionBase::Execute(Component*) {}

bool ChildLayoutInstructionBase::UsesComponent(Component*)
{
    return false;
}

ChildLayoutInstruction::ChildLayoutInstruction(const uint32_t flags, Component* const target,
                                               Component* const reference, const int dx,
                                               const int dy, const int dw, const int dh)
    : mFlags(flags), mTarget(target), mReference(reference), mDX(dx), mDY(dy), mDW(dw), mDH(dh)
{}

void ChildLayoutInstruction::Execute(Component* const container)
{
    if (mTarget == nullptr || mReference == nullptr)
        return;
    QORRectangle ref = mReference->GetRect();
    // Children use coordinates relative to their parent, so the container itself counts as
    // starting at 0,0; its own position would shift the target by that much.
    if (mReference == static_cast<Component*>(mTarget->GetParent()) || mReference == container)
        ref = QORRectangle(0, 0, mReference->GetWidth(), mReference->GetHeight());
    const int right = ref.x + ref.width;
    const int bottom = ref.y + ref.height;
    int x = mTarget->GetX();
    int y = mTarget->GetY();
    int w = mTarget->GetWidth();
    int h = mTarget->GetHeight();
    // Lower bits first: widths and heights are final before the edges that use them, and the
    // grow bits use the final position.
    if ((mFlags & kLayoutSameWidth) != 0)
        w = ref.width + mDW;
    if ((mFlags & kLayoutSameHeight) != 0)
        h = ref.height + mDH;
    if ((mFlags & kLayoutAbove) != 0)
        y = ref.y - h + mDY;
    if ((mFlags & kLayoutBelow) != 0)
        y = bottom + mDY;
    if ((mFlags & kLayoutRight) != 0)
        x = right + mDX;
    if ((mFlags & kLayoutLeft) != 0)
        x = ref.x - w + mDX;
    if ((mFlags & kLayoutSameLeft) != 0)
        x = ref.x + mDX;
    // With a right edge of 110, a width of 30 and mDX of -4, x is 76.
    if ((mFlags & kLayoutSameRight) != 0)
        x = right - w + mDX;
    if ((mFlags & kLayoutSameTop) != 0)
        y = ref.y + mDY;
    if ((mFlags & kLayoutSameBottom) != 0)
        y = bottom - h + mDY;
    // Growing keeps x and changes the width: x 20, right edge 200 and mDW -10 give 170. If several
    // bits set the same value, the last test wins.
    if ((mFlags & kLayoutGrowToRight) != 0)
        w = right - x + mDW;
    if ((mFlags & kLayoutGrowToLeft) != 0)
        w = ref.x - x + mDW;
    if ((mFlags & kLayoutGrowToTop) != 0)
        h = ref.y - y + mDH;
    if ((mFlags & kLayoutGrowToBottom) != 0)
        h = bottom - y + mDH;
    mTarget->SetPosSize(x, y, w, h);
}

bool ChildLayoutInstruction::UsesComponent(Component* const c)
{
    return c == mTarget || c == mReference;
}

void ChildLayoutManager::AddInstruction(ChildLayoutInstructionBase* const instruction)
{
    mInstructions.emplace_back(instruction);
}

void ChildLayoutManager::AddLayoutPoint(LayoutPoint* const point)
{
    mLayoutPoints.emplace_back(point);
}

void ChildLayoutManager::ExecuteInstructions(Component* const container)
{
    // An instruction may resize a child container whose own layout changes this list's owner
    // (removing a child drops instructions): the pass runs over the instructions of the moment.
    const std::vector<SmartPtr<ChildLayoutInstructionBase>> pass(mInstructions.begin(),
                                                                 mInstructions.end());
    for (const SmartPtr<ChildLayoutInstructionBase>& instruction : pass) {
        // Read at the moment of the call, so a rule disabled earlier in this pass is skipped.
        if (instruction->mEnabled)
            instruction->Execute(container);
    }
}

void ChildLayoutManager::RemoveComponent(Component* const c)
{
    for (auto it = mInstructions.begin(); it != mInstructions.end();) {
        if ((*it)->UsesComponent(c)) {
            // A pass that still holds it skips it.
            (*it)->mEnabled = false;
            it = mInstructions.erase(it);
        } else
            ++it;
    }
}

void ChildLayoutManager::Clear()
{
    // The lists are emptied before anything is released, so code run by a release finds no
    // half-cleared list.
    std::list<SmartPtr<ChildLayoutInstructionBase>> instructions;
    instructions.swap(mInstructions);
    for (const SmartPtr<ChildLayoutInstructionBase>& instruction : instructions)
        instruction->mEnabled = false;
    std::list<SmartPtr<LayoutPoint>> points;
    points.swap(mLayoutPoints);
    for (const SmartPtr<LayoutPoint>& point : points)
        point->mParent = nullptr;
}

// Only sets the flag; nothing moves until a pass runs. A rule's group is stored in 8 bits, so a
// number outside 0 to 255 matches none.
void ChildLayoutManager::EnableInstructions(const int group, const bool enable)
{
    for (const SmartPtr<ChildLayoutInstructionBase>& instruction : mInstructions) {
        if (instruction->mLayoutGroup == group)
            instruction->mEnabled = enable;
    }
}

} // namespace QORAPI
