// The post-game summary (the form of form events 13 and 14): seven pages of per-player bars with
// gold stars for the best of each statistic, a line graph of every statistic over time, the
// epoch each player reached and when, a victory or defeat backdrop and the end-of-game
// screenshot; on its way it sends the game reports of a hosted game. It reads only the world's
// statistics history of the game that ended.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "UGraph.h"
#include "UString.h"
#include "UWideString.h"
#include "VHStatisticsHistory.h"
#include "VHUIEventFactories.h"

class UIForm;
class VHUIPGSLineGraph;

constexpr unsigned long kVHPGSStatisticCount = 30;
constexpr unsigned long kVHPGSPageCount = 7;
constexpr long kVHPGSStatisticNameText = 31200;
constexpr long kVHPGSOverTimeText = 31233;
constexpr long kVHPGSGameTimeText = 31234;
constexpr long kVHPGSTitleText = 31232;
constexpr long kVHPGSTitleSeparatorText = 31281;
constexpr long kVHPGSNotAvailableText = 31280;
// Statistics the pages name.
enum VHPGSStatistic : unsigned long
{
    kVHPGSBuildingsLost = 1,
    kVHPGSBuildingsRazed = 2,
    kVHPGSUnitsKilled = 3,
    kVHPGSUnitsLost = 4,
    kVHPGSConversions = 5,
    kVHPGSFood = 7,
    kVHPGSIron = 11,
    kVHPGSEpochReached = 12,
    kVHPGSArmySize = 13,
    kVHPGSCitizenCount = 14,
    kVHPGSHeroCount = 15,
    kVHPGSWonderCount = 16,
    kVHPGSTributeSent = 17,
    kVHPGSTributeReceived = 18,
    kVHPGSResearchCount = 19,
    kVHPGSHotKeysPressed = 20,
    kVHPGSMouseClicks = 21,
    kVHPGSTotalPopulation = 23,
    kVHPGSTilesExplored = 24,
};
// Controls and backgrounds of the form.
constexpr unsigned long kVHPGSLineGraphControl = 0;
constexpr unsigned long kVHPGSTitleLabel = 43;
constexpr unsigned long kVHPGSFirstTabRadio = 34;
constexpr uint64_t kVHPGSVictoryBackground = 135;
constexpr uint64_t kVHPGSDefeatBackground = 142;
constexpr uint64_t kVHPGSScreenshotBackground = static_cast<uint64_t>(-2);
constexpr long kVHCampaignSelectForm = 33;

// The summary's own graphs: one point per player each.
enum VHPGSGraph : unsigned long
{
    kVHPGSTotalGathered,
    kVHPGSTotalSpent,
    kVHPGSPlayerSpeed,
    kVHPGSEconomyScore,
    kVHPGSTechnologyScore,
    kVHPGSMilitaryScore,
    kVHPGSSocietyScore,
    kVHPGSTotalScore,
    kVHPGSGraphCount,
};

// What the open event works out from the history, kept while the summary is shown.
struct VHPGSFormManager
{
    std::array<UGraph, kVHPGSGraphCount> mGraphs;
    long mLowestEpoch = 0;
    long mHighestEpoch = 0;
    // The end-of-game screenshot shown behind the pages (empty when none).
    UString mScreenshot;
};

// A player's actions per game minute: (3 x hot keys + clicks) x 1000 / (time played in seconds),
// rounded; a record of no time played has a speed of 0.
int64_t VHPGSPlayerSpeed(int64_t hotKeys, int64_t mouseClicks, int64_t timePlayedMs);
// The sum of the five starting amounts of a starting-resources level (0 for a level the table
// lacks).
int64_t VHPGSStartingResources(int64_t level);
// Fills the line graph's stored graphs 1 to 30 from every player's histories (pruned, titled),
// graph 23 as Army Size plus Citizen Count, and the form manager's graphs and epoch bounds.
void VHPGSBuildGraphs(const VHStatisticsHistory& history, int64_t startingResources,
                      long epochCount, VHUIPGSLineGraph& graph, VHPGSFormManager& manager);
// Whether player `series` is the best of the graph: for Units Lost and Buildings Lost (templates
// 66 and 98) the lowest value of all; for any other the highest, when not 0.
bool VHPGSIsBest(const UGraph& graph, unsigned long series, unsigned long templateID);
// The highest point of a series of the graph (0 without the series).
long VHPGSSeriesValue(const UGraph& graph, unsigned long series);
// The columns of the epoch page from the lowest to the highest epoch: positions 250 to 945 of the
// designed width mapped onto the design rectangle's x range, split evenly.
std::vector<std::array<float, 2>> VHPGSEpochColumns(long lowest, long highest, float designLeft,
                                                    float designRight, float designedWidth);
// "h:mm:ss" of the game time at which the "Epoch Reached" history took the value (its last such
// point), or text 31280 when it never did.
UWideString VHPGSEpochTimeText(const VHStatisticsSeries& epochs, long epoch);
// The title of a tab: "%s %s %s" of the summary's title, the separator and the tab's text.
UWideString VHPGSTabTitle(unsigned long tab);
// The end-of-game screenshots of a day: "VHPostGame-<month>-<day>-<year>-???.jpg".
UString VHPGSScreenshotPattern(long month, long day, long year);
// The last of the start-up folder's files that match the pattern, in name order; empty when none.
UString VHPGSFindScreenshot(const UString& pattern);
// Shows the end-of-game screenshot file behind the pages (background -2); set by the display
// side, nothing until then.
inline void (*gVHPGSShowScreenshot)(UIForm* form, const UString& file) = nullptr;
// The tab that opens: the stored page kept within 1 to 7, the Economy page (4) replaced by the
// Summary of a single-player scenario.
unsigned long VHPGSOpeningTab(long stored, bool singlePlayerScenario);

// The form manager of the summary being shown (made by the open event).
VHPGSFormManager& VHPGSCurrentManager();

// The history the summary shows (the world's, unless a test installs another).
inline const VHStatisticsHistory* gVHPGSHistory = nullptr;
const VHStatisticsHistory& VHPGSHistory();

class VHUIEPGSEOpen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEPGSEOpen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIEPGSEClose : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEPGSEClose"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Tab 1 to 7.
class VHUIEPGSETab : public VHUINamedEvent
{
public:
    explicit VHUIEPGSETab(unsigned long tab) : mTab(tab) {}
    const char* GetClassName() const override;
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    unsigned long mTab;
};

// Player 1 to 16 shown or hidden in every graph.
class VHUIEPGSEPlayerChecked : public VHUINamedEvent
{
public:
    VHUIEPGSEPlayerChecked(unsigned long player, bool shown) : mPlayer(player), mShown(shown) {}
    const char* GetClassName() const override
    {
        return mShown ? "VHUIEPGSEPlayerChecked" : "VHUIEPGSEPlayerUnChecked";
    }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    unsigned long mPlayer;
    bool mShown;
};

class VHUIEPGSENextGraph : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEPGSENextGraph"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIEPGSEExit : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEPGSEExit"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The summary's events by their ids (144 to 184), null for another id.
UIEvent* VHCreatePostGameSummaryControlEvent(unsigned long id);
