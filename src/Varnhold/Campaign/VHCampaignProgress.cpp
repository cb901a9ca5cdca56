#include "VHCampaignProgress.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FSArchive.h"
#include "FSFileSpec.h"
#include "VHCampaign.h"

namespace {

// The progress archive's tags.
constexpr const char* kChecksumTag = "Checksum";
constexpr const char* kCountTag = "NumScenariosCompleted";
constexpr const char* kNameTag = "ScenarioName";
constexpr const char* kPointsTag = "NumCivPointsAvailable";
constexpr unsigned long kDictionarySize = 4096;

std::string Text(const UWideString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// A tag of an entry: the key and the entry's index as three digits.
UWideString IndexedTag(const char* key, size_t index)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s%.03zu", key, index);
    return UWideString(text);
}

// Keeps each user's progress of a campaign as an archive in the user's folder below the start-up
// folder: "Users\<user>\<campaign><checksum>.kxa", its counts and names as tags. User and campaign
// names become parts of the path: only single path components are taken.
class ArchiveStore : public VHCampaignProgressStore
{
public:
    bool Read(const UWideString& user, const UWideString& campaign, uint64_t checksum,
              std::vector<UWideString>& completed) override
    {
        completed.clear();
        if (!IsPathPart(user, campaign))
            return false;
        FSArchive archive{FSFileSpec(FileName(user, campaign, checksum))};
        if (archive.Open() != keseOK)
            return false;
        UWideString value;
        if (archive.GetTag(UWideString(kChecksumTag), value) != keseOK ||
            std::strtoull(value.GetText(), nullptr, 10) != checksum) {
            archive.Close();
            return false;
        }
        const unsigned long count = archive.GetTag(UWideString(kCountTag), value) == keseOK
                                        ? std::strtoul(value.GetText(), nullptr, 10)
                                        : 0;
        for (unsigned long i = 0; i < count; ++i) {
            if (archive.GetTag(IndexedTag(kNameTag, i), value) != keseOK)
                break;
            completed.push_back(value);
        }
        archive.Close();
        return true;
    }

    bool Write(const UWideString& user, const UWideString& campaign, uint64_t checksum,
               const std::vector<UWideString>& completed) override
    {
        if (!IsPathPart(user, campaign))
            return false;
        FSFileSpec(gStartupVolume + gStartupDirectory + "Users\\").CreateDirectory();
        const UString folder = Folder(user);
        FSFileSpec(folder).CreateDirectory();
        FSArchive archive{FSFileSpec(FileName(user, campaign, checksum))};
        archive.SetTag(UWideString(kChecksumTag), UWideString(std::to_string(checksum).c_str()));
        archive.SetTag(UWideString(kCountTag),
                       UWideString(std::to_string(completed.size()).c_str()));
        for (size_t i = 0; i < completed.size(); ++i) {
            archive.SetTag(IndexedTag(kNameTag, i), completed[i]);
            archive.SetTag(IndexedTag(kPointsTag, i), UWideString("0"));
        }
        FSFileSpec members;
        FSGetVolumeAndDirectory(folder, members);
        std::vector<UString> none;
        return archive.Create(members, none, kDictionarySize) == keseOK;
    }

private:
    static bool IsPathPart(const UWideString& user, const UWideString& campaign)
    {
        return VHCampaignIsPlainName(user.GetText()) && VHCampaignIsPlainName(campaign.GetText());
    }
    static UString Folder(const UWideString& user)
    {
        return gStartupVolume + gStartupDirectory +
               UString(("Users\\" + Text(user) + "\\").c_str());
    }
    static UString FileName(const UWideString& user, const UWideString& campaign, uint64_t checksum)
    {
        return Folder(user) +
               UString((Text(campaign) + std::to_string(checksum) + kVHCampaignExtension).c_str());
    }
};

ArchiveStore sFileStore;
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
