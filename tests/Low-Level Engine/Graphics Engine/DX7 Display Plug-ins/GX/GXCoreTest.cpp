/*
 * Checks the parts of the display core that need no GPU: options read from environment variables,
 * the order and naming of adapters, ring buffer offsets, sampler keys and the moment the shut-down
 * functions run. The option tests set a variable through a scoped guard and then read all options
 * afresh, so a guard must live until the read is done. The ring and shut-down tests build a GXCore
 * of their own on the stack and set its fields directly, without starting it.
 */
#include "GXCore.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Holds an environment variable for one scope; a null value unsets it instead. The destructor
// removes the variable and does not bring back an earlier value. Only the name's pointer is kept,
// so the name must outlive the guard, as the literals used here do.
struct ScopedEnvironment
{
    ScopedEnvironment(const char* const name, const char* const value) : mName(name)
    {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() { unsetenv(mName); }
    const char* mName;
};

TEST(GXCore, VH_WGPU_BACKENDNamesOneBackendInAnyLetterCase)
{
    const std::vector<WGPUBackendType> defaults = {WGPUBackendType_Vulkan, WGPUBackendType_Metal,
                                                   WGPUBackendType_D3D12};
    // A known name replaces the whole default list with one backend, even one outside that list
    // such as OpenGL; an unknown name like "directx" leaves the defaults in place.
    const struct
    {
        const char* value;
        std::vector<WGPUBackendType> backends;
    } cases[] = {
        {nullptr, defaults},
        {"Metal", {WGPUBackendType_Metal}},
        {"VULKAN", {WGPUBackendType_Vulkan}},
        {"dx12", {WGPUBackendType_D3D12}},
        {"gl", {WGPUBackendType_OpenGL}},
        {"directx", defaults},
    };
    for (const auto& c : cases) {
        const ScopedEnvironment backend("VH_WGPU_BACKEND", c.value);
        EXPECT_EQ(GXReadInstanceOptions().backends, c.backends) << (c.value ? c.value : "unset");
    }
}

TEST(GXCore, VH_WGPU_FLAGSIsReadWithTheBaseOfItsPrefix)
{
    // A prefix of 0x means hexadecimal and a leading 0 octal, so "010" is 8 and not 10; an unset
    // variable gives 0.
    const struct
    {
        const char* value;
        uint64_t flags;
    } cases[] = {{nullptr, 0}, {"0x3", 3}, {"010", 8}, {"12", 12}};
    for (const auto& c : cases) {
        const ScopedEnvironment flags("VH_WGPU_FLAGS", c.value);
        EXPECT_EQ(GXReadInstanceOptions().flags, c.flags) << (c.value ? c.value : "unset");
    }
}

TEST(GXCore, VH_WGPU_FALLBACKWithAnyValueForcesTheFallbackAdapter)
{
    {
        const ScopedEnvironment fallback("VH_WGPU_FALLBACK", "");
        EXPECT_TRUE(GXReadInstanceOptions().forceFallback);
    }
    // The guard's block has ended and unset the variable, so this reads the options without it.
    EXPECT_FALSE(GXReadInstanceOptions().forceFallback);
    const ScopedEnvironment compiler("VH_WGPU_DX12_COMPILER", "DXC");
    EXPECT_EQ(GXReadInstanceOptions().dx12Compiler, 1);
}

// The vendor is the same for every entry, so entries in these tests differ only by name, type and
// device.
GXAdapterEntry Entry(const char* const name, const uint32_t type, const uint32_t device)
{
    GXAdapterEntry entry;
    entry.name = name;
    entry.type = type;
    entry.vendorID = 0x10DE;
    entry.deviceID = device;
    return entry;
}

TEST(GXCore, ListsDiscreteThenIntegratedThenOtherAdaptersAfterTheSystemsChoice)
{
    // The entry already in the list stands for the system's choice and stays first, even when
    // discrete adapters arrive. A repeat of it and a CPU adapter are refused. The others are
    // placed by type, and within one type by arrival: "Discrete two" follows "Discrete", and
    // "Second integrated" goes before the earlier "Other".
    std::vector<GXAdapterEntry> list = {Entry("Integrated", WGPUAdapterType_IntegratedGPU, 1)};
    EXPECT_FALSE(GXInsertAdapter(list, Entry("Integrated", WGPUAdapterType_IntegratedGPU, 1)));
    EXPECT_TRUE(GXInsertAdapter(list, Entry("Other", WGPUAdapterType_Unknown, 5)));
    EXPECT_TRUE(
        GXInsertAdapter(list, Entry("Second integrated", WGPUAdapterType_IntegratedGPU, 4)));
    EXPECT_TRUE(GXInsertAdapter(list, Entry("Discrete", WGPUAdapterType_DiscreteGPU, 2)));
    EXPECT_FALSE(GXInsertAdapter(list, Entry("Software", WGPUAdapterType_CPU, 3)));
    EXPECT_TRUE(GXInsertAdapter(list, Entry("Discrete two", WGPUAdapterType_DiscreteGPU, 6)));
    std::vector<std::string> names;
    for (const GXAdapterEntry& entry : list)
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Integrated", "Discrete", "Discrete two",
                                               "Second integrated", "Other"}));
}

