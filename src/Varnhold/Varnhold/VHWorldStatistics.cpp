// The statistics history of a game, recorded as the world clears: every listed player's statistics
// with a score, ordered by score. Computer players' resource figures are first dressed up against
// the best human's, so that the summary compares them fairly; every draw comes from the
// simulation's generator, in slot order, so that all machines record the same history.
#include <cmath>
#include <cstdint>
#include <vector>

#include "UResourceFile.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHWorld.h"

namespace {

constexpr long kComputerNameText = 30241;
// The statistics of resources 1 to 5, in resource order.
constexpr long kResourceStatistics[kVHStatisticsResources] = {7, 8, 10, 9, 11};
// Slot 0 gets this fixed total, the highest signed 32-bit value, in place of a computed score.
// Being listed first, it also stays ahead of an equal total.
constexpr int64_t kWorldPlayerScore = 2147483647;

struct ScoreEntry
{
    int64_t mScore;
    unsigned long mSlot;
};

// mTotal is the sum of the other four, except for slot 0, where the total alone is set and the
// parts stay zero.
struct ScoreParts
{
    int64_t mWeighted = 0;
    int64_t mEvent = 0;
    int64_t mSeries = 0;
    int64_t mEconomy = 0;
    int64_t mTotal = 0;
};

// The nearest integer, ties to even; outside the signed 32-bit range the value becomes its lowest.
int64_t NearestEven(float value)
{
    // The range test is negated so that NaN, which fails both comparisons, is caught here as well.
    if (!(value >= -2147483648.0f && value < 2147483648.0f))
        return INT32_MIN;
    const double exact = static_cast<double>(value);
    // Floor goes down for negative values too, so the fraction runs from 0 up to 1 for both signs:
    // 2.5 gives 2, 3.5 gives 4, and -2.5 has the odd floor -3 and gives -2.
    const double below = std::floor(exact);
    int64_t nearest = static_cast<int64_t>(below);
    const double fraction = exact - below;
    if (fraction > 0.5 || (fraction == 0.5 && (nearest & 1) != 0))
        ++nearest;
    return nearest;
}

// The starting amount of resource r (1 to 5) at a "Starting Resources" level.
int64_t StartingAmount(int64_t level, unsigned long resource)
{
    if (level < 0 || static_cast<size_t>(level) >= VHStartingResources::sTable.size())
        return 0;
    const VHStartingResources* const amounts = VHStartingResources::sTable[level];
    if (amounts == nullptr)
        return 0;
    // This order has to match kResourceStatistics: callers use index k there and pass k + 1 here.
    const int64_t values[kVHStatisticsResources] = {amounts->mFood, amounts->mWood, amounts->mStone,
                                                    amounts->mGold, amounts->mIron};
    return resource >= 1 && resource <= kVHStatisticsResources ? values[resource - 1] : 0;
}

bool Listed(const VHPlayer& player)
{
    // Left out is a player who is out of the game with no result and is not marked disconnected.
    return !player.mOutOfGame || player.mGameResult != 0 || player.mDisconnected;
}

// The computer player's figure of one resource statistic and its end stock, against the human
// with the highest figure of it.
void DressUpResource(VHPlayer& computer, const std::vector<VHPlayer*>& humans, unsigned long k,
                     int64_t start)
{
    const long statistic = kResourceStatistics[k];
    const VHPlayer* best = nullptr;
    for (const VHPlayer* const human : humans) {
        if (best == nullptr ||
            human->mStatistics.GetValue(statistic) > best->mStatistics.GetValue(statistic))
            best = human;
    }
    // With no human listed nothing is drawn, and the computer player keeps its own figures.
    if (best == nullptr)
        return;
    VHSimulationHost& simulation = VHSimulation();
    const int64_t h = best->mStatistics.GetValue(statistic);
    const int64_t c = best->mResourceStock[k];
    // Drawn before h is tested, so a call that finds a human takes two numbers from the generator
    // even when q goes unused. Making a draw conditional would shift all later ones.
    const float q = simulation.GetRandom(0.5f, 1.5f);
    int64_t a = computer.mStatistics.GetValue(statistic);
    int64_t b = a;
    if (h > 0) {
        a = NearestEven(static_cast<float>(h) * q);
        b = NearestEven(static_cast<float>(h + start - c) * q);
    }
    // Raises the gathered amount to b - start when start and a together would not cover b. With h
    // 1000, start 200, c 0 and q 1.5, a is 1500 and b 1800, so t is 1600; with c 300 and q 1.2, a
    // is 1200 and b 1080, so t stays 1200.
    int64_t t = b - start - a > 0 ? b - start : a;
    const float q2 = simulation.GetRandom(0.03f, 0.06f);
    const int64_t e = NearestEven(q2 * static_cast<float>(b));
    // The statistic is raised but not lowered; when it is already t or more, t takes its value so
    // that the stock below agrees with it.
    if (computer.mStatistics.GetValue(statistic) < t)
        computer.mStatistics.Set(statistic, static_cast<long>(t));
    else
        t = computer.mStatistics.GetValue(statistic);
    // In the first example above, a q2 of 0.05 makes e 90 and the stock 200 + 1600 + 90 - 1800 =
    // 90.
    computer.mResourceStock[k] = start + t + e - b;
}

// For a computer player this has to follow DressUpResource, whose figures and stocks it reads.
ScoreParts Score(VHPlayer& player, int64_t level, uint64_t endTime, bool scenarioOrCampaign)
{
    ScoreParts parts;
    VHPlayerStatistics& statistics = player.mStatistics;
    statistics.CompactEpochHistory();
    int64_t stock = 0;
    int64_t share = 0;
    int64_t gathered = 0;
    int64_t start = 0;
    for (unsigned long k = 0; k < kVHStatisticsResources; ++k) {
        const int64_t v = statistics.GetValue(static_cast<unsigned long>(kResourceStatistics[k]));
        // Statistics 9 and 11 weigh more: 800 of either adds 100 to the share, 800 of another
        // resource adds 80.
        const uint64_t divisor =
            kResourceStatistics[k] == 9 || kResourceStatistics[k] == 11 ? 8 : 10;
        stock += player.mResourceStock[k];
        share += static_cast<int64_t>(static_cast<uint64_t>(v) / divisor);
        gathered += v;
        start += StartingAmount(level, k + 1);
    }
    // Statistic 18 enters the gathered sum, and so the spending below, but not the share.
    gathered += statistics.GetValue(18);
    const auto v = [&statistics](unsigned long id) { return statistics.GetValue(id); };
    parts.mWeighted = -15 * v(1) + 50 * v(2) + 20 * v(3) - 5 * v(4) + 20 * v(5) + 10 * v(13);
    parts.mEvent = 10 * v(14) + 100 * statistics.CountIncreases(15) + 500 * v(16) + 2 * v(19);
    const std::vector<VHStatisticsPoint>& epochs =
        statistics.GetSeries(static_cast<unsigned long>(kVHStatEpoch)).mPoints;
    // The second point's value is the baseline, so points at or below it earn nothing; with a
    // single point the baseline is 0.
    const int64_t base = epochs.size() >= 2 ? epochs[1].mValue : 0;
    for (const VHStatisticsPoint& point : epochs) {
        const int64_t gain = point.mValue > base ? point.mValue - base : 0;
        // Earlier gains score higher: with end time 3600, a gain of 1 at time 1199 gives 3600 /
        // 1200 * 100 = 300, and at time 2399 it gives 150. The + 1 avoids dividing by zero at time
        // 0.
        parts.mSeries += static_cast<int64_t>(static_cast<double>(endTime) /
                                                  static_cast<double>(point.mTime + 1) *
                                                  static_cast<double>(gain) * 100.0 +
                                              0.5);
    }
    // A quarter of what was used up: 5000 gathered, 600 in stock and 1000 at the start give 5400 /
    // 4 = 1350. In a scenario or campaign the unspent stock is the floor, so a stock of 3000 would
    // count 3000 instead of 750.
    const int64_t spent = (gathered - stock + start) / 4;
    const int64_t least = scenarioOrCampaign ? stock : 0;
    parts.mEconomy = share + (spent > least ? spent : least);
    parts.mTotal = parts.mWeighted + parts.mSeries + parts.mEvent + parts.mEconomy;
    return parts;
}

} // namespace

