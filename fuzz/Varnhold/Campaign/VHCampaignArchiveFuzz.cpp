// A campaign archive from any bytes: loaded from the scratch folder's "Campaigns\" with the
// scenario check against the scratch data path (which holds one scenario). A load either fails
// with a text and an empty campaign or gives names that are single path components or checked.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FSPath.h"
#include "VHCampaign.h"
#include "VHFuzzSupport.h"

namespace {

FSPath* DataPath(const VHFuzz::Scratch& scratch)
{
    static FSPath* sPath = nullptr;
    if (sPath == nullptr) {
        std::filesystem::create_directories(scratch.Native("Scenarios"));
        std::filesystem::create_directories(scratch.Native("Campaigns"));
        scratch.Write("Scenarios/First.scn", reinterpret_cast<const uint8_t*>("x"), 1);
        FSFileSpec folder;
        FSGetVolumeAndDirectory(UString(scratch.Game("").c_str()), folder);
        sPath = new FSPath();
        sPath->AddDirectory(folder, true);
    }
    return sPath;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const VHFuzz::Scratch& scratch = VHFuzz::Scratch::Get();
    FSPath* const path = DataPath(scratch);
    scratch.Write("Campaigns/in.kxa", data, size);
    FSPath* const previous = gDataPath;
    gDataPath = path;
    for (const bool check : {true, false}) {
        VHCampaign campaign;
        UWideString error;
        const bool loaded = campaign.Load(UString("Campaigns\\in.kxa"), error, false, check);
        if (!loaded && (error.IsEmpty() || !campaign.GetScenarios().empty()))
            std::abort();
    }
    gDataPath = previous;
    return 0;
}
