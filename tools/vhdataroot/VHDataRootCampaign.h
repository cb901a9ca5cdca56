// The campaign of the synthetic data root: a custom campaign archive under Data/Campaigns, in the
// campaign archives' format (the campaign's texts as tags and its scenario list as a member), so
// that the campaign screens list it and show its scenarios. Test and demo data only.
#pragma once

#include <string>
#include <vector>

namespace VHDbDataRoot {
class DataRoot;
}

namespace VHDataRootCampaign {

// The campaign's name (its archive's name without extension) and its scenarios in their order.
inline constexpr const char* kName = "Trial Of Varnhold";
inline constexpr const char* kScenarios[] = {"First Steps", "The Ford"};

// A member of the archive beside its scenario list: its name inside the archive (game form, such
// as "Scenarios\vhn1ve1s_First Steps.scn") and its bytes.
struct Member
{
    std::string mName;
    std::string mBytes;
};

// The archive member names of a scenario's file and of its map picture (a JPEG).
std::string ScenarioMember(const std::string& scenario);
std::string MapPictureMember(const std::string& scenario);

// Writes the archive into the root; false with the error set when it cannot be written.
bool WriteCampaign(const VHDbDataRoot::DataRoot& root, std::string& error);
// Writes (or replaces) the archive in the data root at the native folder with the scenario list
// and the members; false with the error set when it cannot be written.
bool WriteCampaignArchive(const std::string& nativeRoot, const std::vector<Member>& members,
                          std::string& error);

} // namespace VHDataRootCampaign
