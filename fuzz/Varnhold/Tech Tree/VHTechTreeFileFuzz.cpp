// A compiled dbtechtree file from any bytes, loaded as the master tree is at start-up. A tree that
// loads finds every epoch and technology by its id: it is queried, copied into a player's tree,
// checksummed and saved, none of which may stop on a verification, and its saved chunk loads into
// the copy again.
#include <cstdint>
#include <cstring>
#include <vector>

#include "ESChecksum.h"
#include "FSMemoryFile.h"
#include "VHFuzzSupport.h"
#include "VHTechTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gEpochCount = 14;
    gEpochChoiceCount = 14;
    FSMemoryFile* const file = VHFuzz::MemoryFile(data, size);
    file->Close();
    VHTechTree master;
    const ESResult loaded = master.Load(*file);
    delete file;
    if (loaded == keseOK) {
        std::vector<long> ids;
        master.GetNodeIDs(ids);
        for (const long id : ids) {
            bool researched = false;
            bool obsolete = false;
            bool editor = false;
            master.GetTechIDState(id, researched, obsolete, editor);
            master.GetEpochOf(id);
        }
        VHTechTree player;
        player = master;
        player.ResetEpochRange(0, static_cast<long>(player.mReachedEpochCount) - 1);
        ESChecksum checksum(false);
        player.GetChecksum(checksum);
        master.GetChecksum(checksum);
        FSMemoryFile saved(256, true, 1);
        if (player.Save(0, 250, saved) == keseOK) {
            saved.SetPosition(0, 0, false);
            VHTechTree copy;
            copy = master;
            copy.Load(0, 250, saved);
            copy.ApplySavedState(true, true);
            copy.GetChecksum(checksum);
        }
    }
    master.UnloadAll();
    gEpochCount = 14;
    gEpochChoiceCount = 14;
    return 0;
}
