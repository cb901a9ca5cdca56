// The campaign select screen's scenario list: a campaign played in order lists the completed
// scenarios with their mark and offers the next, with its progress text; one played in any order
// lists all and selects the first not completed.
#include "VHUIECampaignSelect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UResourceFile.h"

namespace {

std::vector<UWideString> Names(std::initializer_list<const char*> names)
{
    std::vector<UWideString> list;
    for (const char* name : names)
        list.emplace_back(name);
    return list;
}

std::string Lines(const VHCampaignListing& listing)
{
    std::string lines;
    for (size_t i = 0; i < listing.mLines.size(); ++i) {
        const std::string line = VHWithoutCompletedMark(listing.mLines[i]).GetText();
        lines += (listing.mCompleted[i] ? "+" : "") + line + " ";
    }
    return lines;
}

UWideString Text(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

TEST(VHCampaignListingTest, InOrderAndAnyOrderCampaigns)
{
    const std::vector<UWideString> five = Names({"A", "B", "C", "D", "E"});
    UWideString progress;
    sprintf(progress, Text(kVHTextCampaignInProgress).GetText(), 2, 5);
    const struct
    {
        std::vector<UWideString> mCompleted;
        bool mAnyOrder;
        const char* mLines;
        long mSelected;
        UWideString mProgress;
    } rows[] = {
        {{}, false, "A ", 0, UWideString()},
        {Names({"A", "B"}), false, "+A +B C ", 2, progress},
        {Names({"A", "B", "C", "D", "E"}), false, "+A +B +C +D +E ", 4,
         Text(kVHTextCampaignCompleted)},
        // A completed name that is not the campaign's is not listed, but still counts.
        {Names({"A", "Z"}), false, "+A C ", 1, progress},
        {Names({"B", "A"}), true, "+A +B C D E ", 2, UWideString()},
        {Names({"C"}), true, "A B +C D E ", 0, UWideString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mLines);
        const VHCampaignListing listing =
            VHListCampaignScenarios(five, row.mCompleted, row.mAnyOrder);
        EXPECT_EQ(Lines(listing), row.mLines);
        EXPECT_EQ(listing.mSelected, row.mSelected);
        EXPECT_EQ(listing.mProgress, row.mProgress);
    }
    // The mark is the completed text after a blank, and only a trailing mark is removed.
    const UWideString marked = UWideString("A") + VHCampaignCompletedMark();
    EXPECT_STREQ(VHWithoutCompletedMark(marked).GetText(), "A");
    EXPECT_STREQ(VHWithoutCompletedMark(UWideString("A")).GetText(), "A");
}

} // namespace
