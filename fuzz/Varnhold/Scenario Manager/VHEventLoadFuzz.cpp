// The database's event and effect tables from any bytes: the first byte splits the input into
// the two tables. A load either succeeds with every event's effect ids read from its bytes, or
// fails as bad data with both tables emptied.
#include <cstdlib>
#include <vector>

#include "VHEvent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t split = size > 1 ? (data[0] * (size - 1)) / 255 : 0;
    const std::vector<uint8_t> events(data + 1, data + 1 + split);
    const std::vector<uint8_t> effects(data + 1 + split, data + size);
    const ESResult result = VHEvent::LoadEventBytes(events, effects);
    if (result != keseOK && (!VHEvent::sEvents.empty() || !gEventEffects.empty()))
        std::abort();
    if (result == keseOK) {
        size_t ids = 0;
        for (const VHEvent& event : VHEvent::sEvents)
            ids += event.mEffectIndices.size();
        if (ids * 4 > events.size() || VHEvent::sEvents.size() < kVHFixedEvents)
            std::abort();
        for (long id = 0; id < static_cast<long>(VHEvent::sEvents.size()); ++id)
            VHEvent::IsEvent(id);
    }
    VHEvent::Clear();
    return 0;
}
