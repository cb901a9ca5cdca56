// The record handed to Component::InitComponent once a component has been configured: a kind
// number and, for kind 2, the layout language's configuration of the component (defined there).
#pragma once

#include <cstdint>

namespace QORAPI {

class ComponentConfig;

enum ComponentInitKind : int32_t
{
    kComponentConfigInit = 2,
};

struct ComponentInit
{
    int32_t mKind = 0;
    ComponentConfig* mConfig = nullptr;
};

} // namespace QORAPI
