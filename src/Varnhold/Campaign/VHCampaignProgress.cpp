/*
 * Records which scenarios of a campaign a user has completed, with the points and civilization of
 * each, and hands a civilization on to the next scenario. RecordVictory saves the local player's
 * civilization as a loose file, which the store packs with the whole list into one archive per
 * user, campaign and checksum. RestoreAtStart reads that list, unpacks the civilization of the
 * scenario completed before and applies it to the local player. The store can be replaced through
 * SetStore; the archive store is the default.
 */
#include "VHCampaignProgress.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FSArchive.h"
#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "VHCampaign.h"
#include "VHCivilizationFile.h"
#include "VHGameOptions.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHWorld.h"

namespace {

// The progress archive's tags.
constexpr const char* kChecksumTag = "Checksum";
// The count says how many pairs of name and points tags follow, numbered from 000.
constexpr const char* kCountTag = "NumScenariosCompleted";
constexpr const char* kNameTag = "ScenarioName";
constexpr const char* kPointsTag = "NumCivPointsAvailable";
constexpr unsigned long kDictionarySize = 4096;

std::string Text(const UWideString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// Names compared with the letters A to Z folded to lower case.
bool SameIgnoringCase(const UWideString& a, const UWideString& b)
{
    const std::string left = Text(a);
    const std::string right = Text(b);
    // This form of std::equal also compares the lengths, so "Isle" and "Isle2" differ instead of
    // matching on their common part.
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char x, char y) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return fold(x) == fold(y);
    });
}

// A tag of an entry: the key and the entry's index as three digits.
UWideString IndexedTag(const char* key, size_t index)
{
    char text[64];
    // Index 7 gives "ScenarioName007". Three digits are the minimum, not a limit: index 1000 gives
    // "ScenarioName1000", so the tags stay distinct.
    std::snprintf(text, sizeof text, "%s%.03zu", key, index);
    return UWideString(text);
}

