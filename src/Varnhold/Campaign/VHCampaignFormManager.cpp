#include "VHCampaignFormManager.h"

#include "VHCampaigns.h"
#include "VHFileChecksum.h"

VHCampaignFormManager& VHCampaignFormManager::Get()
{
    static VHCampaignFormManager sManager;
    return sManager;
}

uint64_t VHCampaignFormManager::GetBuiltInCampaign(const UWideString& name)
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
