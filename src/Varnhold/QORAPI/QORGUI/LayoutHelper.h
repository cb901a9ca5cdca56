// Registers a series of child layout instructions on one container while remembering the last
// one, so that rows of similar relations take one call per component: the same relation for
// another target, or the same relation placed after the previous target (FlowRepeat).
#pragma once

#include <cstdint>

namespace QORAPI {

class Component;
class Container;

class LayoutHelper
{
public:
    explicit LayoutHelper(Container* container) : mContainer(container) {}

    // Remembers the values and registers an instruction with them (group 0: it runs at once).
    void Add(Component* target, int flags, Component* reference, int dx, int dy, int dw, int dh);
    // Another instruction with the remembered values.
    void Add();
    void Repeat(Component* target);
    void Repeat(Component* target, Component* reference);
    void Repeat(Component* target, int dx, int dy, int dw, int dh);
    // The previous target becomes the reference.
    void FlowRepeat(Component* target);
    void FlowRepeat(Component* target, int dx, int dy, int dw, int dh);

private:
    Container* mContainer;
    int32_t mFlags = 0;
    Component* mTarget = nullptr;
    Component* mReference = nullptr;
    int32_t mDX = 0;
    int32_t mDY = 0;
    int32_t mDW = 0;
    int32_t mDH = 0;
};

} // namespace QORAPI