// Keeps each user's progress of a campaign as an archive in the user's folder below the start-up
// folder: "Users\<user>\<campaign><checksum>.kxa", its counts and names as tags. User and campaign
// names become parts of the path: only single path components are taken.
class ArchiveStore : public VHCampaignProgressStore
{
public:
    // The checksum counts twice, as part of the file name and as a tag inside, so an archive
    // renamed to fit another checksum is refused. The list is emptied first and is still empty
    // after false.
    bool Read(const UWideString& user, const UWideString& campaign, uint64_t checksum,
              std::vector<VHCampaignProgressEntry>& completed) override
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
        // Stops at the first missing name, so a count larger than the number of stored names just
        // ends the list early. Without a points tag the entry keeps its initial points.
        for (unsigned long i = 0; i < count; ++i) {
            VHCampaignProgressEntry entry;
            if (archive.GetTag(IndexedTag(kNameTag, i), entry.mName) != keseOK)
                break;
            if (archive.GetTag(IndexedTag(kPointsTag, i), value) == keseOK)
                entry.mPoints = std::strtoll(value.GetText(), nullptr, 10);
            completed.push_back(entry);
        }
        archive.Close();
        return true;
    }

    // Builds the archive anew from the whole list. The caller must therefore have the civilization
    // of each entry lying loose in the user's folder: the new one freshly saved, the older ones
    // unpacked by ExtractCivilization.
    bool Write(const UWideString& user, const UWideString& campaign, uint64_t checksum,
               const std::vector<VHCampaignProgressEntry>& completed) override
    {
        if (!IsPathPart(user, campaign))
            return false;
        // Every completed scenario's civilization goes in; with one missing nothing is written.
        std::vector<UString> members;
        for (const VHCampaignProgressEntry& entry : completed) {
            const UString member = CivilizationMember(campaign, entry.mName, checksum);
            // Opened only to test that the file can be read, before any folder or archive is
            // touched.
            FSFileSpec loose(Folder(user) + member);
            if (loose.FOpen("rb") != keseOK)
                return false;
            loose.Close();
            members.push_back(member);
        }
        // Parent folder first. With completed scenarios both folders exist already, as files below
        // them were just opened; with an empty list they may not.
        FSFileSpec(gStartupVolume + gStartupDirectory + "Users\\").CreateDirectory();
        const UString folder = Folder(user);
        FSFileSpec(folder).CreateDirectory();
        FSArchive archive{FSFileSpec(FileName(user, campaign, checksum))};
        archive.SetTag(UWideString(kChecksumTag), UWideString(std::to_string(checksum).c_str()));
        archive.SetTag(UWideString(kCountTag),
                       UWideString(std::to_string(completed.size()).c_str()));
        for (size_t i = 0; i < completed.size(); ++i) {
            archive.SetTag(IndexedTag(kNameTag, i), completed[i].mName);
            archive.SetTag(IndexedTag(kPointsTag, i),
                           UWideString(std::to_string(completed[i].mPoints).c_str()));
        }
        FSFileSpec root;
        // Members are packed relative to the user's folder, so they keep names such as
        // "Civilizations\Iron.First.42.civ", by which ExtractCivilization finds them.
        FSGetVolumeAndDirectory(folder, root);
        std::vector<UString> files = members;
        if (archive.Create(root, files, kDictionarySize) != keseOK)
            return false;
        // The loose files are the archive's source, so they are deleted only after it has been
        // created.
        for (const UString& member : members)
            FSFileSpec(folder + member).Delete();
        return true;
    }

    // Leaves the unpacked file in the user's "Civilizations" folder; Write deletes it after
    // packing, RestoreCivilizationBase after applying it. The key is part of a path too, so it
    // must be a plain name.
    bool ExtractCivilization(const UWideString& user, const UWideString& campaign,
                             uint64_t checksum, const UWideString& key) override
    {
        if (!IsPathPart(user, campaign) || !VHCampaignIsPlainName(key.GetText()))
            return false;
        FSArchive archive{FSFileSpec(FileName(user, campaign, checksum))};
        if (archive.Open() != keseOK)
            return false;
        const UString member = UString("Civilizations\\") + key.GetText() + ".civ";
        FSMemoryFile* file = nullptr;
        bool copied = false;
        if (archive.FindFile(member, file) == keseOK && file != nullptr) {
            FSFileSpec(Folder(user) + "Civilizations\\").CreateDirectory();
            copied = file->Copy(Folder(user) + member, false, false) == keseOK;
        }
        // The found file is owned here, and the pointer is still null when the archive has no such
        // member.
        delete file;
        archive.Close();
        return copied;
    }

private:
    static UString CivilizationMember(const UWideString& campaign, const UWideString& scenario,
                                      uint64_t checksum)
    {
        return UString("Civilizations\\") +
               VHCampaignProgress::MakeKey(campaign, scenario, checksum).GetText() + ".civ";
    }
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
// Refers to the store without owning it: nothing here deletes it, so a store given to SetStore
// must live until it is replaced or no longer used.
VHCampaignProgressStore* sStore = &sFileStore;

// The restore at a scenario's start is overridable: it forwards through its slot to its own body.
VHModOverridable* const sRestoreCivilizationSlot =
    VHModMemberSlot<&VHCampaignProgress::RestoreCivilizationBase>::Add(
        "VHCampaignProgress::RestoreCivilization", kVHOverridableSimulation);

} // namespace

void VHCampaignProgress::SetStore(VHCampaignProgressStore* store)
{
    // Null brings back the archive store, so GetStore has a store to return in any case.
    sStore = store != nullptr ? store : &sFileStore;
}

VHCampaignProgressStore& VHCampaignProgress::GetStore()
{
    return *sStore;
}

