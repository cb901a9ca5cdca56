// The mods block of a saved game as the loader and the load screen read it: the input is the
// block. Its mod records and sections split without reading past the end; section 1 is read into
// the saved-property store of a running mod with one property of each owner kind and type, kept,
// and written again: what is kept reads back the same, and the values it holds are each valid for
// their property. The load warning is built from the records.
#include "VHFuzzSupport.h"
#include "VHModBlock.h"
#include "VHModManager.h"
#include "VHModProperties.h"

#include <cstdlib>

#include "FSMemoryFile.h"

namespace {

VHMod sMod;
long sNumbers[3] = {-1, -1, -1};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gModManager.mRoot.clear();
    sMod.mFolder = "A";
    sMod.mID = "a";
    sMod.mName = "Mod A";
    sMod.mVersion = "1";
    gModManager.mRunning.push_back(sMod);
    std::string refusal;
    sNumbers[0] = VHModDeclareProperty(sMod, 0, "hits", 0, 0, false, refusal);
    sNumbers[1] = VHModDeclareProperty(sMod, 1, "share", 1, 0.5, false, refusal);
    sNumbers[2] = VHModDeclareProperty(sMod, 2, "marked", 2, 0, false, refusal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FSMemoryFile file(256, true, 1);
    unsigned long written = 0;
    if (size > 0)
        file.Write(data, static_cast<unsigned long>(size), written);
    file.SetPosition(0, kfsoStart, false);
    std::vector<uint8_t> body;
    VHModReadBody(file, body);
    if (body.size() > kVHModBlockMaxBody || (!body.empty() && body.size() + 16 > size))
        std::abort();
    std::vector<VHModSavedMod> mods;
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    VHModReadMods(body, mods, first, second);
    if (first.size() > body.size() || second.size() > body.size())
        std::abort();
    (void)VHModBlockWarningFor(mods);

    VHModReadProperties(first);
    VHModKeepSavedProperties(true);
    for (long kind = 0; kind < 3; ++kind) {
        const long number = sNumbers[kind];
        for (const long owner : {-1L, 0L, 1L, 2L, 2147483647L})
            if (!VHModIsPropertyValue(VHModGetPropertyType(number),
                                      VHModGetProperty(number, owner)))
                std::abort();
    }
    // What was kept is written and read back to the same state.
    std::vector<uint8_t> section;
    VHModWriteProperties(section);
    const uint32_t checksum = VHModGetPropertyChecksum();
    VHModReadProperties(std::vector<uint8_t>(section.begin() + 4, section.end()));
    VHModKeepSavedProperties(true);
    if (VHModGetPropertyChecksum() != checksum)
        std::abort();
    std::vector<uint8_t> again;
    VHModWriteProperties(again);
    if (again != section)
        std::abort();
    VHModClearPropertyValues();
    return 0;
}
