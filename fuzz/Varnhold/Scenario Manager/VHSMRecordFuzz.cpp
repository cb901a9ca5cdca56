// A scenario record read from any bytes: byte 0 chooses the record (bits 0 and 1: object,
// condition, area, or with 3 the whole scenario manager's chunk, or its text file when bit 7 is
// set too) and the version of the scenario chunk (minor 200, 205 or 231); the rest is the record.
// A record or chunk that loads saves and loads again to the same bytes; a damaged one fails with a
// result and never crashes or sizes a list beyond its bytes. A text file is imported with and
// without validation into a fresh manager, which then exports its texts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMObject.h"
#include "VHScenarioManager.h"

namespace {

constexpr unsigned long kMinors[3] = {200, 205, 231};
constexpr unsigned long kCurrentMinor = 231;

template <class Record>
std::vector<unsigned char> Saved(Record& record)
{
    FSMemoryFile file(64, true, 1);
    if (record.Save(0, kCurrentMinor, file) != keseOK)
        std::abort();
    unsigned long length = 0;
    file.GetLength(length);
    std::vector<unsigned char> bytes(length + 1);
    unsigned long count = 0;
    file.SetPosition(0, 0, false);
    if (length > 0)
        file.Read(bytes.data(), length, count);
    bytes.resize(length);
    return bytes;
}

template <class Record>
void RoundTrip(const uint8_t* data, size_t size, unsigned long minor)
{
    unsigned char* const buffer = new unsigned char[size + 1];
    if (size > 0)
        std::memcpy(buffer, data, size);
    FSMemoryFile file(buffer, static_cast<unsigned long>(size), 64, true);
    Record record;
    if (record.Load(0, minor, file) != keseOK)
        return;
    const std::vector<unsigned char> bytes = Saved(record);
    unsigned char* const copy = new unsigned char[bytes.size() + 1];
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    FSMemoryFile again(copy, static_cast<unsigned long>(bytes.size()), 64, true);
    Record reloaded;
    if (reloaded.Load(0, kCurrentMinor, again) != keseOK || Saved(reloaded) != bytes)
        std::abort();
}

// The text file after its version line, version 1 or (bit 6) 0.
void ImportText(const uint8_t* data, size_t size, long version)
{
    for (const bool validate : {true, false}) {
        unsigned char* const buffer = new unsigned char[size + 1];
        if (size > 0)
            std::memcpy(buffer, data, size);
        FSMemoryFile file(buffer, static_cast<unsigned long>(size), 64, true);
        VHScenarioManager manager;
        const ESResult result = manager.ImportTriggerText(file, version, validate);
        if (result != keseOK && result != keseBadData)
            std::abort();
        FSMemoryFile out(64, true, 1);
        if (manager.ExportText(out) != keseOK)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned long minor = kMinors[(data[0] >> 2) % 3];
    switch (data[0] & 3) {
    case 0: RoundTrip<VHSMObject>(data + 1, size - 1, minor); break;
    case 1: RoundTrip<VHSMCondition>(data + 1, size - 1, minor); break;
    case 2: RoundTrip<VHSMArea>(data + 1, size - 1, minor); break;
    default:
        if ((data[0] & 0x80) != 0)
            ImportText(data + 1, size - 1, (data[0] & 0x40) != 0 ? 0 : 1);
        else
            RoundTrip<VHScenarioManager>(data + 1, size - 1, minor);
        break;
    }
    return 0;
}
