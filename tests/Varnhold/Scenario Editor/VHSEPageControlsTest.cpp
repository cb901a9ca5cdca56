// The controls the editor's pages share: the "///n,m" text fetch of edit boxes and the players
// page's sub-page tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHSEEFindText.h"
#include "VHSETab.h"
#include "VHSETestServices.h"
#include "VHUIFSEMainGroup.h"
#include "VHUIFScenarioEditor.h"

namespace {

TEST(VHSEEFindTextTest, TheNumbersAfterThreeSlashesBecomeTheirTexts)
{
    VHSETest::RecordingServices services;
    services.mTexts = {{12, "twelve "}, {34, "thirty-four"}, {5, "five"}};
    struct Case
    {
        std::vector<std::string> mLines;
        const char* mFetched;
    };
    const Case cases[] = {
        {{"///12,34"}, "twelve thirty-four"},
        {{"///12x34"}, "twelve "},
        {{"///12,"}, "twelve "},
        // The reading goes on across line ends.
        {{"///1", "2,3", "4"}, "twelve thirty-four"},
        {{"///"}, ""},
        {{"//12,34"}, ""},
        {{"12,34"}, ""},
        {{}, ""},
        // A number no text has adds nothing; a number too long for any text stops the reading.
        {{"///99,5"}, "five"},
        {{"///5,12345678901234567890"}, "five"},
    };
    for (const Case& c : cases) {
        const UWideString fetched = VHSEFetchTexts(c.mLines);
        EXPECT_EQ(std::string(fetched.GetText() != nullptr ? fetched.GetText() : ""), c.mFetched)
            << (c.mLines.empty() ? "(no lines)" : c.mLines[0]);
    }
}

class SubPages : public VHUIFSEMainGroup
{
public:
    void SelectPage(long subPage) override { mShown.push_back(subPage); }
    std::vector<long> mShown;
};

TEST(VHSETabTest, EachTabShowsItsSubPageOfThePlayersPage)
{
    VHSETest::RecordingServices services;
    VHUIFScenarioEditor editor(nullptr);
    auto pages = std::make_unique<SubPages>();
    SubPages* const players = pages.get();
    editor.SetPage(kVHSEPlayersRow, std::move(pages));
    const unsigned long ids[] = {300, 349, 368, 301, 346, 302};
    std::vector<std::unique_ptr<VHSETab>> tabs;
    for (const unsigned long id : ids) {
        tabs.push_back(std::make_unique<VHSETab>(id, GE2DPoint(0.0f, 0.0f), nullptr, &editor,
                                                 editor.GetControlCounter()++, false));
        tabs.back()->Check();
    }
    // Id 302 is no tab's: it shows nothing.
    EXPECT_EQ(players->mShown, (std::vector<long>{0, 1, 2, 3, 4}));
}

} // namespace
