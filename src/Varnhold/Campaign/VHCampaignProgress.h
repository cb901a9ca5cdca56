// The progress of one user through one campaign: the names of the scenarios completed, in the
// order they were completed. Progress is kept per user, per campaign and per campaign checksum,
// so a changed campaign starts afresh. The store is replaceable (tests install a fake); the
// default keeps one archive a campaign and checksum, "Users\<user>\<campaign><checksum>.kxa"
// under the start-up folder, whose tags hold the checksum ("Checksum"), the number of completed
// scenarios ("NumScenariosCompleted") and each one's name and points ("ScenarioName000",
// "NumCivPointsAvailable000", ...) and whose members are the civilizations carried out of each
// completed scenario, "Civilizations\<campaign>.<scenario>.<checksum>.civ". Progress files of the
// earlier text form are not read.
#pragma once

#include <cstdint>
#include <vector>

#include "UWideString.h"

class VHGameOptions;

// The owner of the progress that the campaign screens show.
inline constexpr const char* kVHCampaignDefaultUser = "default";

// One completed scenario: its name and the civilization points available at its victory.
struct VHCampaignProgressEntry
{
    UWideString mName;
    int64_t mPoints = 0;
};

class VHCampaignProgressStore
{
public:
    virtual ~VHCampaignProgressStore() = default;
    // True with the completed scenarios when progress for that user, campaign and checksum
    // exists.
    virtual bool Read(const UWideString& user, const UWideString& campaign, uint64_t checksum,
                      std::vector<VHCampaignProgressEntry>& completed) = 0;
    // Stores the completed scenarios with each one's carried civilization, the loose file
    // "Civilizations\<key>.civ" of the user's folder; false, and nothing stored or deleted, when
    // one of those files is missing or the write fails. The loose files go once stored.
    virtual bool Write(const UWideString& user, const UWideString& campaign, uint64_t checksum,
                       const std::vector<VHCampaignProgressEntry>& completed) = 0;
    // Puts the stored civilization of the scenario's key back as that loose file; false without.
    virtual bool ExtractCivilization(const UWideString& user, const UWideString& campaign,
                                     uint64_t checksum, const UWideString& key) = 0;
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
    const std::vector<int64_t>& GetCivilizationPoints() const { return mPoints; }
    // The name of a scenario's carried civilization: "<campaign>.<scenario>.<checksum>".
    static UWideString MakeKey(const UWideString& campaign, const UWideString& scenario,
                               uint64_t checksum);
    // Appends a scenario once (a name already completed is kept where it is; its points are
    // replaced) and stores the progress with every completed scenario's loose civilization file;
    // false when the store refuses.
    bool AddCompletedScenario(const UWideString& scenario, int64_t points = 0);
    // At a victory: writes the local player's civilization under the scenario's key and records
    // the scenario with the player's available points. 0, or the error of the civilization save
    // or keseBadData when the progress could not be stored (nothing is then deleted).
    long SaveCompletedScenario(const UWideString& user, const UWideString& campaign,
                               const UWideString& scenario, uint64_t checksum);
    // At the start of a scenario: gives the local player the civilization carried out of the
    // scenario completed before it (the last completed one for a scenario not yet completed)
    // and adds that scenario's points. 0 when there is nothing to carry.
    long RestoreCivilization(const UWideString& user, const UWideString& campaign,
                             const UWideString& scenario, uint64_t checksum);
    // Its own body, which a module's replacement may still call.
    long RestoreCivilizationBase(const UWideString& user, const UWideString& campaign,
                                 const UWideString& scenario, uint64_t checksum);

    // The game's side of campaigns, for the default user and the campaign scenario that the
    // campaign screens put into the options (nothing for other games): a victory is recorded,
    // and a scenario starts with the civilization carried out of the one before.
    static long RecordVictory(const VHGameOptions* options);
    static long RestoreAtStart(const VHGameOptions* options);

    // The store every progress object uses; null restores the file store.
    static void SetStore(VHCampaignProgressStore* store);
    static VHCampaignProgressStore& GetStore();

private:
    UWideString mUser;
    UWideString mCampaign;
    uint64_t mChecksum = 0;
    std::vector<UWideString> mCompleted;
    std::vector<int64_t> mPoints;
};
