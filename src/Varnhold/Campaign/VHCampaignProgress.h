// The progress of one user through one campaign: the names of the scenarios completed, in the
// order they were completed. Progress is kept per user, per campaign and per campaign checksum,
// so a changed campaign starts afresh. The store is replaceable (tests install a fake); the
// default keeps one archive a campaign and checksum, "Users\<user>\<campaign><checksum>.kxa"
// under the start-up folder, whose tags hold the checksum ("Checksum"), the number of completed
// scenarios ("NumScenariosCompleted") and each one's name and points ("ScenarioName000",
// "NumCivPointsAvailable000", ...). Progress files of the earlier text form are not read.
#pragma once

#include <cstdint>
#include <vector>

#include "UWideString.h"

// The owner of the progress that the campaign screens show.
inline constexpr const char* kVHCampaignDefaultUser = "default";

class VHCampaignProgressStore
{
public:
    virtual ~VHCampaignProgressStore() = default;
    // True with the completed names when progress for that user, campaign and checksum exists.
    virtual bool Read(const UWideString& user, const UWideString& campaign, uint64_t checksum,
                      std::vector<UWideString>& completed) = 0;
    virtual bool Write(const UWideString& user, const UWideString& campaign, uint64_t checksum,
                       const std::vector<UWideString>& completed) = 0;
};

class VHCampaignProgress
{
public:
    // Loads the user's progress in the campaign with that checksum. 0 on success; 1 when no
    // progress is stored (the list is then empty). createIfMissing makes the missing progress an
    // empty success.
    long Load(const UWideString& user, const UWideString& campaign, uint64_t checksum,
              bool createIfMissing = false);
    void GetCompletedScenarios(std::vector<UWideString>& completed) const
    {
        completed = mCompleted;
    }
    const std::vector<UWideString>& GetCompletedScenarios() const { return mCompleted; }
    // Appends a scenario once (a name already completed is kept where it is) and stores the
    // progress; false when the store refuses.
    bool AddCompletedScenario(const UWideString& scenario);

    // The store every progress object uses; null restores the file store.
    static void SetStore(VHCampaignProgressStore* store);
    static VHCampaignProgressStore& GetStore();

private:
    UWideString mUser;
    UWideString mCampaign;
    uint64_t mChecksum = 0;
    std::vector<UWideString> mCompleted;
};
