// A music segment of any bytes after a first byte of choices, loaded with its references (its
// style the same bytes; its instrument collection the built-in bank, as for a collection a mod
// names but does not ship) and played on the synthesizer's performance: at once, then a transition
// with the embellishment the first byte picks, at a groove level, rendered for a second and a half
// in blocks, then stopped and rendered out. se_music stops at the readers; this target plays what
// they read. Nothing is read outside the buffers, no block takes unbounded time or memory, and
// every rendered sample is a number.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "DMFormat.h"
#include "DMLoader.h"
#include "DMPerformance.h"

namespace {

struct Served
{
    const std::uint8_t* mData;
    std::size_t mSize;
};

void* Serve(void* context, const char* name, std::size_t* size)
{
    const Served& served = *static_cast<Served*>(context);
    *size = 0;
    // Collections (".dls", ".sf2") are not served: the built-in bank stands in.
    const std::size_t length = std::strlen(name);
    if (served.mSize == 0 || (length >= 4 && (std::strcmp(name + length - 4, ".dls") == 0 ||
                                              std::strcmp(name + length - 4, ".sf2") == 0)))
        return nullptr;
    void* const block = std::malloc(served.mSize);
    std::memcpy(block, served.mData, served.mSize);
    *size = served.mSize;
    return block;
}

constexpr std::uint32_t kRate = 22050;
constexpr std::uint64_t kBlock = 512;

void Render(DMPerformance& performance, const std::uint64_t frames)
{
    std::vector<float> out(2 * kBlock);
    for (std::uint64_t done = 0; done < frames; done += kBlock) {
        std::fill(out.begin(), out.end(), 0.0f);
        performance.Render(out.data(), kBlock, kDMRenderFloatStereoAdd);
        for (const float sample : out)
            if (!std::isfinite(sample))
                std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || size > 65536)
        return 0;
    const std::uint8_t flags = data[0];
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    Served served{bytes.data(), bytes.size()};
    DMLoader loader(kDMLoaderLoadReferences);
    loader.SetResolver(Serve, &served);
    const std::shared_ptr<DMSegment> segment = loader.GetSegment("input.sgt");
    if (segment == nullptr)
        return 0;
    std::unique_ptr<DMPerformance> performance(DMCreatePerformance(kRate));
    if (performance == nullptr)
        std::abort();
    performance->SetGrooveLevel(static_cast<std::uint8_t>(flags * 7));
    if (!performance->PlaySegment(segment, kDMTimingNow))
        return 0;
    Render(*performance, kRate / 2);
    (void)performance->PlayTransition(segment, flags % 8,
                                      (flags & 8) != 0 ? kDMTimingMeasure : kDMTimingNow);
    Render(*performance, kRate);
    performance->Stop(100);
    Render(*performance, kRate / 4);
    return 0;
}
