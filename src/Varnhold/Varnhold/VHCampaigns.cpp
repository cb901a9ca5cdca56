/*
 * Ties each built-in campaign's name to its text number and checksum variable, and fills those
 * variables from the built-in texts. VHLoadNetworkSettings goes through the overridable slot,
 * whose default body walks the table. VHBuiltInCampaignChecksum reads the same variables through
 * the table's pointers, so it gives the starting value 1 for a campaign whose text has not been
 * loaded.
 */
#include "VHCampaigns.h"

#include <cstdlib>

#include "PlatText.h"
#include "UResourceFile.h"
#include "VHModOverridables.h"

uint64_t gVHTheGreeksChecksum = 1;
uint64_t gVHTheBritishChecksum = 1;
uint64_t gVHTheGermansChecksum = 1;
uint64_t gVHTheFutureChecksum = 1;
uint64_t gVHDemoChecksum = 1;
uint64_t gVHLearningChecksum = 1;

namespace {

// The rows are constant but point at the changeable checksums. A count above the number of rows
// would add rows with null names and pointers, which the loops below do not test for.
const VHBuiltInCampaign kCampaigns[kVHBuiltInCampaignCount] = {
    {"VHTheGreeks", 50, &gVHTheGreeksChecksum},
    {"VHTheBritish", 51, &gVHTheBritishChecksum},
    {"VHTheGermans", 52, &gVHTheGermansChecksum},
    {"VHTheFuture", 53, &gVHTheFutureChecksum},
    {"VHDemo", 55, &gVHDemoChecksum},
    {"VHLearningCampaign", 54, &gVHLearningChecksum},
};

void LoadNetworkSettingsBody()
{
    if (gResource == nullptr)
        return;
    // Table order reads texts 50, 51, 52, 53, 55 and 54.
    for (const VHBuiltInCampaign& campaign : kCampaigns) {
        UWideString text;
        if (gResource->GetString(campaign.mTextID, text) != keseOK || text.GetText() == nullptr)
            continue;
        *campaign.mChecksum = std::strtoull(text.GetText(), nullptr, 10);
    }
}

} // namespace

VHModOverridable* const gVHLoadNetworkSettingsSlot = gVHModOverridables.Add(
    "VHLoadNetworkSettings", kVHOverridablePresentation, &LoadNetworkSettingsBody);

const VHBuiltInCampaign* VHBuiltInCampaigns()
{
    return kCampaigns;
}

uint64_t VHBuiltInCampaignChecksum(const UWideString& name)
{
    if (name.GetText() == nullptr)
        return 0;
    uint64_t checksum = 0;
    for (const VHBuiltInCampaign& campaign : kCampaigns) {
        if (PlatMbsICmp(name.GetText(), campaign.mName) == 0)
            checksum = *campaign.mChecksum;
    }
    return checksum;
}

void VHLoadNetworkSettings()
{
    gVHLoadNetworkSettingsSlot->Get<void (*)()>()();
}