TEST(GXCore, ASoftwareSystemChoiceIsNamedSo)
{
    const std::vector<GXAdapterEntry> list = {Entry("llvmpipe", WGPUAdapterType_CPU, 0)};
    EXPECT_EQ(GXAdapterNames(list), std::vector<std::string>{"llvmpipe (software)"});
}

TEST(GXCore, RingAlignsTheOffsetAndZeroesThePadding)
{
    GXCore core;
    // A stand-in handle: the ring is chosen by its buffer, and nothing is drawn here.
    core.uniformRing = reinterpret_cast<WGPUBuffer>(uintptr_t{0x10});
    core.uniformStaging.assign(1024, 0xEE);
    unsigned long used = 300;
    const uint8_t data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The offset 300 is raised to the next multiple of 256, which is 512. Ten bytes end at 522,
    // and the used count is rounded up to a multiple of 4, giving 524. Bytes 522 and 523 are
    // therefore zeroed, and 524 keeps its 0xEE.
    EXPECT_EQ(core.Ring(core.uniformRing, used, 1024, data, sizeof data, 256), 512u);
    EXPECT_EQ(used, 524u);
    EXPECT_EQ(core.uniformStaging[521], 10);
    EXPECT_EQ(core.uniformStaging[522], 0);
    EXPECT_EQ(core.uniformStaging[523], 0);
    EXPECT_EQ(core.uniformStaging[524], 0xEE);
}

TEST(GXCore, ARingRequestThatDoesNotFitSubmitsAndStartsAtZero)
{
    GXCore core;
    unsigned long used = 1000;
    const uint8_t data[64] = {};
    // 1000 + 64 is past the capacity of 1024, so the ring submits once and places the data at 0,
    // leaving 64 bytes used.
    EXPECT_EQ(core.Ring(nullptr, used, 1024, data, sizeof data, 4), 0u);
    EXPECT_EQ(used, 64u);
    EXPECT_EQ(core.submissionCount, 1u);
}

TEST(GXCore, SamplerKeysAndTheSamplersTheyStandFor)
{
    // Each argument takes two bits, the first lowest and the last highest: 3 + (2 << 2) + (2 << 4)
    // + (1 << 6) = 0x6B.
    EXPECT_EQ(GXSamplerKey(3, 2, 2, 1), 0x6Bu);
    EXPECT_EQ(GXSamplerKey(3, 1, 1, 1), 0x57u);
    const WGPUSamplerDescriptor smooth = GXSamplerDescription(0x6B);
    EXPECT_EQ(smooth.addressModeU, WGPUAddressMode_ClampToEdge);
    EXPECT_EQ(smooth.minFilter, WGPUFilterMode_Linear);
    EXPECT_EQ(smooth.magFilter, WGPUFilterMode_Linear);
    EXPECT_EQ(smooth.lodMaxClamp, 0.0f);
    const WGPUSamplerDescriptor mipped = GXSamplerDescription(GXSamplerKey(1, 1, 1, 3));
    EXPECT_EQ(mipped.addressModeU, WGPUAddressMode_Repeat);
    EXPECT_EQ(mipped.minFilter, WGPUFilterMode_Nearest);
    EXPECT_EQ(mipped.mipmapFilter, WGPUMipmapFilterMode_Linear);
    EXPECT_EQ(mipped.lodMaxClamp, 32.0f);
    EXPECT_EQ(GXSamplerDescription(GXSamplerKey(2, 0, 0, 2)).addressModeV,
              WGPUAddressMode_MirrorRepeat);
}

// The shut-down functions run while the core still holds its containers.
GXCore* sEnding = nullptr;
// Stays 0 if the function does not run or finds the map already emptied, so either case fails the
// test.
size_t sSamplersSeen = 0;

TEST(GXCore, ShutdownFunctionsRunBeforeTheCoreFreesItsContainers)
{
    sSamplersSeen = 0;
    {
        GXCore core;
        core.samplers[7] = nullptr;
        sEnding = &core;
        // Runs when the block ends and the core is destroyed. It reaches the core through sEnding,
        // which must be set before then; the null sampler still counts as one map entry.
        core.shutdownFunctions.push_back([] { sSamplersSeen = sEnding->samplers.size(); });
    }
    EXPECT_EQ(sSamplersSeen, 1u);
}

} // namespace