// Listed players are scored in slot order, then written out in score order. The dressed-up figures
// go into the players themselves, so a second call would start from them and draw again.
void VHWorld::RecordStatistics()
{
    VHStatisticsHistory& history = mStatisticsHistory;
    const bool campaignGame = mGameOptions.NamesCampaign();
    history.mStartTime = mStartTime;
    history.mTileCount = mMap != nullptr ? mMap->GetTileCount() : 0;
    history.mVictoryEnabled = mVictoryEnabled;
    history.mTeamsLocked = mTeamsLocked;
    // Set before the scoring loop, which reads this flag and mEndTime.
    history.mScenarioOrCampaign = mGameOptions.mScenarioGame || campaignGame;
    history.mCampaignGame = campaignGame;
    history.mEndTime = static_cast<uint64_t>(VHSimulation().GetGameTime());
    if (campaignGame)
        history.mCampaignName = mGameOptions.mCampaignName;

    const unsigned long slots = SlotsInPlay();
    std::vector<unsigned long> listed;
    std::vector<VHPlayer*> humans;
    bool viewerLeft = false;
    for (unsigned long slot = 0; slot < slots; ++slot) {
        VHPlayer* const player = mPlayers[slot];
        if (player == nullptr)
            continue;
        if (slot == mLocalPlayer && player->mOutOfGame && player->mGameResult == 0)
            viewerLeft = true;
        if (!Listed(*player))
            continue;
        listed.push_back(slot);
        if (player->IsHuman())
            humans.push_back(player);
    }

    UWideString computerName("Computer");
    if (gResource != nullptr)
        gResource->GetString(kComputerNameText, computerName);
    const int64_t level = mGameOptions.mStartingResources;
    std::vector<UWideString> suffixes(kRTSWorldPlayerSlots);
    std::vector<ScoreParts> scores(kRTSWorldPlayerSlots);
    std::vector<ScoreEntry> order;
    long numbered = 0;
    for (const unsigned long slot : listed) {
        VHPlayer* const player = mPlayers[slot];
        if (!player->IsHuman()) {
            // Numbers go by slot, not by rank, and a computer player with a name of its own gets
            // no suffix.
            if (player->GetName() == computerName)
                sprintf(suffixes[slot], " #%ld", ++numbered);
            for (unsigned long k = 0; k < kVHStatisticsResources; ++k)
                DressUpResource(*player, humans, k, StartingAmount(level, k + 1));
        }
        if (slot == 0)
            scores[slot].mTotal = kWorldPlayerScore;
        else
            scores[slot] = Score(*player, level, history.mEndTime, history.mScenarioOrCampaign);
        // Descending scores; an equal score goes after the earlier ones.
        size_t at = 0;
        while (at < order.size() && order[at].mScore >= scores[slot].mTotal)
            ++at;
        order.insert(order.begin() + static_cast<long>(at), ScoreEntry{scores[slot].mTotal, slot});
    }

    history.mRecords.resize(order.size());
    int64_t bestHumanTiles = 0;
    long humansBehindFirst = 0;
    for (size_t j = 0; j < order.size(); ++j) {
        const unsigned long slot = order[j].mSlot;
        VHPlayer* const player = mPlayers[slot];
        // Done after scoring but before the record copies the statistics, so the record holds the
        // last values of both series.
        player->mStatistics.Set(
            kVHStatCitizens, static_cast<long>(player->mStatistics.GetLastValue(kVHStatCitizens)));
        player->mStatistics.Set(
            kVHStatMilitaryUnits,
            static_cast<long>(player->mStatistics.GetLastValue(kVHStatMilitaryUnits)));
        VHStatisticsRecord& record = history.mRecords[j];
        // Resizing keeps records from an earlier recording, so each is emptied before it is
        // filled.
        record.Clear();
        const ScoreParts& parts = scores[slot];
        record.mScore = parts.mTotal;
        record.mEconomyScore = parts.mEconomy;
        record.mSeriesScore = parts.mSeries;
        record.mWeightedScore = parts.mWeighted;
        record.mEventScore = parts.mEvent;
        record.mColor = player->mColor;
        record.mSuffix = suffixes[slot];
        record.mName = player->GetName() + suffixes[slot];
        record.mStatistics = player->mStatistics;
        // This is the player's network slot, not the index into mPlayers that the loop uses.
        record.mSlot = player->mNetworkSlot;
        record.mGameResult = player->mGameResult;
        record.mTimeOut =
            player->mOutOfGame ? player->mLeftTime : static_cast<int64_t>(history.mEndTime);
        // The options hold no entry for slot 0, so slot 1 reads entry 0.
        record.mOptionValue = slot >= 1 && slot <= kVHGameOptionPlayerEntries
                                  ? mGameOptions.mPlayers[slot - 1].mTeam
                                  : 0;
        for (unsigned long k = 0; k < kVHStatisticsResources; ++k)
            record.mResourceStock[k] = player->mResourceStock[k];
        // When the viewer left without a result, the first record stands in for it.
        record.mIsViewer = slot == mLocalPlayer || viewerLeft;
        viewerLeft = false;
        if (record.mIsViewer)
            history.mViewerIndex = j;
        record.mIsHuman = player->IsHuman();
        if (record.mIsHuman) {
            const int64_t tiles = record.mStatistics.GetValue(kVHStatTilesExplored);
            if (tiles > bestHumanTiles)
                bestHumanTiles = tiles;
            if (j > 0)
                ++humansBehindFirst;
        }
    }

    VHSimulationHost& simulation = VHSimulation();
    // A separate pass, because the best human's tiles are known only after all records are built.
    // The draws here follow record order, so they depend on the scores.
    for (VHStatisticsRecord& record : history.mRecords) {
        if (record.mIsHuman)
            continue;
        float low = 0.6f;
        float high = 0.9f;
        // Result 2 draws from 0.6 to 0.75, result 1 from 0.75 to 0.9, others from the whole range.
        // With 1000 tiles as the human best, a draw of 0.7 records 700; with no human the draw is
        // still made and 0 recorded.
        if (record.mGameResult == 2)
            high = 0.75f;
        else if (record.mGameResult == 1)
            low = 0.75f;
        const float q = simulation.GetRandom(low, high);
        record.mStatistics.Set(kVHStatTilesExplored,
                               static_cast<long>(q * static_cast<float>(bestHumanTiles) + 0.5f));
    }
    // Cleared only now, after the scores have used it; mCampaignGame keeps its value.
    if (humansBehindFirst > 1 && history.mScenarioOrCampaign)
        history.mScenarioOrCampaign = false;
}
