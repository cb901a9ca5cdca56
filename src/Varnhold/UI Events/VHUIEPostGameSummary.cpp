/*
 * Fills the post-game summary form from a statistics history when the form opens, then answers its
 * clicks. The open event hides the pages and player controls, builds the graphs with
 * VHPGSBuildGraphs, and only then fills each player's bars, because the bars read those graphs.
 * Record 0 of the history is skipped, so player p is series p - 1 of a graph throughout.
 * File-level state links the events: sManager holds the summary's own graphs, epoch bounds and
 * screenshot from open to close, and sGraphIndex remembers which line graph comes next. The exit
 * event leads back to the screen below or on to campaign selection.
 */
#include "VHUIEPostGameSummary.h"

#include <cmath>
#include <cstdio>

#include "FSFileSpec.h"
#include "TMTime.h"
#include "UIAnchor.h"
#include "UIBackground.h"
#include "UICheckBox.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UIStatusBar.h"
#include "UITextLabel.h"
#include "UResourceFile.h"
#include "PlatText.h"
#include "USort.h"
#include "VHUIECampaignSelect.h"
#include "VHCampaign.h"
#include "VHCampaignFormManager.h"
#include "VHFileChecksum.h"
#include "VHPGSReports.h"
#include "VHPreferences.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHUIManager.h"
#include "VHUIPGSLineGraph.h"
#include "VHUISCIFormManager.h"
#include "VHUserInterface.h"
#include "VHWorld.h"

