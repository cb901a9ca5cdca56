// The campaign of the synthetic data root: a custom campaign archive under Data/Campaigns, in the
// campaign archives' format (the campaign's texts as tags and its scenario list as a member), so
// that the campaign screens list it and show its scenarios. Test and demo data only.
#pragma once

#include <string>

namespace VHDbDataRoot {
class DataRoot;
}

namespace VHDataRootCampaign {

// The campaign's name (its archive's name without extension) and its scenarios in their order.
inline constexpr const char* kName = "Trial Of Varnhold";
inline constexpr const char* kScenarios[] = {"First Steps", "The Ford"};

// Writes the archive into the root; false with the error set when it cannot be written.
bool WriteCampaign(const VHDbDataRoot::DataRoot& root, std::string& error);

} // namespace VHDataRootCampaign
