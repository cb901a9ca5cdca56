#include "LayoutHelper.h"

#include "ChildLayout.h"
#include "Container.h"

namespace QORAPI {

void LayoutHelper::Add(Component* const target, const int flags, Component* const reference,
                       const int dx, const int dy, const int dw, const int dh)
{
    mTarget = target;
    mFlags = flags;
    mReference = reference;
    mDX = dx;
    mDY = dy;
    mDW = dw;
    mDH = dh;
    Add();
}

void LayoutHelper::Add()
{
    if (mContainer == nullptr || mTarget == nullptr)
        return;
    mContainer->AddChildLayout(new ChildLayoutInstruction(static_cast<uint32_t>(mFlags), mTarget,
                                                          mReference, mDX, mDY, mDW, mDH),
                               0);
}

void LayoutHelper::Repeat(Component* const target)
{
    Add(target, mFlags, mReference, mDX, mDY, mDW, mDH);
}

void LayoutHelper::Repeat(Component* const target, Component* const reference)
{
    Add(target, mFlags, reference, mDX, mDY, mDW, mDH);
}

void LayoutHelper::Repeat(Component* const target, const int dx, const int dy, const int dw,
                          const int dh)
{
    Add(target, mFlags, mReference, dx, dy, dw, dh);
}

void LayoutHelper::FlowRepeat(Component* const target)
{
    Add(target, mFlags, mTarget, mDX, mDY, mDW, mDH);
}

void LayoutHelper::FlowRepeat(Component* const target, const int dx, const int dy, const int dw,
                              const int dh)
{
    Add(target, mFlags, mTarget, dx, dy, dw, dh);
}

} // namespace QORAPI