namespace {

constexpr long kMainScreenForm = 12;
constexpr unsigned long kPlayerSlots = 16;
// Added to a player number from 1 to 16, so the check boxes are controls 17 to 32, right after the
// name labels 1 to 16.
constexpr unsigned long kCheckBoxBase = 16;
constexpr unsigned long kTeamLabelBase = 1515;
// Left and right limits of the epoch columns, in units of the designed width; VHPGSEpochColumns
// scales them.
constexpr float kEpochFirstPosition = 250.0f;
constexpr float kEpochLastPosition = 945.0f;
// These two ids are the second and fourth bars of the Military page, which starts at 50 with 16
// controls per bar: 50 + 16 = 66 and 50 + 48 = 98. Moving that page in PageOf means changing them
// too, or VHPGSIsBest rewards the highest losses.
constexpr unsigned long kUnitsLostTemplate = 66;
constexpr unsigned long kBuildingsLostTemplate = 98;
// The cycle of the next-graph event. Its length is repeated as the modulus 3 there, so both must
// change together.
constexpr unsigned long kNextGraphs[3] = {kVHPGSArmySize, kVHPGSCitizenCount,
                                          kVHPGSTotalPopulation};

struct TabName
{
    const char* mName;
    long mText;
};
// Indexed by tab number minus 1, so the order must match the form's entity groups 1 to 7. The text
// ids have a gap before the last entry, so they can't be computed from the tab number.
const TabName kTabs[kVHPGSPageCount] = {
    {"VHUIEPGSETabSummary", 31237},  {"VHUIEPGSETabTimeLine", 31238},
    {"VHUIEPGSETabMilitary", 31239}, {"VHUIEPGSETabEconomy", 31240},
    {"VHUIEPGSETabEpoch", 31241},    {"VHUIEPGSETabSociety", 31242},
    {"VHUIEPGSETabMisc", 31244},
};

VHPGSFormManager sManager;
// Position in kNextGraphs of the graph the next click shows, not of the one on screen.
unsigned long sGraphIndex = 0;
// Gives VHPGSHistory something to refer to when there is neither an installed history nor a world;
// having no records, it yields a summary without players.
VHStatisticsHistory sEmptyHistory;

UWideString Text(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

// Graph points hold long while the statistics are 64-bit, so the narrowing is done explicitly in
// one place.
long Whole(int64_t value)
{
    return static_cast<long>(value);
}

// Leaves the summary for the screen below it. A game started from the command line has nothing
// below the summary (its main screen gave way to the game), so the main screen takes its place:
// the program never stays without a form.
void LeaveSummary()
{
    if (gUserInterface == nullptr)
        return;
    UIForm* const mainScreen =
        gUIManager != nullptr ? gUIManager->GetFormByID(kMainScreenForm) : nullptr;
    // mainScreen can be non-null only when gUIManager is, so the second condition may dereference
    // the manager.
    if (mainScreen != nullptr && gUIManager->GetForms().size() <= 1)
        gUserInterface->OpenForm(mainScreen);
    else
        gUserInterface->CloseForm(nullptr);
}

// Returns null for a null form as well as for a missing or different control 0, so callers need to
// test only the result.
VHUIPGSLineGraph* LineGraph(UIForm* form)
{
    return form != nullptr
               ? dynamic_cast<VHUIPGSLineGraph*>(form->GetControl(kVHPGSLineGraphControl))
               : nullptr;
}

// One point {0, value} per player.
void AddPoint(UGraph& graph, int64_t value, const GEColor& colour)
{
    UGraphSeries series;
    series.SetColor(colour.red, colour.green, colour.blue);
    series.AddDataPoint(U2DPoint<long>(0, Whole(value)));
    graph.AddSeries(series);
}

void HidePages(UIForm* form)
{
    for (unsigned long group = 1; group <= kVHPGSPageCount; ++group)
        if (UIEntityGroup* const page = form->GetEntityGroup(group))
            page->Disable();
}

// All pages are disabled first, so at most one is enabled afterwards. The tab number doubles as
// the entity group number.
void ShowPage(UIForm* form, unsigned long tab)
{
    HidePages(form);
    if (UIEntityGroup* const page = form->GetEntityGroup(tab))
        page->Enable();
}

void SetBackgroundShown(UIForm* form, uint64_t id, bool shown)
{
    if (UIBackground* const background = form->GetBackgroundByID(id))
        background->SetVisibility(shown);
}

// A page's bars: the template ids and, per bar, the graph it shows (a stored graph of the line
// graph by statistic, or one of the summary's own) and its text rule.
enum class BarText
{
    kValue,
    kIncreases,
    kTilesExplored,
};
struct BarSource
{
    // Chooses the meaning of mIndex: true for an index into sManager.mGraphs, false for a
    // statistic id of the line graph's stored graphs. The two numberings overlap, so the flag must
    // be right.
    bool mOwnGraph;
    unsigned long mIndex;
    BarText mText;
};
struct Page
{
    // Control id of player 1's bar in the page's first row. Row i of player p is at mFirstTemplate
    // + 16 * i + p - 1, so the third Economy bar of player 2 is 153 + 32 + 1 = 186.
    unsigned long mFirstTemplate;
    std::vector<BarSource> mBars;
};

// The index runs from 0 to 4 over the pages that have bars and is not a tab number: Military is
// index 1 here but tab 3. It isn't checked, so callers must stay in that range.
const Page& PageOf(unsigned long index)
{
    static const std::vector<Page> kPages = {
        // Summary
        {440,
         {{true, kVHPGSMilitaryScore, BarText::kValue},
          {true, kVHPGSEconomyScore, BarText::kValue},
          {true, kVHPGSTechnologyScore, BarText::kValue},
          {true, kVHPGSSocietyScore, BarText::kValue}}},
        // Military
        {50,
         {{false, kVHPGSUnitsKilled, BarText::kValue},
          {false, kVHPGSUnitsLost, BarText::kValue},
          {false, kVHPGSBuildingsRazed, BarText::kValue},
          {false, kVHPGSBuildingsLost, BarText::kValue},
          {false, kVHPGSConversions, BarText::kValue},
          {false, kVHPGSArmySize, BarText::kValue}}},
        // Economy
        {153,
         {{false, 7, BarText::kValue},
          {false, 8, BarText::kValue},
          {false, 9, BarText::kValue},
          {false, 10, BarText::kValue},
          {false, 11, BarText::kValue},
          {true, kVHPGSTotalGathered, BarText::kValue},
          {true, kVHPGSTotalSpent, BarText::kValue}}},
        // Society
        {271,
         {{false, kVHPGSWonderCount, BarText::kValue},
          {false, kVHPGSHeroCount, BarText::kIncreases},
          {false, kVHPGSCitizenCount, BarText::kValue},
          {false, kVHPGSTributeSent, BarText::kValue},
          {false, kVHPGSTributeReceived, BarText::kValue},
          {false, kVHPGSResearchCount, BarText::kValue}}},
        // Misc
        {371,
         {{false, kVHPGSTilesExplored, BarText::kTilesExplored},
          {false, kVHPGSHotKeysPressed, BarText::kValue},
          {false, kVHPGSMouseClicks, BarText::kValue},
          {true, kVHPGSPlayerSpeed, BarText::kValue}}},
    };
    return kPages[index];
}

// The first bitmap control at or after control 50, which pairs the bars with their stars.
unsigned long FirstBitmap(UIForm* form)
{
    for (unsigned long id = 50; id < form->GetControlCount(); ++id)
        if (UIControl* const control = form->GetControl(id);
            control != nullptr && dynamic_cast<UIStatusBar*>(control) == nullptr &&
            dynamic_cast<UITextLabel*>(control) == nullptr)
            return id;
    return 0;
}

// Shows player p's bar of a template: its value and text, its colour and its star.
void ShowBar(UIForm* form, unsigned long templateID, const UGraph& graph, unsigned long p,
             const VHStatisticsRecord& record, const UWideString& text, unsigned long bitmaps)
{
    const unsigned long id = templateID + p - 1;
    auto* const bar = dynamic_cast<UIStatusBar*>(form->GetControl(id));
    if (bar == nullptr)
        return;
    const long value = VHPGSSeriesValue(graph, p - 1);
    UWideString shown = text;
    // An empty text asks for the plain number. The value is the highest point of the player's
    // series, so a statistic that rises and falls, such as army size, shows its peak.
    if (shown.IsEmpty())
        sprintf(shown, "%ld", value);
    bar->SetText(shown, nullptr);
    // Takes the row's template id rather than this player's control id, because VHPGSIsBest
    // compares it with 66 and 98.
    const bool best = VHPGSIsBest(graph, p - 1, templateID);
    if (bitmaps != 0)
        if (UIControl* const star = form->GetControl(id + bitmaps - 49))
            star->SetDisplayMode(best ? 1 : 0);
    // The graph's maximum over all players is the full length, which makes the bars of a row
    // comparable. It is held at 0 or above because a negative number would turn into a huge one in
    // the unsigned cast.
    const long highest = graph.GetMaxY() > 0 ? graph.GetMaxY() : 0;
    bar->SetRange(0, static_cast<unsigned long>(highest));
    bar->SetCurrentRangeValue(value);
    bar->SetFillColor(record.mColor);
    bar->SetDisplayMode(1);
}

// Needs sManager and the line graph already filled by VHPGSBuildGraphs, and the player's controls
// hidden beforehand: it only switches on what this player has.
void ShowPlayer(UIForm* form, VHUIPGSLineGraph& graph, const VHStatisticsHistory& history,
                unsigned long p)
{
    const VHStatisticsRecord& record = history.mRecords[p];
    if (auto* const name = dynamic_cast<UITextLabel*>(form->GetControl(p))) {
        name->SetText(record.mName, true);
        name->SetDisplayMode(1);
    }
    if (UIControl* const box = form->GetControl(kCheckBoxBase + p))
        box->SetDisplayMode(1);
    // With an option value of 0 the team label stays hidden, as the open event left it.
    if (record.mOptionValue != 0)
        if (auto* const team = dynamic_cast<UITextLabel*>(form->GetControl(kTeamLabelBase + p))) {
            UWideString number;
            sprintf(number, "%ld", static_cast<long>(record.mOptionValue));
            team->SetText(number, true);
            team->SetDisplayMode(1);
        }
    const unsigned long bitmaps = FirstBitmap(form);
    for (unsigned long page = 0; page < 5; ++page) {
        const Page& bars = PageOf(page);
        for (size_t i = 0; i < bars.mBars.size(); ++i) {
            const BarSource& source = bars.mBars[i];
            // Bound by reference to whichever source the bar names; sManager is read directly
            // here, so the graphs must have been built into it and not into another manager.
            const UGraph& shown = source.mOwnGraph ? sManager.mGraphs[source.mIndex]
                                                   : graph.GetGraphAt(source.mIndex);
            UWideString text;
            if (source.mText == BarText::kIncreases)
                sprintf(text, "%ld", record.mStatistics.CountIncreases(source.mIndex));
            // Without a tile count the division is skipped and the text stays empty, so the bar
            // shows the raw number of tiles. Otherwise the share is rounded: 1234 of 5000 tiles
            // gives 24.68 + 0.5, cut to 25%.
            if (source.mText == BarText::kTilesExplored && history.mTileCount != 0)
                sprintf(text, "%ld%%",
                        static_cast<long>(
                            static_cast<double>(record.mStatistics.GetLastValue(source.mIndex)) /
                                static_cast<double>(history.mTileCount) * 100.0 +
                            0.5));
            ShowBar(form, bars.mFirstTemplate + 16 * static_cast<unsigned long>(i), shown, p,
                    record, text, bitmaps);
        }
    }
}

} // namespace

int64_t VHPGSPlayerSpeed(int64_t hotKeys, int64_t mouseClicks, int64_t timePlayedMs)
{
    // A record without time played would divide by zero; its speed is 0.
    if (timePlayedMs <= 0)
        return 0;
    const float seconds = static_cast<float>(timePlayedMs) * 0.001f;
    const double speed =
        static_cast<double>(3 * hotKeys + mouseClicks) * 1000.0 / static_cast<double>(seconds);
    // Adding 0.5 before the cast cuts off the fraction rounds to the nearest whole number, given
    // counts that aren't negative.
    return static_cast<int64_t>(speed + 0.5);
}

int64_t VHPGSStartingResources(int64_t level)
{
    if (level < 0 || static_cast<size_t>(level) >= VHStartingResources::sTable.size())
        return 0;
    // The table holds pointers and an entry may be null; such a level counts as 0, like one
    // outside the table.
    const VHStartingResources* const amounts = VHStartingResources::sTable[level];
    if (amounts == nullptr)
        return 0;
    return amounts->mFood + amounts->mWood + amounts->mStone + amounts->mGold + amounts->mIron;
}

// Works in an order that matters: reset, add one series per player, title and prune, and last
// replace graph 23, which needs the finished army and citizen graphs and its own titles.
void VHPGSBuildGraphs(const VHStatisticsHistory& history, int64_t startingResources,
                      long epochCount, VHUIPGSLineGraph& graph, VHPGSFormManager& manager)
{
    manager = VHPGSFormManager();
    // Starts at the upper limit so that the minimum below can lower it. Without players it stays
    // there while mHighestEpoch stays 0, and with a positive epochCount VHPGSEpochColumns then
    // returns no columns.
    manager.mLowestEpoch = epochCount;
    // A graph filled before (the summary opened again without closing) starts empty, so that it
    // holds one series per player.
    for (unsigned long id = 1; id <= kVHPGSStatisticCount; ++id)
        graph.SetGraphAt(UGraph(), id);
    for (size_t p = 1; p < history.mRecords.size(); ++p) {
        const VHStatisticsRecord& record = history.mRecords[p];
        const VHPlayerStatistics& statistics = record.mStatistics;
        for (unsigned long id = 1; id <= kVHPGSStatisticCount; ++id)
            graph.AddGraphSeries(statistics.GetSeries(id).mPoints, id, record.mColor);
        const VHStatisticsSeries& epochs = statistics.GetSeries(kVHPGSEpochReached);
        manager.mHighestEpoch =
            std::max(manager.mHighestEpoch, Whole(statistics.GetValue(kVHPGSEpochReached)));
        // Takes the second recorded point, not the first; a history with fewer than two points
        // contributes 0 to the minimum.
        const long second = epochs.mPoints.size() >= 2 ? Whole(epochs.mPoints[1].mValue) : 0;
        manager.mLowestEpoch = std::min(manager.mLowestEpoch, second);

        int64_t gathered = statistics.GetValue(kVHPGSTributeReceived);
        // Relies on the ids from kVHPGSFood to kVHPGSIron, 7 to 11, being consecutive. Tribute
        // received is already in the sum as its starting value.
        for (unsigned long id = kVHPGSFood; id <= kVHPGSIron; ++id)
            gathered += statistics.GetValue(id);
        int64_t stock = 0;
        for (const int64_t held : record.mResourceStock)
            stock += held;
        const int64_t spent = std::max<int64_t>(0, statistics.GetValue(kVHPGSTributeReceived) +
                                                       startingResources + gathered - stock);
        AddPoint(manager.mGraphs[kVHPGSTotalGathered], gathered, record.mColor);
        AddPoint(manager.mGraphs[kVHPGSTotalSpent], spent, record.mColor);
        AddPoint(manager.mGraphs[kVHPGSPlayerSpeed],
                 VHPGSPlayerSpeed(statistics.GetValue(kVHPGSHotKeysPressed),
                                  statistics.GetValue(kVHPGSMouseClicks), record.mTimeOut),
                 record.mColor);
        AddPoint(manager.mGraphs[kVHPGSTotalScore], record.mScore, record.mColor);
        AddPoint(manager.mGraphs[kVHPGSEconomyScore], record.mEconomyScore, record.mColor);
        // The record's field names differ from the graphs they feed: mSeriesScore goes to
        // technology, mWeightedScore to military and mEventScore to society. The Summary page
        // depends on this pairing.
        AddPoint(manager.mGraphs[kVHPGSTechnologyScore], record.mSeriesScore, record.mColor);
        AddPoint(manager.mGraphs[kVHPGSMilitaryScore], record.mWeightedScore, record.mColor);
        AddPoint(manager.mGraphs[kVHPGSSocietyScore], record.mEventScore, record.mColor);
    }
    // Each stored graph titled and pruned once all players' series are in (pruning a pruned
    // series changes nothing, so once is as every player's turn).
    for (unsigned long id = 1; id <= kVHPGSStatisticCount; ++id) {
        // Held by reference so that the titles and the pruning change the stored graph itself and
        // not a copy.
        UGraph& stored = *graph.GetStoredGraph(id);
        const UWideString name = Text(kVHPGSStatisticNameText + static_cast<long>(id));
        const UWideString overTime = Text(kVHPGSOverTimeText);
        UWideString title;
        // GetText can return null, and a null pointer for %s is undefined behaviour, so an empty
        // literal stands in.
        sprintf(title, "%s %s", name.GetText() != nullptr ? name.GetText() : "",
                overTime.GetText() != nullptr ? overTime.GetText() : "");
        stored.SetTitle(title);
        stored.SetXAxisText(Text(kVHPGSGameTimeText));
        stored.SetYAxisText(name);
        stored.PruneGraph();
    }
    // The population: army plus citizens, in each player's colour.
    UGraph population;
    graph.GetGraphAt(kVHPGSArmySize).CombineGraph(graph.GetGraphAt(kVHPGSCitizenCount), population);
    // Copying the combined graph and clearing its series keeps its other settings while the series
    // are added back one by one with their colours.
    UGraph coloured = population;
    coloured.ClearAllSeries();
    // Series s belongs to record s + 1; the second condition keeps that index inside the records.
    for (unsigned long s = 0; s < population.GetSeriesCount() && s + 1 < history.mRecords.size();
         ++s) {
        UGraphSeries series = population.GetSeries(s);
        const GEColor& colour = history.mRecords[s + 1].mColor;
        series.SetColor(colour.red, colour.green, colour.blue);
        coloured.AddSeries(series);
    }
    // Graph 23 got its title and axis texts in the loop above, so they must be carried over before
    // the last line replaces it. That line also discards the series the players' own histories put
    // there.
    const UGraph& titled = graph.GetGraphAt(kVHPGSTotalPopulation);
    coloured.SetTitle(titled.GetTitle());
    coloured.SetXAxisText(titled.GetXAxisText());
    coloured.SetYAxisText(titled.GetYAxisText());
    graph.SetGraphAt(coloured, kVHPGSTotalPopulation);
}

long VHPGSSeriesValue(const UGraph& graph, unsigned long series)
{
    // A missing series reads as 0, so a bar can be shown for a player the graph doesn't hold.
    return series < graph.GetSeriesCount() ? graph.GetSeries(series).GetMaxY() : 0;
}

bool VHPGSIsBest(const UGraph& graph, unsigned long series, unsigned long templateID)
{
    if (series >= graph.GetSeriesCount())
        return false;
    const long value = VHPGSSeriesValue(graph, series);
    long lowest = value;
    long highest = value;
    // Comparing values rather than positions lets ties share the star. With units lost of 5, 0 and
    // 0, the second and third players both get one; with units killed of 0 and 0, nobody does.
    for (unsigned long s = 0; s < graph.GetSeriesCount(); ++s) {
        lowest = std::min(lowest, VHPGSSeriesValue(graph, s));
        highest = std::max(highest, VHPGSSeriesValue(graph, s));
    }
    if (templateID == kUnitsLostTemplate || templateID == kBuildingsLostTemplate)
        return value == lowest;
    return value != 0 && value == highest;
}

std::vector<std::array<float, 2>> VHPGSEpochColumns(long lowest, long highest, float designLeft,
                                                    float designRight, float designedWidth)
{
    std::vector<std::array<float, 2>> columns;
    if (highest < lowest || designedWidth <= 0.0f)
        return columns;
    // Both ends count, so epochs 2 to 6 make 5 columns, each (945 - 250) / 5 = 139 wide. With a
    // design rectangle from 0 to 1024 and a designed width of 1024 the scale is 1, and the columns
    // run 250 to 389, 389 to 528 and so on up to 945.
    const long count = highest - lowest + 1;
    const float step = (kEpochLastPosition - kEpochFirstPosition) / static_cast<float>(count);
    const float scale = (designRight - designLeft) / designedWidth;
    for (long i = 0; i < count; ++i) {
        const float left = kEpochFirstPosition + step * static_cast<float>(i);
        columns.push_back({designLeft + left * scale, designLeft + (left + step) * scale});
    }
    return columns;
}

UWideString VHPGSEpochTimeText(const VHStatisticsSeries& epochs, long epoch)
{
    const VHStatisticsPoint* found = nullptr;
    // There is no break, so a later point with the same value replaces an earlier one.
    for (const VHStatisticsPoint& point : epochs.mPoints)
        if (point.mValue == epoch)
            found = &point;
    if (found == nullptr)
        return Text(kVHPGSNotAvailableText);
    // Point times are in milliseconds. A time of 3725000 is 3725 seconds: 1 hour, 62 % 60 = 2
    // minutes and 5 seconds, shown as 1:02:05.
    const long seconds = static_cast<long>(found->mTime / 1000);
    UWideString text;
    sprintf(text, "%ld:%.2ld:%.2ld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return text;
}

UWideString VHPGSTabTitle(unsigned long tab)
{
    // Checked before tab - 1 is used as an index, since 0 would wrap round to a huge unsigned
    // number.
    if (tab < 1 || tab > kVHPGSPageCount)
        return UWideString();
    const UWideString title = Text(kVHPGSTitleText);
    const UWideString separator = Text(kVHPGSTitleSeparatorText);
    const UWideString name = Text(kTabs[tab - 1].mText);
    UWideString text;
    sprintf(text, "%s %s %s", title.GetText() != nullptr ? title.GetText() : "",
            separator.GetText() != nullptr ? separator.GetText() : "",
            name.GetText() != nullptr ? name.GetText() : "");
    return text;
}

UString VHPGSScreenshotPattern(long month, long day, long year)
{
    // Large enough for any input: three numbers of at most 20 digits and the fixed characters take
    // 81, plus the terminator. The numbers aren't padded, so month 3 appears as 3, not 03.
    char pattern[96];
    std::snprintf(pattern, sizeof pattern, "VHPostGame-%lu-%lu-%lu-???.jpg",
                  static_cast<unsigned long>(month), static_cast<unsigned long>(day),
                  static_cast<unsigned long>(year));
    return UString(pattern);
}

UString VHPGSFindScreenshot(const UString& pattern)
{
    FSFileSpec folder(gStartupVolume + gStartupDirectory);
    FSFileSpec entry;
    std::vector<FSFileSpec> found;
    if (folder.GetFirstFile(pattern, entry) == keseOK) {
        do {
            // A directory whose name fits the pattern is passed over, so the result names a file.
            if (!entry.IsDirectory())
                found.push_back(entry);
        } while (folder.GetNextFile(entry) == keseOK);
    }
    if (found.empty())
        return UString();
    // The names differ only in the three characters before the extension, so with zero-padded
    // numbers the last in name order is the highest: 010 wins over 001 and 002.
    USort(found.begin(), found.end(), VHFileNameSorter());
    return found.back().GetFullPath();
}

unsigned long VHPGSOpeningTab(long stored, bool singlePlayerScenario)
{
    // Examples: a stored 0 opens tab 1, 12 opens tab 7, and 4 stays 4 unless the game was a
    // single-player scenario.
    const long tab = stored < 1 ? 1 : stored > 7 ? 7 : stored;
    if (tab == 4 && singlePlayerScenario)
        return 1;
    return static_cast<unsigned long>(tab);
}

VHPGSFormManager& VHPGSCurrentManager()
{
    return sManager;
}

// An installed history wins over the world's. The result is a reference into its owner, so it must
// not be kept beyond the life of that history or of gWorld.
const VHStatisticsHistory& VHPGSHistory()
{
    if (gVHPGSHistory != nullptr)
        return *gVHPGSHistory;
    return gWorld != nullptr ? gWorld->mStatisticsHistory : sEmptyHistory;
}

// Also has to work when the summary opens again without a close in between, which is why it resets
// the graph cycle, the player controls and the old screenshot itself.
ESResult VHUIEPGSEOpen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    sGraphIndex = 0;
    const VHStatisticsHistory& history = VHPGSHistory();
    HidePages(form);
    for (unsigned long p = 1; p <= kPlayerSlots; ++p)
        for (const unsigned long id : {p, kCheckBoxBase + p, kTeamLabelBase + p})
            if (UIControl* const control = form->GetControl(id))
                control->SetDisplayMode(0);

    VHUIPGSLineGraph* graph = LineGraph(form);
    // A form without a line graph still needs the stored graphs for its bars, so this local one
    // takes its place until the method returns.
    VHUIPGSLineGraph spare(kVHPGSLineGraphControl, GERectangle(), nullptr, 0, 0);
    if (graph == nullptr)
        graph = &spare;
    const int64_t starting =
        VHPGSStartingResources(gWorld != nullptr ? gWorld->mGameOptions.mStartingResources : 0);
    // Must come before ShowGraph and ShowPlayer, which both read what it fills.
    VHPGSBuildGraphs(history, starting, gEpochCount, *graph, sManager);
    graph->SetShowXAxisText(true);
    graph->SetShowYAxisText(false);
    graph->ShowGraph(kVHPGSTotalPopulation);

    for (unsigned long p = 1; p < history.mRecords.size() && p <= kPlayerSlots; ++p)
        ShowPlayer(form, *graph, history, p);
    VHSendPGSReportsOfHistory(history);

    // The viewer's index is checked against the records first. A result other than 1, or a viewer
    // without a record, shows the defeat backdrop.
    const bool victory = history.mViewerIndex < history.mRecords.size() &&
                         history.mRecords[history.mViewerIndex].mGameResult == 1;
    SetBackgroundShown(form, kVHPGSVictoryBackground, victory);
    SetBackgroundShown(form, kVHPGSDefeatBackground, !victory);
    // Removed even when no new screenshot follows, so that a picture from an earlier game doesn't
    // stay behind the pages.
    if (UIBackground* const old = form->GetBackgroundByID(kVHPGSScreenshotBackground))
        form->RemoveBackground(old);
    const int64_t result = history.mViewerIndex < history.mRecords.size()
                               ? history.mRecords[history.mViewerIndex].mGameResult
                               : 0;
    // Looks for a screenshot only for results 1 and 2; a viewer without a record has the result 0
    // and gets none.
    if ((result == 1 || result == 2) && gGamePreferences.mSettings.mEndGameScreenshots) {
        TMTime today{};
        TMGetTimeOfDay(today);
        sManager.mScreenshot = VHPGSFindScreenshot(
            VHPGSScreenshotPattern(static_cast<long>(today.mMonth + 1),
                                   static_cast<long>(today.mDay), static_cast<long>(today.mYear)));
        if (sManager.mScreenshot.GetLength() > 0 && gVHPGSShowScreenshot != nullptr)
            gVHPGSShowScreenshot(form, sManager.mScreenshot);
    }
    // Runs the same event as a click on a tab, so the title, the page and the stored preference
    // are set in one place. The tab actually opened is thus stored: a 4 replaced by 1 for a
    // scenario becomes 1 in the preferences.
    VHUIEPGSETab tab(VHPGSOpeningTab(gGamePreferences.mSettings.mLastPostGameStatsPage,
                                     history.mScenarioOrCampaign));
    tab.ProcessEvent(form, nullptr);
    VHUISCIFormManager::Get().DeleteObjects();
    return keseOK;
}

// Resets the stored graphs and sManager, so VHPGSCurrentManager gives an empty manager afterwards.
// Saving here also writes out the last tab, which VHUIEPGSETab changes only in memory.
ESResult VHUIEPGSEClose::ProcessEvent(UIForm* form, UIEntity*)
{
    if (VHUIPGSLineGraph* const graph = LineGraph(form))
        for (unsigned long id = 1; id <= kVHPGSStatisticCount; ++id)
            graph->SetGraphAt(UGraph(), id);
    sManager = VHPGSFormManager();
    gGamePreferences.Save();
    return keseOK;
}

const char* VHUIEPGSETab::GetClassName() const
{
    return mTab >= 1 && mTab <= kVHPGSPageCount ? kTabs[mTab - 1].mName : "VHUIEPGSETab";
}

ESResult VHUIEPGSETab::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr || mTab < 1 || mTab > kVHPGSPageCount)
        return keseOK;
    gGamePreferences.mSettings.mLastPostGameStatsPage = static_cast<long>(mTab);
    if (auto* const title = dynamic_cast<UITextLabel*>(form->GetControl(kVHPGSTitleLabel)))
        title->SetText(VHPGSTabTitle(mTab), true);
    ShowPage(form, mTab);
    return keseOK;
}

