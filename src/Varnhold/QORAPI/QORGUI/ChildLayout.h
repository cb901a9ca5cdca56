// Child layout instructions: small counted rules, run in the order added each time a container's
// size changes, that place and size children relative to the container or to each other; the
// per-container manager that holds them with the container's layout points.
#pragma once

#include "Component.h"

#include <cstdint>
#include <list>

namespace QORAPI {

class ChildLayoutInstructionBase : public RefCount
{
public:
    virtual void Execute(Component* container);
    // True makes RemoveChild drop the instruction when the component leaves the container.
    virtual bool UsesComponent(Component* c);

    uint8_t mLayoutGroup = 0;
    bool mEnabled = true;
};

enum ChildLayoutFlag : uint32_t
{
    kLayoutSameWidth = 0x1,
    kLayoutSameHeight = 0x2,
    kLayoutSameSize = 0x3,
    kLayoutAbove = 0x100,
    kLayoutBelow = 0x200,
    kLayoutRight = 0x400,
    kLayoutLeft = 0x800,
    kLayoutSameLeft = 0x1000,
    kLayoutSameRight = 0x2000,
    kLayoutSameTop = 0x4000,
    kLayoutSameBottom = 0x8000,
    kLayoutGrowToRight = 0x10000,
    kLayoutGrowToLeft = 0x20000,
    kLayoutGrowToTop = 0x40000,
    kLayoutGrowToBottom = 0x80000,
};

// The edge relation of a target to a reference (a sibling, a layout point or the container).
class ChildLayoutInstruction : public ChildLayoutInstructionBase
{
public:
    ChildLayoutInstruction(uint32_t flags, Component* target, Component* reference, int dx, int dy,
                           int dw, int dh);

    void Execute(Component* container) override;
    bool UsesComponent(Component* c) override;

    uint32_t mFlags;
    Component* mTarget;
    Component* mReference;
    int32_t mDX;
    int32_t mDY;
    int32_t mDW;
    int32_t mDH;
};

// A named reference position held by a container outside its child list: never painted or hit.
class LayoutPoint : public Component
{};

class ChildLayoutManager : public RefCount
{
public:
    ChildLayoutManager() = default;
    ChildLayoutManager(const ChildLayoutManager&) = delete;
    ChildLayoutManager& operator=(const ChildLayoutManager&) = delete;

    void AddInstruction(ChildLayoutInstructionBase* instruction);
    void AddLayoutPoint(LayoutPoint* point);
    void ExecuteInstructions(Component* container);
    void RemoveComponent(Component* c);
    // Releases every instruction and every layout point.
    void Clear();
    void EnableInstructions(int group, bool enable);

    size_t GetInstructionCount() const { return mInstructions.size(); }
    size_t GetLayoutPointCount() const { return mLayoutPoints.size(); }

private:
    std::list<SmartPtr<ChildLayoutInstructionBase>> mInstructions;
    std::list<SmartPtr<LayoutPoint>> mLayoutPoints;
};

} // namespace QORAPI
