// A campaign archive from any bytes opened in the campaign editor: "Campaigns\in.kxa" of a
// scratch data folder that holds one scenario, loaded, its available scenarios rebuilt (with the
// check of its packed scenarios against their files), its lock asked, and, when it is unlocked
// and loaded, saved again under its own name. A load fails with a text and leaves the campaign as
// it was, or gives a campaign the editor works on; nothing it holds crashes the editor or writes
// outside the campaigns folder.
#include <cstdlib>
#include <filesystem>

#include "VHCampaignEditorBehavior.h"
#include "VHFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const VHFuzz::Scratch& scratch = VHFuzz::Scratch::Get();
    static const bool made = [&scratch] {
        std::filesystem::create_directories(scratch.Native("Scenarios"));
        std::filesystem::create_directories(scratch.Native("Campaigns"));
        scratch.Write("Scenarios/First.scn", reinterpret_cast<const uint8_t*>("x"), 1);
        return true;
    }();
    (void)made;
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::directory_iterator(scratch.Native("Campaigns"), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    scratch.Write("Campaigns/in.kxa", data, size);
    VHCampaignEditorBehavior editor;
    editor.SetDataFolder(UString(scratch.Game("").c_str()));
    if (editor.New() != 0)
        std::abort();
    UWideString error;
    const bool loaded = editor.Load(UString("in.kxa"), error);
    if (!loaded && error.IsEmpty())
        std::abort();
    editor.Reset();
    if (loaded && editor.GetIsUnlocked()) {
        UWideString saveError;
        editor.Save(saveError);
    }
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(scratch.Native(""), ignored)) {
        const std::string folder = entry.path().parent_path().filename().string();
        if (entry.is_regular_file() && folder != "Campaigns" && folder != "Scenarios")
            std::abort();
    }
    return 0;
}
