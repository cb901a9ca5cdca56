/*
 * Keeps the player's campaign choice in one shared object and tells built-in campaigns from custom
 * ones. The name lookup runs through an overridable slot, while the checksum is taken from the
 * archive of the loaded campaign.
 */
#include "VHCampaignFormManager.h"

#include "VHCampaigns.h"
#include "VHFileChecksum.h"
#include "VHModOverridables.h"

VHCampaignFormManager& VHCampaignFormManager::Get()
{
    static VHCampaignFormManager sManager;
    return sManager;
}

namespace {

// Telling the built-in campaigns from the player's own is overridable.
using BuiltInCampaign = uint64_t (*)(const UWideString&);
// Filled during static initialization, so GetBuiltInCampaign must not be called before that.
VHModOverridable* const sBuiltInCampaignSlot =
    gVHModOverridables.Add("VHCampaignFormManager::GetBuiltInCampaign", kVHOverridablePresentation,
                           &VHCampaignFormManager::GetBuiltInCampaignBase);

} // namespace

uint64_t VHCampaignFormManager::GetBuiltInCampaign(const UWideString& name)
{
    return sBuiltInCampaignSlot->Get<BuiltInCampaign>()(name);
}

uint64_t VHCampaignFormManager::GetBuiltInCampaignBase(const UWideString& name)
{
    return VHBuiltInCampaignChecksum(name);
}

uint64_t VHCampaignFormManager::UpdateChecksum()
{
    const FSFileSpec& file = mCampaign.GetArchiveFile();
    if (file.GetFile().GetLength() == 0) {
        mChecksum = 0;
        return 0;
    }
    // VHGetFileChecksum takes folder and file name apart, so the folder is rebuilt here without
    // the name.
    FSFileSpec folder;
    folder.SetVolume(file.GetVolume());
    folder.SetDirectory(file.GetDirectory());
    mChecksum = VHGetFileChecksum(folder, file.GetFile(), 0);
    return mChecksum;
}

void VHCampaignFormManager::Reset()
{
    *this = VHCampaignFormManager();
}
