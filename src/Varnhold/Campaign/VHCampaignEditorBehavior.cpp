/*
 * Holds the logic behind the campaign editor: one campaign in work, the scenario files that could
 * still join it, and the password last typed. New and Load replace the campaign and rebuild the
 * available list through Reset; the add, remove and move calls then change the campaign's ordered
 * list. Save copies scenarios, picture and loose media into a temporary staging folder, lets
 * VHCampaign pack them into the archive and clears the folder away. Scenarios and archives are
 * looked up below the data folder, so SetDataFolder must come before the first call that touches
 * files.
 */
#include "VHCampaignEditorBehavior.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FSArchive.h"
#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "PlatFile.h"
#include "UResourceFile.h"
#include "VHCampaigns.h"
#include "VHFileChecksum.h"
#include "VHPresentationHost.h"
#include "VHScenarioHost.h"

VHCampaignEditorBehavior& VHCampaignEditor()
{
    static VHCampaignEditorBehavior sEditor;
    return sEditor;
}

namespace {

constexpr long kMissingNameText = 7120;
constexpr long kNoScenarioText = 7114;
constexpr long kNewNameText = 7121;
constexpr long kNoEmailText = 7122;
constexpr long kNoAuthorText = 7123;
constexpr long kNoDescriptionText = 7124;
constexpr long kCannotDeleteText = 7127;
constexpr long kCannotOpenText = 7152;
// Serves two cases: Reset finds a packed scenario that no longer matches its file, and GatherMedia
// cannot list a scenario's media for a reason other than missing files. The first %s takes the
// campaign, the second the scenario.
constexpr long kPackedDiffersText = 31847;
constexpr const char* kPackedDiffersFallback =
    "The campaign %s has a scenario %s which differs from the version in your Scenario folder.  "
    "You should remove the scenario from the campaign and add it again to make sure the campaign "
    "is updated properly.";
constexpr long kMissingMediaText = 7126;
constexpr const char* kScenarioFolder = "Scenarios\\";
constexpr const char* kScenarioExtension = ".scn";
// Beside the archives: the folder where a save gathers the members under their archive names
// (followed by the campaign name), removed again after the save.
constexpr const char* kStagingPrefix = "~members ";
constexpr uint32_t kFolderAttribute = 0x10;

// Gives an empty string for a null text pointer, because building a std::string from null is
// undefined.
std::string Plain(const UWideString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// A campaign name becomes the archive's file name: it needs at least one character and none that
// a file name cannot hold.
bool IsFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The name is pasted between the campaign folder and the extension, so a separator would lead
    // into another folder: "North/South" fails, while "North.South" passes and becomes
    // "North.South.kxa".
    return name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

// The text from the table is itself the printf format, so it may hold at most two %s, filled by
// first and then second; with a single %s, second is ignored. A result longer than 2047 characters
// is cut to fit the buffer.
std::string Formatted(long id, const char* fallback, const std::string& first,
                      const std::string& second = std::string())
{
    char text[2048];
    std::snprintf(text, sizeof text, VHCampaignText(id, fallback).GetText(), first.c_str(),
                  second.c_str());
    return text;
}

// Gathers the media and sounds of the campaign's scenarios that the data folders hold loose (the
// game's own archives serve theirs to every campaign). False with errorText set when a scenario
// cannot be read (text 31847) or names a file that is missing (text 7126 and the files).
bool GatherMedia(const VHCampaign& campaign, std::vector<VHScenarioMediaFile>& media,
                 UWideString& errorText)
{
    // The media list grows across the scenarios and the loop stops at the first one that fails, so
    // after false the list may be partly filled.
    for (const UWideString& scenario : campaign.GetScenarios()) {
        const std::string path =
            std::string(kScenarioFolder) + Plain(scenario) + kScenarioExtension;
        UWideString missing;
        const ESResult result = VHScenario().ListScenarioMedia(UString(path.c_str()),
                                                               campaign.GetName(), media, missing);
        if (result == keseOK)
            continue;
        // Here the missing files are known by name. They are appended after formatting, so neither
        // the buffer's size nor a percent sign in a file name affects them.
        if (result == keseBadData) {
            errorText = UWideString(
                (Formatted(kMissingMediaText,
                           "The files below are used in the scenario %s, but do not exist.  "
                           "Please fix this error in the scenario editor and try again.",
                           path) +
                 "\n\n" + Plain(missing))
                    .c_str());
        } else {
            errorText = UWideString(Formatted(kPackedDiffersText, kPackedDiffersFallback,
                                              Plain(campaign.GetName()), path)
                                        .c_str());
        }
        return false;
    }
    return true;
}

// Makes the folders of a member's path below the staging folder, listing the ones it made so that
// they are removed again (deepest first).
void MakeMemberFolders(const std::string& staging, const std::string& member,
                       std::vector<std::string>& made)
{
    // Cuts the member at each backslash, parents before children: "Sounds\Intro\a.wav" gives
    // "Sounds\" and then "Sounds\Intro\". The result of the create call is ignored, so a folder
    // left from an earlier save is used again and still listed for removal.
    for (size_t at = member.find('\\'); at != std::string::npos; at = member.find('\\', at + 1)) {
        const std::string folder = staging + member.substr(0, at + 1);
        if (std::find(made.begin(), made.end(), folder) != made.end())
            continue;
        PlatCreateDirectory(folder.c_str());
        made.push_back(folder);
    }
}

} // namespace

// Searches a single folder below the data folder, without descending into subfolders. No match
// gives an empty list. The names come in the order the search yields them, so a caller that needs
// them sorted must do it itself.
std::vector<UWideString> VHCampaignEditorBehavior::ListFiles(const char* folder,
                                                             const char* pattern,
                                                             bool dropExtension) const
{
    std::vector<UWideString> names;
    PlatFindData entry{};
    const std::string search = std::string(mDataFolder.GetText()) + folder + pattern;
    PlatFind* find = PlatFindFirst(search.c_str(), &entry);
    if (find == nullptr)
        return names;
    do {
        // In a do-while loop, continue goes on to the condition, so skipping a folder still
        // advances the search.
        if ((entry.attributes & kFolderAttribute) != 0)
            continue;
        std::string name = entry.name;
        // Cuts at the last dot: "Isle.2.scn" is listed as "Isle.2".
        const size_t dot = name.rfind('.');
        if (dropExtension && dot != std::string::npos)
            name.resize(dot);
        names.emplace_back(name.c_str());
    } while (PlatFindNext(find, &entry) == kPlatFindMore);
    PlatFindClose(find);
    return names;
}

// Opens the saved archive under the campaign's current name and compares the packed scenario with
// the loose file by byte sum. An unusable name, an archive that does not open and an absent or
// empty member all count as no difference.
bool VHCampaignEditorBehavior::PackedScenarioDiffers(const UWideString& name) const
{
    const std::string campaign = Plain(mCampaign.GetName());
    if (!IsFileName(campaign))
        return false;
    const std::string folder(mDataFolder.GetText());
    const FSFileSpec archiveFile(
        UString((folder + kVHCampaignFolder + campaign + kVHCampaignExtension).c_str()));
    // A campaign not saved yet has no archive to compare with.
    FSArchive archive(archiveFile);
    if (archive.Open() != keseOK)
        return false;
    // A member that is missing or empty is not compared.
    FSMemoryFile* member = nullptr;
    const std::string memberName =
        std::string(kScenarioFolder) + kVHCampaignMemberPrefix + Plain(name) + kScenarioExtension;
    bool differs = false;
    if (archive.FindFile(UString(memberName.c_str()), member) == keseOK && member != nullptr &&
        member->GetDataLength() > 0) {
        // The bytes are added as unsigned values, so 10, 200 and 5 give 215; as a signed char, 200
        // would count as -56. The sum has to be formed like that of VHGetFileChecksum for equal
        // files to match.
        const uint8_t* const bytes = static_cast<const uint8_t*>(member->GetData());
        uint64_t packed = 0;
        for (unsigned long k = 0; k < member->GetDataLength(); ++k)
            packed += bytes[k];
        const FSFileSpec scenarios(UString((folder + kScenarioFolder).c_str()));
        const UString loose((Plain(name) + kScenarioExtension).c_str());
        differs = packed != VHGetFileChecksum(scenarios, loose, 0);
    }
    // The member found belongs to this method. The pointer stays null unless FindFile sets it, and
    // deleting null does nothing.
    delete member;
    archive.Close();
    return differs;
}

// Runs at the end of New and Load too, so loading a campaign can bring up the message box. A
// campaign scenario whose file is gone from the scenario folder is not listed here and therefore
// not compared.
void VHCampaignEditorBehavior::Reset()
{
    mAvailable.clear();
    const std::vector<UWideString>& inCampaign = mCampaign.GetScenarios();
    bool reported = false;
    for (const UWideString& name : ListFiles(kScenarioFolder, "*.scn", true)) {
        if (std::find(inCampaign.begin(), inCampaign.end(), name) == inCampaign.end()) {
            mAvailable.push_back(name);
            continue;
        }
        // A scenario packed into the campaign that was changed on disk since: the first one of
        // the run is reported, so that the maker adds it again.
        if (!reported && PackedScenarioDiffers(name)) {
            const std::string text = Formatted(kPackedDiffersText, kPackedDiffersFallback,
                                               Plain(mCampaign.GetName()), Plain(name));
            VHPresentation().DisplayMessage(UWideString(text.c_str()), true);
            reported = true;
        }
    }
    std::stable_sort(mAvailable.begin(), mAvailable.end());
}

// Clear drops the old scenarios before Reset runs, so nothing is compared with an archive and the
// scenario files found all become available.
long VHCampaignEditorBehavior::New()
{
    mCampaign.Clear();
    mCampaign.SetName(VHCampaignText(kNewNameText, "New Campaign"));
    mCampaign.SetAuthorName(VHCampaignText(kNoAuthorText, "None provided"));
    mCampaign.SetAuthorEmail(VHCampaignText(kNoEmailText, "None provided"));
    mCampaign.SetDescription(VHCampaignText(kNoDescriptionText, "No description provided."));
    mEnteredPassword = UWideString();
    mModified = false;
    mNew = true;
    Reset();
    return 0;
}

// Reads into a separate object because VHCampaign::Load empties its campaign on failure; the
// edited one is replaced only after loading has worked. Clearing the typed password makes a
// campaign that has a password start out locked.
bool VHCampaignEditorBehavior::Load(const UString& fileName, UWideString& errorText)
{
    VHCampaign loaded;
    const UString path = mDataFolder + kVHCampaignFolder + fileName;
    // diskPath is set because the path begins at the data folder and is not a name on the search
    // path. The listed scenarios are not looked for, so a campaign loads even if their files are
    // gone.
    if (!loaded.Load(path, errorText, true))
        return false;
    mCampaign = loaded;
    mEnteredPassword = UWideString();
    mModified = false;
    mNew = false;
    Reset();
    return true;
}

// Works in three stages: check the campaign and list its media, copy the files into the staging
// folder under their archive names, then pack that folder. Once the staging folder is made, a
// failure sets a flag instead of returning, so that the cleanup at the end is reached.
bool VHCampaignEditorBehavior::Save(UWideString& errorText)
{
    const std::string name = Plain(mCampaign.GetName());
    if (!IsFileName(name)) {
        errorText = VHCampaignText(kMissingNameText, "You must enter a name for your campaign.");
        return false;
    }
    if (mCampaign.GetScenarios().empty()) {
        errorText = VHCampaignText(kNoScenarioText,
                                   "A campaign must have at least one scenario, please add "
                                   "one using the Add button.");
        return false;
    }
    std::vector<VHScenarioMediaFile> media;
    if (!GatherMedia(mCampaign, media, errorText))
        return false;
    const std::string campaigns = std::string(mDataFolder.GetText()) + kVHCampaignFolder;
    const std::string staging = campaigns + kStagingPrefix + name + "\\";
    // The parent comes first, since a folder can only be made inside an existing one. The results
    // are ignored because either folder may be there already; if one could not be made, the first
    // copy fails.
    PlatCreateDirectory(campaigns.c_str());
    PlatCreateDirectory(staging.c_str());
    std::vector<std::string> folders;

    // Every member is copied under its archive name; a file that cannot be copied fails the save
    // before the archive is touched.
    std::vector<std::pair<std::string, std::string>> sources;
    // Pairs each loose file with its member name: scenario "First" is read from
    // "Scenarios\First.scn" and packed as "Scenarios\vhn1ve1s_First.scn".
    for (const UWideString& scenario : mCampaign.GetScenarios()) {
        const std::string file = Plain(scenario) + kScenarioExtension;
        sources.emplace_back(std::string(mDataFolder.GetText()) + kScenarioFolder + file,
                             std::string(kScenarioFolder) + kVHCampaignMemberPrefix + file);
    }
    const std::string picture = Plain(mCampaign.GetBackgroundImage());
    // Neither an empty text nor the no-picture marker is a file. Unlike a scenario name, the
    // picture's name carries its own extension, so none is added.
    if (!picture.empty() && picture != kVHCampaignNoPicture)
        sources.emplace_back(std::string(mDataFolder.GetText()) + kScenarioFolder + picture,
                             std::string(kScenarioFolder) + kVHCampaignMemberPrefix + picture);
    bool copied = true;
    for (const VHScenarioMediaFile& file : media) {
        FSFileSpec* found = nullptr;
        // A media file that GatherMedia listed but the data path cannot find fails the whole save.
        if (gDataPath == nullptr || gDataPath->FindFile(file.mFile, found) != keseOK ||
            found == nullptr) {
            copied = false;
            break;
        }
        // An FSMemoryFile was served from an archive and is not packed; other files are loose and
        // join the sources. The path is copied out before the found object, which is owned here,
        // is deleted.
        const bool fromArchive = dynamic_cast<FSMemoryFile*>(found) != nullptr;
        const std::string from(found->GetFullPath().GetText());
        delete found;
        if (!fromArchive)
            sources.emplace_back(from, file.mMember.GetText());
    }
    std::vector<UString> members;
    std::vector<std::string> copies;
    // The test of copied skips all copying when a media file was not found above. If two sources
    // share a member name, the first one in the list supplies the file.
    for (size_t k = 0; copied && k < sources.size(); ++k) {
        const std::string& member = sources[k].second;
        // A file that two scenarios use is packed once.
        if (std::find(members.begin(), members.end(), UString(member.c_str())) != members.end())
            continue;
        // The target folder must exist before the file is copied into it.
        MakeMemberFolders(staging, member, folders);
        const std::string to = staging + member;
        if (PlatCopyFile(sources[k].first.c_str(), to.c_str(), 0) == 0) {
            copied = false;
            break;
        }
        copies.push_back(to);
        members.emplace_back(member.c_str());
    }
    bool saved = false;
    if (copied) {
        // The typed password goes into a copy, and mCampaign takes it over only once the archive
        // is written. From then on typed and stored password are equal, which keeps the campaign
        // unlocked after mNew is cleared below.
        VHCampaign written = mCampaign;
        written.SetPassword(mEnteredPassword);
        const std::string archive = campaigns + name + kVHCampaignExtension;
        // The member names are relative to the staging folder, so that folder is passed as their
        // root.
        FSFileSpec memberFolder;
        FSGetVolumeAndDirectory(UString(staging.c_str()), memberFolder);
        saved =
            written.Save(FSFileSpec(UString(archive.c_str())), memberFolder, members, errorText);
        if (saved)
            mCampaign = written;
    } else {
        errorText = VHCampaignText(kCannotOpenText, "The file couldn't be opened.");
    }
    // The files go first, then their folders in reverse order of making, then the staging folder
    // itself, because a folder must be empty to be removed.
    for (const std::string& copy : copies)
        PlatDeleteFile(copy.c_str());
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        PlatRemoveDirectory(folder->c_str());
    PlatRemoveDirectory(staging.c_str());
    if (!saved)
        return false;
    mModified = false;
    mNew = false;
    return true;
}

// An empty file name is refused before the delete call, since the path would then be the campaign
// folder itself. The campaign in the editor stays as it is, even when the deleted archive was its
// own.
bool VHCampaignEditorBehavior::Delete(const UString& fileName, UWideString& errorText)
{
    const std::string path =
        std::string(mDataFolder.GetText()) + kVHCampaignFolder + fileName.GetText();
    if (fileName.GetText()[0] == '\0' || PlatDeleteFile(path.c_str()) == 0) {
        errorText = VHCampaignText(
            kCannotDeleteText, "The campaign couldn't be deleted.  Is it open in another program?");
        return false;
    }
    return true;
}

// Takes only names from the available list and erases them there, so a scenario cannot be added
// twice in a row. The new one goes to the end of the playing order, and the available list stays
// sorted, as erasing keeps the order of the rest.
bool VHCampaignEditorBehavior::AddScenario(const UWideString& name)
{
    auto found = std::find(mAvailable.begin(), mAvailable.end(), name);
    if (name.IsEmpty() || found == mAvailable.end())
        return false;
    mAvailable.erase(found);
    mCampaign.GetScenarios().push_back(name);
    mModified = true;
    return true;
}

bool VHCampaignEditorBehavior::RemoveScenario(const UWideString& name)
{
    std::vector<UWideString>& scenarios = mCampaign.GetScenarios();
    auto found = std::find(scenarios.begin(), scenarios.end(), name);
    if (found == scenarios.end())
        return false;
    // The name is copied before the erase, which invalidates found. It lands at the end of the
    // available list, hence the sort.
    mAvailable.push_back(*found);
    scenarios.erase(found);
    std::stable_sort(mAvailable.begin(), mAvailable.end());
    mModified = true;
    return true;
}

bool VHCampaignEditorBehavior::MoveScenario(const UWideString& name, int step)
{
    std::vector<UWideString>& scenarios = mCampaign.GetScenarios();
    auto found = std::find(scenarios.begin(), scenarios.end(), name);
    if (found == scenarios.end() || (step != -1 && step != 1))
        return false;
    // Signed positions let a move above the top show as -1. With three scenarios, moving the last
    // one by 1 gives at = 2 and to = 3, which is refused; by -1 it gives to = 1 and the two
    // neighbours swap.
    const long at = found - scenarios.begin();
    const long to = at + step;
    if (to < 0 || to >= static_cast<long>(scenarios.size()))
        return false;
    std::swap(scenarios[at], scenarios[to]);
    mModified = true;
    return true;
}

bool VHCampaignEditorBehavior::GetIsUnlocked() const
{
    return mNew || mCampaign.GetPassword().IsEmpty() || mEnteredPassword == mCampaign.GetPassword();
}

void VHCampaignEditorBehavior::SetPassword(const UWideString& text)
{
    // The text is not checked against the stored password here; GetIsUnlocked compares the two
    // whenever it is asked.
    mEnteredPassword = text;
    mModified = true;
}

bool VHCampaignEditorBehavior::HasUnsavedChanges(const UWideString& name, const UWideString& author,
                                                 const UWideString& email,
                                                 const UWideString& password) const
{
    // SetPassword sets the modified mark even for a wrong password, so the lock is tested first;
    // otherwise a failed try at unlocking would count as a change to lose.
    if (!GetIsUnlocked())
        return false;
    return mModified || name != mCampaign.GetName() || author != mCampaign.GetAuthorName() ||
           email != mCampaign.GetAuthorEmail() || password != mEnteredPassword;
}

std::vector<UWideString> VHCampaignEditorBehavior::GetCampaigns() const
{
    // The built-in campaigns are the game's own and are not edited.
    std::vector<UWideString> campaigns = ListFiles(kVHCampaignFolder, "*.kxa", true);
    // A result of 0 stands for a name that is not built in. A built-in campaign whose checksum is
    // not tested gives 1 and is removed as well.
    std::erase_if(campaigns,
                  [](const UWideString& name) { return VHBuiltInCampaignChecksum(name) != 0; });
    return campaigns;
}
