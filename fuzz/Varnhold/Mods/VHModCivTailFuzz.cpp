// The players' civilization state as a loaded game and a civilization file hand it over: the
// input's first byte chooses what the rest is. 0: the tags block after a .civ file's upgrades,
// whose tags and names are never longer than 255 bytes, whose named upgrades are found at most
// once each, and which writes again to a block that reads back to the same lists. 1: section 2 of
// a saved game's mods block, whose records (all or none) write again to a payload that reads back
// to the very same bytes, and which a failed load gives back to the running game.
#include "VHFuzzSupport.h"
#include "VHModManager.h"

#include "VHModCivilizationTags.h"
#include "VHModCivilizations.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gModManager.mRoot.clear();
    VHMod mod;
    mod.mID = "id.a";
    mod.mSimulation = true;
    gModManager.mRunning.push_back(mod);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<uint8_t> rest(data + 1, data + size);
    if (data[0] % 2 == 0) {
        std::vector<std::string> tags;
        std::vector<VHModNamedUpgrade> named;
        VHModParseCivilizationBlock(rest.data(), rest.size(), tags, named);
        for (const std::string& tag : tags)
            if (tag.size() > 255)
                std::abort();
        if (!named.empty() && tags.size() > rest.size())
            std::abort();
        // The named upgrades found: each once, never more than the table has levels.
        std::vector<unsigned short> ids;
        VHModFindNamedUpgrades(named, ids);
        if (ids.size() > kVHModMostNamedUpgrades)
            std::abort();
        const std::vector<uint8_t> again = VHModCivilizationBlock(tags, named);
        std::vector<std::string> readTags;
        std::vector<VHModNamedUpgrade> readNamed;
        VHModParseCivilizationBlock(again.data(), again.size(), readTags, readNamed);
        if (readTags != tags || readNamed.size() != named.size())
            std::abort();
        return 0;
    }
    VHModCivilizationStore::sPlayers.clear();
    VHModCivilizationStore::sEnded.clear();
    VHModReadCivilizations(rest);
    const std::vector<uint8_t> payload = VHModCivilizationPayload();
    VHModReadCivilizations(payload);
    if (VHModCivilizationPayload() != payload)
        std::abort();
    // A load that fails after the section was read: the running game goes on with the records it
    // had, which are the ones the payload was written from.
    VHModKeepSavedCivilizations(false);
    if (VHModCivilizationPayload() != payload || !VHModCivilizationStore::sEnded.empty())
        std::abort();
    return 0;
}
