#include "VHDataRootCampaign.h"

#include <vector>

#include "FSArchive.h"
#include "FSFileSpec.h"
#include "VHCampaign.h"
#include "VHDbDataRoot.h"

namespace VHDataRootCampaign {

namespace {

// The dictionary size the campaign writer packs its archives with.
constexpr unsigned long kDictionarySize = 4096;

} // namespace

bool WriteCampaign(const VHDbDataRoot::DataRoot& root, std::string& error)
{
    // The scenario list is packed from a folder of its own, as the campaign writer does.
    const VHDbDataRoot::Folder members;
    std::string list;
    for (const char* const scenario : kScenarios)
        list += std::string(scenario) + "\r\n";
    members.Write(kVHCampaignScenarioList, list);
    root.MakeFolder("Data/Campaigns");

    const std::string archiveName = std::string("Data\\Campaigns\\") + kName + kVHCampaignExtension;
    FSArchive archive{FSFileSpec(root.GameFolder(archiveName))};
    const std::pair<const char*, const char*> tags[] = {
        {kVHCampaignTagName, kName},
        {kVHCampaignTagAuthorName, "Varnhold test data"},
        {kVHCampaignTagAuthorEmail, ""},
        {kVHCampaignTagDescription, "Two scenarios of the test data root."},
        {kVHCampaignTagRequiredCiv, ""},
        {kVHCampaignTagBackgroundImage, ""},
        {kVHCampaignTagPassword, ""},
    };
    for (const auto& [key, value] : tags)
        archive.SetTag(UWideString(key), UWideString(value));
    std::vector<UString> files = {UString(kVHCampaignScenarioList)};
    if (archive.Create(FSFileSpec(members.GameFolder()), files, kDictionarySize) != keseOK) {
        error = "the campaign archive " + archiveName + " cannot be written";
        return false;
    }
    return true;
}

} // namespace VHDataRootCampaign
