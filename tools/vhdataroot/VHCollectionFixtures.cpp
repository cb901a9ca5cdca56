// Resource collection files laid out as the format has them, from a list of entries, and the
// collection fixtures built with them.
#include "VHGUIFixtures.h"

#include "VHFixtureBytes.h"

namespace VHGUIFixtures {
namespace {

using Bytes = std::vector<uint8_t>;

std::vector<CollectionEntry> Sample(const Bytes& bmp, const Bytes& gif)
{
    // Entries 1, 3 and 5 carry their content in the text alone, while 6 and 7 name a file but hold
    // no bytes, so empty data is covered too.
    return {
        {1, 1, "greeting", "Hello\tthere\\", {}},
        {2, 2, "blob", "blob.bin", {1, 2, 3, 4, 5}},
        {3, 3, "accent", "F80", {}},
        {4, 0, "logo", "art\\logo.bmp", bmp},
        {5, 4, "title", "Arial, BOLD ITALIC, 12", {}},
        {6, 0, "empty", "none.bmp", {}},
        {7, 2, "nothing", "none.bin", {}},
        {8, 0, "spinner", "spin.gif", gif},
    };
}

// A fixture made earlier in the same list.
const Bytes& Named(const std::vector<Fixture>& all, const std::string& name)
{
    // Static, so the reference returned for an unknown name stays valid; the caller then gets
    // empty bytes, not an error.
    static const Bytes none;
    for (const Fixture& f : all)
        if (f.mName == name)
            return f.mBytes;
    return none;
}

} // namespace

std::vector<uint8_t> CollectionBytes(const std::vector<CollectionEntry>& entries, const bool magic)
{
    Bytes b;
    if (magic) {
        b.insert(b.end(), {'Q', 'R', 'K'});
        Put32(b, 1);
    }
    // The table follows the data, so its offset is unknown here: four zero bytes hold the place
    // and are overwritten below, low byte first.
    const size_t tablePlace = b.size();
    Put32(b, 0);
    std::vector<uint32_t> offsets;
    for (const CollectionEntry& e : entries) {
        // Offsets count from the file's start, header included. With the magic, the sample's data
        // begins at 11: entries 1 and 2 both get 11, as 1 is empty, and entry 3 gets 16. An offset
        // set in the entry replaces the computed one, but its data is still written.
        offsets.push_back(static_cast<uint32_t>(e.mOffset >= 0 ? e.mOffset : b.size()));
        b.insert(b.end(), e.mData.begin(), e.mData.end());
    }
    const auto table = static_cast<uint32_t>(b.size());
    for (size_t i = 0; i < 4; ++i)
        b[tablePlace + i] = static_cast<uint8_t>(table >> (8 * i));
    Put32(b, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const CollectionEntry& e = entries[i];
        Put32(b, static_cast<uint32_t>(e.mId));
        Put16(b, e.mType);
        Put32(b, offsets[i]);
        Put16(b, static_cast<uint32_t>(e.mName.size()));
        b.insert(b.end(), e.mName.begin(), e.mName.end());
        Put16(b, static_cast<uint32_t>(e.mText.size()));
        // The cast keeps a char above 127 from being sign-extended when widened to 16 bits.
        for (const char c : e.mText)
            Put16(b, static_cast<uint8_t>(c));
    }
    return b;
}

std::vector<CollectionEntry> SampleCollection()
{
    return Sample(FixtureBytes("bmp24.bmp"), FixtureBytes("gif-two-frames.gif"));
}

void AddCollectionFixtures(std::vector<Fixture>& all)
{
    // Both images must already be in the list, or their entries end up empty.
    const std::vector<CollectionEntry> sample =
        Sample(Named(all, "bmp24.bmp"), Named(all, "gif-two-frames.gif"));
    all.push_back({"collection.res", CollectionBytes(sample, true)});
    all.push_back({"collection-old.res", CollectionBytes(sample, false)});
}

} // namespace VHGUIFixtures
