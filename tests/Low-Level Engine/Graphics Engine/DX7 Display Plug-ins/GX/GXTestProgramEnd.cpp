// A test program that draws on the WebGPU library ends the display back end when its tests are
// done, before main returns: the software Vulkan driver's threads run until the device and the
// instance are let go, and none of them may still run while the leak checker looks at the heap
// and the process's static objects are destroyed. Linked into every test program that starts the
// display back end.
#include "GXCore.h"

#include <gtest/gtest.h>

namespace {

class GXShutDownAtTheEnd : public testing::Environment
{
public:
    void TearDown() override { GXShutdown(); }
};

// GoogleTest owns the environment and runs its TearDown after the last test.
testing::Environment* const sShutDownAtTheEnd =
    testing::AddGlobalTestEnvironment(new GXShutDownAtTheEnd);

} // namespace
