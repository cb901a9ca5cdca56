#include "VHCampaignProgress.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "FSFileSpec.h"
#include "VHCampaign.h"

namespace {

// Keeps each user's progress of a campaign as a text file below the start-up folder.
class FileStore : public VHCampaignProgressStore
{
public:
    bool Read(const UWideString& user, const UWideString& campaign, uint64_t checksum,
              std::vector<UWideString>& completed) override
    {
        completed.clear();
        FSFileSpec file(FileName(user, campaign));
        if (file.Open(kfsaRead) != keseOK)
            return false;
        std::string text;
        char block[1024];
        unsigned long count = 0;
        while (file.Read(block, sizeof block, count) == keseOK && count > 0)
            text.append(block, count);
        file.Close();
        std::vector<UWideString> lines =
            VHCampaignParseScenarioList(text.data(), static_cast<unsigned long>(text.size()));
        if (lines.empty() || std::strtoull(lines.front().GetText(), nullptr, 10) != checksum)
            return false;
        completed.assign(lines.begin() + 1, lines.end());
        return true;
    }

    bool Write(const UWideString& user, const UWideString& campaign, uint64_t checksum,
               const std::vector<UWideString>& completed) override
    {
        const UString folder = Folder(user);
        FSFileSpec(gStartupVolume + gStartupDirectory + "Users\\").CreateDirectory();
        FSFileSpec(gStartupVolume + gStartupDirectory +
                   UString(("Users\\" + Name(user) + "\\").c_str()))
            .CreateDirectory();
        FSFileSpec(folder).CreateDirectory();
        std::string text = std::to_string(checksum) + "\r\n";
        for (const UWideString& name : completed)
            text += std::string(name.GetText() != nullptr ? name.GetText() : "") + "\r\n";
        return VHCampaignWriteTextFile(FileName(user, campaign), text);
    }

private:
    static std::string Name(const UWideString& text)
    {
        return text.GetText() != nullptr ? text.GetText() : "";
    }
    static UString Folder(const UWideString& user)
    {
        return gStartupVolume + gStartupDirectory +
               UString(("Users\\" + Name(user) + "\\Campaign Progress\\").c_str());
    }
    static UString FileName(const UWideString& user, const UWideString& campaign)
    {
        return Folder(user) + UString((Name(campaign) + ".txt").c_str());
    }
};

FileStore sFileStore;
VHCampaignProgressStore* sStore = &sFileStore;

} // namespace

void VHCampaignProgress::SetStore(VHCampaignProgressStore* store)
{
    sStore = store != nullptr ? store : &sFileStore;
}

VHCampaignProgressStore& VHCampaignProgress::GetStore()
{
    return *sStore;
}

long VHCampaignProgress::Load(const UWideString& user, const UWideString& campaign,
                              uint64_t checksum, bool createIfMissing)
{
    mUser = user;
    mCampaign = campaign;
    mChecksum = checksum;
    if (GetStore().Read(user, campaign, checksum, mCompleted))
        return 0;
    mCompleted.clear();
    return createIfMissing ? 0 : 1;
}

bool VHCampaignProgress::AddCompletedScenario(const UWideString& scenario)
{
    if (std::find(mCompleted.begin(), mCompleted.end(), scenario) == mCompleted.end())
        mCompleted.push_back(scenario);
    return GetStore().Write(mUser, mCampaign, mChecksum, mCompleted);
}
