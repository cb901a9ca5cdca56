// The parts a toolkit control makes itself (a scroll bar's arrows, a list control's header, ...),
// which a layout reaches by their fixed names: "MODIFY UPARROW { ... }" reads keys into the part,
// and layout instructions may name it as their target or reference.
#pragma once

#include <string>
#include <vector>

#include "Component.h"

namespace QORAPI {

class ComponentConfig;

struct PredefinedChild
{
    const char* mName = nullptr;
    Component* mComponent = nullptr;
    // Makes the configuration that reads the part's keys.
    ComponentConfig* (*mConfigFactory)() = nullptr;
};

// The part named so (without case) of the owner; false when the owner's class has no such part.
bool FindPredefinedChild(Component* owner, const std::string& name, PredefinedChild& out);
// The names of the parts the owner has, in a fixed order.
std::vector<std::string> PredefinedChildNames(Component* owner);

} // namespace QORAPI
