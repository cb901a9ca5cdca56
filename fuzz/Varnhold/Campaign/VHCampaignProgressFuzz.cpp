// A user's campaign progress file from any bytes: the archive "Users\default\Crusade123456.kxa"
// under a scratch start-up folder, loaded as the campaign screens load it. It loads with a list
// of completed scenarios (a name and points each) or is treated as no progress; nothing it holds
// crashes the reader.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "FSFileSpec.h"
#include "VHCampaignProgress.h"
#include "VHFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const VHFuzz::Scratch& scratch = VHFuzz::Scratch::Get();
    static const bool started = [&scratch] {
        std::filesystem::create_directories(scratch.Native("Users/default"));
        return FSInitialize(UString(scratch.Game("").c_str())) == keseOK;
    }();
    if (!started)
        std::abort();
    scratch.Write("Users/default/Crusade123456.kxa", data, size);
    VHCampaignProgress progress;
    const long loaded = progress.Load(UWideString("default"), UWideString("Crusade"), 123456);
    const std::vector<UWideString>& completed = progress.GetCompletedScenarios();
    if (loaded != 0 && !completed.empty())
        std::abort();
    if (progress.GetCivilizationPoints().size() != completed.size())
        std::abort();
    return 0;
}