// Replaces the object's whole state, even when nothing can be read. Without a readable archive the
// list is empty and the result is 0 with createIfMissing, 1 otherwise; no file is made here.
// mCompleted and mPoints run in parallel, so they must grow together.
long VHCampaignProgress::Load(const UWideString& user, const UWideString& campaign,
                              uint64_t checksum, bool createIfMissing)
{
    mUser = user;
    mCampaign = campaign;
    mChecksum = checksum;
    mCompleted.clear();
    mPoints.clear();
    std::vector<VHCampaignProgressEntry> entries;
    if (!GetStore().Read(user, campaign, checksum, entries))
        return createIfMissing ? 0 : 1;
    for (const VHCampaignProgressEntry& entry : entries) {
        mCompleted.push_back(entry.mName);
        mPoints.push_back(entry.mPoints);
    }
    return 0;
}

// Names the civilization file of a completed scenario: campaign "Iron", scenario "First" and
// checksum 42 give "Iron.First.42". Saving, packing and restoring all build the name here and so
// agree on it.
UWideString VHCampaignProgress::MakeKey(const UWideString& campaign, const UWideString& scenario,
                                        uint64_t checksum)
{
    return UWideString(
        (Text(campaign) + "." + Text(scenario) + "." + std::to_string(checksum)).c_str());
}

// Needs a Load for the same user, campaign and checksum before it, and the scenario's own
// civilization file already saved loose, since Write refuses a list with one missing.
bool VHCampaignProgress::AddCompletedScenario(const UWideString& scenario, int64_t points)
{
    // The key becomes a file name: a scenario name that is no single path component is refused.
    if (!VHCampaignIsPlainName(scenario.GetText()))
        return false;
    std::vector<VHCampaignProgressEntry> entries;
    bool found = false;
    for (size_t i = 0; i < mCompleted.size(); ++i) {
        // A scenario won again keeps its place and is written with the new points: with A and B
        // stored, winning A for 30 points writes A with 30, then B with its old points. Its stored
        // civilization is not unpacked, because that would overwrite the file just saved.
        const bool same = mCompleted[i] == scenario;
        found = found || same;
        entries.push_back({mCompleted[i], same ? points : mPoints[i]});
        // The civilizations stored before are unpacked so that the archive is written whole.
        if (!same)
            GetStore().ExtractCivilization(mUser, mCampaign, mChecksum,
                                           MakeKey(mCampaign, mCompleted[i], mChecksum));
    }
    if (!found)
        entries.push_back({scenario, points});
    if (!GetStore().Write(mUser, mCampaign, mChecksum, entries))
        return false;
    // A new scenario joins the lists in memory only after the store has taken it, so a failed
    // write leaves them unchanged.
    if (!found) {
        mCompleted.push_back(scenario);
        mPoints.push_back(points);
    }
    return true;
}

// The order matters: Load brings in the earlier completions, then the civilization is saved as a
// loose file, and AddCompletedScenario packs both. createIfMissing is set because the first
// victory in a campaign has no archive to read yet.
long VHCampaignProgress::SaveCompletedScenario(const UWideString& user, const UWideString& campaign,
                                               const UWideString& scenario, uint64_t checksum)
{
    VHPlayer* const local = gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
    if (local == nullptr || !VHCampaignIsPlainName(scenario.GetText()))
        return keseBadData;
    const long loaded = Load(user, campaign, checksum, true);
    if (loaded != 0)
        return loaded;
    const VHCivilization& civilization = local->mCivilization;
    const UString users = gStartupVolume + gStartupDirectory + "Users\\";
    // Made one level at a time from the outside in. The results are ignored, as the folders
    // usually exist after the first victory.
    FSFileSpec(users).CreateDirectory();
    FSFileSpec(users + UString((Text(user) + "\\").c_str())).CreateDirectory();
    FSFileSpec(users + UString((Text(user) + "\\Civilizations\\").c_str())).CreateDirectory();
    long text = 0;
    // Saved under the key from MakeKey, because Write looks for the loose file by that name.
    const ESResult saved = VHSaveCivilizationFile(
        UString(MakeKey(campaign, scenario, checksum).GetText()), civilization.GetName(),
        civilization.GetPurchasedUpgrades(), true, &text);
    if (saved != keseOK)
        return saved;
    return AddCompletedScenario(scenario, civilization.GetAvailablePoints()) ? 0 : keseBadData;
}

