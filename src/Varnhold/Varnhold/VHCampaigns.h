// The six built-in campaigns: their names, and the checksums of their files that the campaign
// screens compare with VHGetFileChecksum's sums to recognise them. The expected checksums come
// with the campaign data as built-in texts 50 to 55; VHLoadNetworkSettings reads them at start-up.
#pragma once

#include <cstdint>

#include "UWideString.h"

constexpr long kVHBuiltInCampaignCount = 6;

struct VHBuiltInCampaign
{
    const char* mName;
    // The built-in text that holds the expected checksum as a decimal number.
    long mTextID;
    uint64_t* mChecksum;
};

// Each 1 until VHLoadNetworkSettings finds its text.
extern uint64_t gVHTheGreeksChecksum;
extern uint64_t gVHTheBritishChecksum;
extern uint64_t gVHTheGermansChecksum;
extern uint64_t gVHTheFutureChecksum;
extern uint64_t gVHDemoChecksum;
extern uint64_t gVHLearningChecksum;

// In table order: "VHTheGreeks", "VHTheBritish", "VHTheGermans", "VHTheFuture", "VHDemo",
// "VHLearningCampaign".
const VHBuiltInCampaign* VHBuiltInCampaigns();
// The expected checksum of the built-in campaign of that name (any case, in the current code
// page), the last that matches; 0 for a campaign that is not built in.
uint64_t VHBuiltInCampaignChecksum(const UWideString& name);
// Through its slot: each expected checksum takes its built-in text when the table holds it (in
// the order of texts 50, 51, 52, 53, 55, 54); a missing text leaves the checksum as it was.
// Overridable (presentation).
void VHLoadNetworkSettings();