// Changes both the graph on display and all the stored ones, so that a player hidden now stays
// hidden when the next-graph event brings up another. Each graph is copied, changed and set back.
ESResult VHUIEPGSEPlayerChecked::ProcessEvent(UIForm* form, UIEntity*)
{
    VHUIPGSLineGraph* const graph = LineGraph(form);
    // Player 0 is refused because mPlayer - 1 would wrap round. The count checks below cover check
    // boxes beyond the number of players.
    if (graph == nullptr || mPlayer < 1)
        return keseOK;
    const unsigned long series = mPlayer - 1;
    UGraph shown = graph->GetGraph();
    if (series < shown.GetSeriesCount())
        shown.SetIsSeriesEnabled(series, mShown);
    graph->SetGraph(shown);
    for (unsigned long id = 1; id <= kVHPGSStatisticCount; ++id) {
        UGraph stored = graph->GetGraphAt(id);
        if (series < stored.GetSeriesCount()) {
            stored.SetIsSeriesEnabled(series, mShown);
            graph->SetGraphAt(stored, id);
        }
    }
    graph->SetDirty(true);
    return keseOK;
}

ESResult VHUIEPGSENextGraph::ProcessEvent(UIForm* form, UIEntity*)
{
    // The summary opens on total population with the index at 0, so the clicks show army size,
    // citizen count, total population and then army size again.
    if (VHUIPGSLineGraph* const graph = LineGraph(form))
        graph->ShowGraph(kNextGraphs[sGraphIndex]);
    sGraphIndex = (sGraphIndex + 1) % 3;
    return keseOK;
}

