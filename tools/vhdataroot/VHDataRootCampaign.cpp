#include "VHDataRootCampaign.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "FSArchive.h"
#include "FSFileSpec.h"
#include "PlatPath.h"
#include "VHCampaign.h"
#include "VHDbDataRoot.h"

namespace VHDataRootCampaign {

namespace {

// The dictionary size the campaign writer packs its archives with.
constexpr unsigned long kDictionarySize = 4096;

// The native form of a member's game-form name (backslashes become slashes).
std::string NativeName(std::string name)
{
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return name;
}

} // namespace

std::string ScenarioMember(const std::string& scenario)
{
    return std::string("Scenarios\\") + kVHCampaignMemberPrefix + scenario + ".scn";
}

std::string MapPictureMember(const std::string& scenario)
{
    return std::string("Scenarios\\") + kVHCampaignMemberPrefix + scenario + ".jpg";
}

bool WriteCampaign(const VHDbDataRoot::DataRoot& root, std::string& error)
{
    return WriteCampaignArchive(root.mNative, {}, error);
}

bool WriteCampaignArchive(const std::string& nativeRoot, const std::vector<Member>& members,
                          std::string& error)
{
    // The scenario list and the members are packed from a folder of their own, in the campaign
    // writer's form: the list holds each scenario's name with ".scn" as a string record (a 32-bit
    // count of the characters and the 0 byte, the characters, the 0 byte); tags left empty are
    // stored as one blank, and a campaign without a password has no password tag.
    const VHDbDataRoot::Folder folder;
    std::string list;
    for (const char* const scenario : kScenarios) {
        const std::string name = std::string(scenario) + kVHCampaignScenarioExtension;
        const uint32_t count = static_cast<uint32_t>(name.size() + 1);
        for (int shift = 0; shift < 32; shift += 8)
            list += static_cast<char>((count >> shift) & 0xFF);
        list += name;
        list += '\0';
    }
    folder.Write(NativeName(kVHCampaignScenarioList), list);
    std::vector<UString> files;
    for (const Member& member : members) {
        folder.Write(NativeName(member.mName), member.mBytes);
        files.emplace_back(member.mName.c_str());
    }
    files.emplace_back(kVHCampaignScenarioList);
    std::error_code failure;
    std::filesystem::create_directories(nativeRoot + "/Data/Campaigns", failure);
    const std::string archiveName = std::string("Data/Campaigns/") + kName + kVHCampaignExtension;
    std::filesystem::remove(nativeRoot + "/" + archiveName, failure);
    char gameForm[kPlatMaxPath + 1] = {};
    PlatPathFromNative((nativeRoot + "/" + archiveName).c_str(), gameForm, sizeof gameForm);

    FSArchive archive{FSFileSpec(UString(gameForm))};
    const std::pair<const char*, const char*> tags[] = {
        {kVHCampaignTagRequiredCiv, " "},
        {kVHCampaignTagBackgroundImage, ""},
        {kVHCampaignTagName, kName},
        {kVHCampaignTagDescription, "Two scenarios of the test data root."},
        {kVHCampaignTagAuthorName, "Varnhold test data"},
        {kVHCampaignTagAuthorEmail, " "},
    };
    for (const auto& [key, value] : tags)
        archive.SetTag(UWideString(key), UWideString(value));
    if (archive.Create(FSFileSpec(folder.GameFolder()), files, kDictionarySize) != keseOK) {
        error = "the campaign archive " + archiveName + " cannot be written";
        return false;
    }
    return true;
}

} // namespace VHDataRootCampaign
