#include "VHDataRootCampaign.h"

#include <filesystem>
#include <system_error>

#include "FSArchive.h"
#include "FSFileSpec.h"
#include "PlatPath.h"
#include "VHCampaign.h"
#include "VHDbDataRoot.h"

namespace VHDataRootCampaign {

namespace {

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
    // The members are packed from a folder of their own by the campaign's own writer.
    const VHDbDataRoot::Folder folder;
    std::vector<UString> files;
    for (const Member& member : members) {
        folder.Write(NativeName(member.mName), member.mBytes);
        files.emplace_back(member.mName.c_str());
    }
    std::error_code failure;
    std::filesystem::create_directories(nativeRoot + "/Data/Campaigns", failure);
    const std::string archiveName = std::string("Data/Campaigns/") + kName + kVHCampaignExtension;
    std::filesystem::remove(nativeRoot + "/" + archiveName, failure);
    char gameForm[kPlatMaxPath + 1] = {};
    PlatPathFromNative((nativeRoot + "/" + archiveName).c_str(), gameForm, sizeof gameForm);

    VHCampaign campaign;
    campaign.SetName(UWideString(kName));
    campaign.SetAuthorName(UWideString("Varnhold test data"));
    campaign.SetDescription(UWideString("Two scenarios of the test data root."));
    std::vector<UWideString> scenarios;
    for (const char* const scenario : kScenarios)
        scenarios.emplace_back(scenario);
    campaign.SetScenarios(scenarios);
    UWideString problem;
    if (!campaign.Save(FSFileSpec(UString(gameForm)), FSFileSpec(folder.GameFolder()), files,
                       problem)) {
        error = "the campaign archive " + archiveName + " cannot be written: " + problem.GetText();
        return false;
    }
    return true;
}

} // namespace VHDataRootCampaign