ESResult VHUIEPGSEExit::ProcessEvent(UIForm*, UIEntity*)
{
    const VHStatisticsHistory& history = VHPGSHistory();
    if (!history.mCampaignGame) {
        LeaveSummary();
        return keseOK;
    }
    VHCampaignFormManager& campaigns = VHCampaignFormManager::Get();
    UWideString error;
    const UString path =
        UString(kVHCampaignFolder) +
        UString(history.mCampaignName.GetText() != nullptr ? history.mCampaignName.GetText() : "") +
        kVHCampaignExtension;
    // The campaign is loaded into the shared form manager. On failure its name, civilisation and
    // description are emptied, so the previous campaign's texts don't remain, and the exit goes on
    // as for an ordinary game.
    if (!campaigns.mCampaign.Load(path, error)) {
        campaigns.mCampaignName = UWideString();
        campaigns.mRequiredCiv = UWideString();
        campaigns.mDescription = UWideString();
        LeaveSummary();
        return keseOK;
    }
    campaigns.mCampaignName = history.mCampaignName;
    campaigns.mRequiredCiv = campaigns.mCampaign.GetRequiredCiv();
    campaigns.mDescription = campaigns.mCampaign.GetDescription();
    const char* const name = history.mCampaignName.GetText();
    // Assigned for every campaign, so a true left by one of these two doesn't carry over to the
    // next.
    campaigns.mAnyOrder = name != nullptr && (PlatMbsICmp(name, "VHDemo") == 0 ||
                                              PlatMbsICmp(name, "VHLearningCampaign") == 0);
    UIForm* const select =
        gUIManager != nullptr ? gUIManager->GetFormByID(kVHCampaignSelectForm) : nullptr;
    if (select != nullptr && gUserInterface != nullptr) {
        // The events are installed before the form opens, so that they are in place from the
        // start.
        VHInstallCampaignSelectEvents(select);
        gUserInterface->OpenForm(select);
    }
    return keseOK;
}

// Each range maps onto numbers from 1: 146 is tab 3, 152 shows player 1, 183 hides player 16. The
// event is created with new and handed over as a raw pointer, so the caller has to take ownership.
UIEvent* VHCreatePostGameSummaryControlEvent(unsigned long id)
{
    if (id >= 144 && id <= 150)
        return new VHUIEPGSETab(id - 143);
    if (id == 151)
        return new VHUIEPGSEExit();
    if (id >= 152 && id <= 167)
        return new VHUIEPGSEPlayerChecked(id - 151, true);
    if (id >= 168 && id <= 183)
        return new VHUIEPGSEPlayerChecked(id - 167, false);
    if (id == 184)
        return new VHUIEPGSENextGraph();
    return nullptr;
}