long VHCampaignProgress::RestoreCivilization(const UWideString& user, const UWideString& campaign,
                                             const UWideString& scenario, uint64_t checksum)
{
    return VHModMemberSlot<&VHCampaignProgress::RestoreCivilizationBase>::Call(
        sRestoreCivilizationSlot, this, user, campaign, scenario, checksum);
}

// A result of 0 also covers having nothing to restore: no readable progress, or no scenario
// completed before this one. The player's civilization is then left alone.
long VHCampaignProgress::RestoreCivilizationBase(const UWideString& user,
                                                 const UWideString& campaign,
                                                 const UWideString& scenario, uint64_t checksum)
{
    VHPlayer* const local = gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
    if (local == nullptr)
        return keseBadData;
    if (Load(user, campaign, checksum) != 0)
        return 0;
    // The scenario before this one in the order of completion; a scenario not completed yet
    // comes after the last completed one.
    size_t index = 0;
    // With A, B and C completed, B stops at index 1 and restores A; D is not found, so the index
    // ends at 3 and C is restored. A stops at 0 and has nothing before it, and an empty list gives
    // 0 as well.
    while (index < mCompleted.size() && !SameIgnoringCase(mCompleted[index], scenario))
        ++index;
    if (index == 0)
        return 0;
    const UWideString key = MakeKey(campaign, mCompleted[index - 1], checksum);
    if (!GetStore().ExtractCivilization(user, campaign, checksum, key))
        return keseNotFound;
    // The stored points are added to the player's civilization after the file has been applied,
    // and not at all if applying it failed.
    const ESResult applied = VHApplyCivilizationFile(UString(key.GetText()), local, nullptr);
    if (applied == keseOK && mPoints[index - 1] != 0)
        local->mCivilization.AddPoints(static_cast<long>(mPoints[index - 1]));
    // The unpacked file has served its purpose and is removed whether or not it could be applied;
    // the archive keeps its own copy.
    FSFileSpec(gStartupVolume + gStartupDirectory +
               UString(("Users\\" + Text(user) + "\\Civilizations\\" + Text(key) + ".civ").c_str()))
        .Delete();
    return applied;
}

namespace {

// RunCampaignStep passes mCampaignScenario on as the checksum, and a value of 0 rules the game out
// here.
bool IsCampaignGame(const VHGameOptions* options)
{
    return options != nullptr && options->mGameType == kVHGameCampaignScenario &&
           !options->mCampaignName.IsEmpty() && options->mCampaignScenario != 0 &&
           !options->mCampaignScenarioName.IsEmpty();
}

// A step of the default user's progress in the options' campaign scenario.
long RunCampaignStep(const VHGameOptions* options,
                     long (VHCampaignProgress::*step)(const UWideString&, const UWideString&,
                                                      const UWideString&, uint64_t))
{
    // Other games give 0, the same as success, so a caller need not test the kind of game first.
    if (!IsCampaignGame(options))
        return 0;
    // A fresh object is enough, because both steps load the progress from the store themselves.
    VHCampaignProgress progress;
    return (progress.*step)(UWideString(kVHCampaignDefaultUser), options->mCampaignName,
                            options->mCampaignScenarioName, options->mCampaignScenario);
}

} // namespace

long VHCampaignProgress::RecordVictory(const VHGameOptions* options)
{
    return RunCampaignStep(options, &VHCampaignProgress::SaveCompletedScenario);
}

long VHCampaignProgress::RestoreAtStart(const VHGameOptions* options)
{
    // Names RestoreCivilization and not its Base method, so that a module's replacement takes
    // effect here too.
    return RunCampaignStep(options, &VHCampaignProgress::RestoreCivilization);
}
