/*
 * Turns chat text into cheat numbers and carries them out on the game world. ParseCheatCode splits
 * a typed line into a word and a trailing number, and LookUp finds the word's code in the table
 * that Init fills from the built-in texts. ApplyCheatCode then takes the code, a player index and
 * the number and calls the method for that effect. The camera commands "goto" and "find" are
 * finished inside ParseCheatCode and give no code. The multiplayer restriction is tested both at
 * look-up and when a code is applied, because a code can also arrive from another machine.
 */
#include "VHCheatCodes.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GE3DPoint.h"
#include "NESynchronousCommunications.h"
#include "PlatText.h"
#include "RTSUnit.h"
#include "UResourceFile.h"
#include "UWideString.h"
#include "VHComplexUnit.h"
#include "VHMPlayerStateMessages.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSelectedGroup.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

VHCheatCodes* gCheatCodes = nullptr;

namespace {

// One cheat: the built-in text that holds the word to type, the number ApplyCheatCode switches on,
// and whether the cheat is refused in a multiplayer game.
struct CheatRow
{
    long mTextID;
    int64_t mCode;
    bool mSinglePlayerOnly;
};

// In the order the table is built; text 30626 comes a second time after 30627.
constexpr CheatRow kCheats[] = {
    {30622, 1, true},   {30623, 2, true},   {30624, 3, false},  {30625, 4, false},
    {30626, 5, false},  {30635, 6, false},  {30627, 7, false},  {30626, 5, false},
    {30628, 8, false},  {30629, 9, false},  {30631, 11, false}, {30632, 12, false},
    {30633, 13, false}, {30636, 14, false}, {30637, 15, false}, {30638, 16, false},
    {30639, 17, false}, {30640, 18, false}, {30642, 20, false}, {30643, 21, false},
    {30644, 22, false}, {30645, 23, false}, {30667, 24, false}, {30668, 25, false},
    {30669, 26, false}, {30670, 27, false},
};

// The words of each line of the cheat list; 0 stands for an empty word.
constexpr long kListLines[6][5] = {
    {30622, 30623, 30624, 30625, 30626}, {30635, 30627, 30626, 30628, 30629},
    {0, 30631, 30632, 30633, 30636},     {30637, 30638, 30639, 30640, 0},
    {30642, 30643, 30644, 30645, 0},     {30667, 30668, 30669, 30670, 0},
};
constexpr long kListTitleText = 30671;

// Resource kinds as VHPlayer::AddResource takes them and as ClearResource indexes mResources, so
// the numbers must match the player's own order.
constexpr long kFood = 2;
constexpr long kWood = 3;
constexpr long kStone = 4;
constexpr long kGold = 5;
constexpr long kIron = 6;
constexpr long kSmallGift = 1000;
constexpr long kLargeGift = 100000;
constexpr long kImprovementKinds = 16;
// A unit class of this category is removed from its owner when the cheat destroys it.
constexpr int64_t kRemovedCategory = 1;

// PlatMbsLwr changes its text in place, so it works on a writable copy with its own terminating
// zero. A null text gives an empty string.
std::string Lowered(const char* const text)
{
    std::string copy = text != nullptr ? text : "";
    std::vector<char> buffer(copy.begin(), copy.end());
    buffer.push_back('\0');
    PlatMbsLwr(buffer.data());
    return std::string(buffer.data());
}

// A failed read is not reported. Callers test GetText for null instead.
UWideString Text(const long id)
{
    UWideString text;
    if (gResource != nullptr)
        gResource->GetString(id, text);
    return text;
}

// Only the space character separates words, and a run of spaces makes no empty word: "goto  10 20"
// gives three words. The text must not be null.
std::vector<std::string> Words(const char* const text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == ' ') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += *p;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Text without a leading number gives 0. Larger values are cut to the range of a 32-bit long
// before the conversion, so "3000000000" becomes 2147483647.
long NumberOf(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return value > 0x7FFFFFFFLL ? 0x7FFFFFFF : value < -0x7FFFFFFFLL ? -0x7FFFFFFF : long(value);
}

// The local camera goes to the map point, at the height it has now.
void MoveCameraTo(const float x, const float y)
{
    GE3DPoint location = VHPresentation().GetCameraLocation();
    location.x = x;
    location.y = y;
    VHPresentation().MoveCamera(location);
}

VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) : nullptr;
}

// The next link is read after the visit, so the visitor must not take the unit out of the player's
// list or delete it. The player must not be null.
template <class Visit>
void ForEachUnit(VHPlayer* const player, Visit visit)
{
    for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer)
        visit(static_cast<VHUnit*>(unit));
}

} // namespace

bool VHIsMultiplayerGame()
{
    // Without a communications object the game counts as single-player, which leaves the
    // restricted cheats open.
    return gCommunications != nullptr && gCommunications->mMultiplayer != 0;
}

VHCheatCodes& VHGetCheatCodes()
{
    // Built on first use. The words are read from gResource at that moment, so a first call made
    // before gResource is set gives a table without words.
    if (gCheatCodes == nullptr)
        gCheatCodes = new VHCheatCodes();
    return *gCheatCodes;
}

void VHDeleteCheatCodes()
{
    delete gCheatCodes;
    gCheatCodes = nullptr;
}

VHCheatCodes::VHCheatCodes()
{
    Init();
}

void VHCheatCodes::Init()
{
    for (const CheatRow& row : kCheats)
        AddCheatCode(Text(row.mTextID), row.mCode, row.mSinglePlayerOnly);
}

void VHCheatCodes::AddCheatCode(const UWideString& word, const int64_t code,
                                const bool singlePlayerOnly)
{
    // A text the language does not have leaves no word: an empty word would make every bare
    // number typed into the chat box a cheat.
    if (word.GetText() == nullptr || word.GetText()[0] == '\0')
        return;
    // Words are stored in lower case and ParseCheatCode lowers what was typed, so case does not
    // matter. The repeated row for text 30626 carries the same code 5, so it changes no answer.
    mWords.emplace(Lowered(word.GetText()), code);
    mSinglePlayerOnly.emplace(code, singlePlayerOnly);
}

int64_t VHCheatCodes::LookUp(const char* const word) const
{
    // The word must already be in lower case. Code 0 means that there is no such cheat.
    const auto found = mWords.find(word != nullptr ? word : "");
    if (found == mWords.end() || found->second == 0)
        return 0;
    if (VHIsMultiplayerGame()) {
        const auto flag = mSinglePlayerOnly.find(found->second);
        // In a multiplayer game a code without a recorded flag is refused as well.
        if (flag == mSinglePlayerOnly.end() || flag->second)
            return 0;
    }
    return found->second;
}

void VHCheatCodes::ParseCheatCode(const char* const text, int64_t& code, int64_t& value) const
{
    code = 0;
    value = 0;
    if (text == nullptr)
        return;
    // "goto x y" moves the local camera at once and leaves code at 0, so the caller has nothing to
    // apply. The prefix is compared before any lowering and must be typed in lower case.
    if (std::strncmp(text, "goto", 4) == 0) {
        const std::vector<std::string> words = Words(text);
        if (words.size() != 3 || gWorld == nullptr || gWorld->GetMap() == nullptr)
            return;
        const GE3DPoint point(static_cast<float>(NumberOf(words[1])),
                              static_cast<float>(NumberOf(words[2])), 0.0f);
        long x = 0;
        long y = 0;
        // The camera goes to the tile that the map found, not to the numbers as typed.
        if (gWorld->GetMap()->GetClosestTile(&point, &x, &y) != nullptr)
            MoveCameraTo(static_cast<float>(x), static_cast<float>(y));
        return;
    }
    if (std::strncmp(text, "find", 4) == 0) {
        const std::vector<std::string> words = Words(text);
        // -1 stands for no id and is what remains when the number of words is wrong. With two
        // numbers the first goes above the low 24 bits: "find 2 5" gives 2 * 16777216 + 5 =
        // 33554437. A single number is taken as the whole id.
        int64_t id = -1;
        if (words.size() == 3)
            id = (static_cast<int64_t>(NumberOf(words[1])) << 24) + NumberOf(words[2]);
        else if (words.size() == 2)
            id = NumberOf(words[1]);
        if (id == -1 || gWorld == nullptr)
            return;
        RTSUnit* const unit = gWorld->GetUnit(static_cast<unsigned long>(id));
        if (unit == nullptr)
            return;
        GE3DPoint position;
        static_cast<VHUnit*>(unit)->GetPosition(position);
        MoveCameraTo(position.x, position.y);
        return;
    }
    std::string word = text;
    const size_t length = word.size();
    if (length < 2)
        return;
    // The number is looked for in the last two characters only. In "word 5" they are " 5", which
    // gives 5 and cuts the text to "word". A bare "word" ends in "rd", which gives 0 and stays
    // whole.
    size_t start = length - 2;
    const std::string lastTwo = word.substr(start);
    value = std::atoi(lastTwo.c_str());
    // A typed zero also reads as 0, so " 0" is tested by itself to get its space and digit cut
    // off.
    if (value != 0 || lastTwo == " 0") {
        // A two-character number leaves its space in front of the cut, so one more character goes:
        // "word 12" becomes "word". The unsigned comparison puts negative numbers here too, so
        // "word -5" is cut the same way. The test of start keeps a text such as "12" from wrapping
        // below 0.
        if (static_cast<uint64_t>(value) >= 10 && start != 0)
            --start;
        word.resize(start);
    }
    // The value stays set when no cheat is found, so callers must go by the code.
    code = LookUp(Lowered(word.c_str()).c_str());
}

VHPlayer* VHCheatCodes::PlayerOf(const int64_t index)
{
    // A player returned from here implies that gWorld is set, and the methods below rely on that
    // when they use gWorld after testing the player.
    if (gWorld == nullptr || index < 0 || static_cast<uint64_t>(index) >= gWorld->mNumPlayers)
        return nullptr;
    return gWorld->GetPlayer(static_cast<long>(index));
}

void VHCheatCodes::ApplyCheatCode(const int64_t code, const int64_t playerIndex,
                                  const int64_t value)
{
    if (gWorld == nullptr || !gWorld->mCheatCodesAllowed)
        return;
    // The single-player cheats are refused on every machine of a game with more than one player
    // machine, so a peer cannot send them past its own chat box.
    const auto flag = mSinglePlayerOnly.find(code);
    // Flags are recorded only for cheats whose word was loaded. Codes 1 and 2 are therefore named
    // outright, so that they stay refused on a machine that lacks their texts.
    const bool singlePlayerOnly =
        code == 1 || code == 2 || (flag != mSinglePlayerOnly.end() && flag->second);
    if (singlePlayerOnly && VHIsMultiplayerGame())
        return;
    switch (code) {
    // This cheat takes its player from the typed value and ignores playerIndex.
    case 1: RevealMap(value); break;
    case 2: SetPhysicsFlagForPlayer(playerIndex); break;
    case 3: ExploreMap(playerIndex); break;
    case 4: MakeWorldVisible(playerIndex); break;
    case 5: AddResource(kGold, playerIndex, kSmallGift); break;
    case 6: AddResource(kFood, playerIndex, kSmallGift); break;
    case 7: AddResource(kWood, playerIndex, kSmallGift); break;
    case 8: AddResource(kStone, playerIndex, kSmallGift); break;
    case 9: AddResource(kIron, playerIndex, kSmallGift); break;
    case 11:
        for (const long kind : {kStone, kGold, kWood, kFood, kIron})
            AddResource(kind, playerIndex, kLargeGift);
        break;
    // The typed number counts from one and the epoch from zero: 3 asks for epoch 2. A missing
    // number gives -1, which AdvanceEpoch refuses.
    case 12: AdvanceEpoch(value - 1, playerIndex); break;
    case 13: ToggleInstantBuild(playerIndex); break;
    case 14: ClearResource(kGold, playerIndex); break;
    case 15: ClearResource(kWood, playerIndex); break;
    case 16: ClearResource(kFood, playerIndex); break;
    case 17: ClearResource(kStone, playerIndex); break;
    case 18: ClearResource(kIron, playerIndex); break;
    case 20:
        for (const long kind : {kStone, kGold, kWood, kFood, kIron})
            ClearResource(kind, playerIndex);
        break;
    case 21:
        for (const long kind : {kStone, kGold, kWood, kFood, kIron})
            AddResource(kind, playerIndex, kLargeGift);
        ExploreMap(playerIndex);
        MakeWorldVisible(playerIndex);
        // Instant build and world visibility are toggles, so using this cheat a second time
        // switches them back while the resources are added again.
        ToggleInstantBuild(playerIndex);
        ResearchAll(playerIndex);
        break;
    case 22: ResearchAll(playerIndex); break;
    case 23: ListCheatCodes(); break;
    case 24: RestorePower(playerIndex); break;
    case 25: HealUnits(playerIndex); break;
    case 26: ClearPhysicsFlagForPlayer(playerIndex); break;
    case 27: Refuel(playerIndex); break;
    default: break;
    }
}

void VHCheatCodes::ListCheatCodes()
{
    const std::string title =
        Text(kListTitleText).GetText() != nullptr ? Text(kListTitleText).GetText() : "";
    // Each table line becomes one chat line that starts with the title. Empty words still get
    // their separator.
    for (const auto& line : kListLines) {
        std::string text = title;
        for (size_t i = 0; i < 5; ++i) {
            if (i > 0)
                text += "     ";
            if (line[i] != 0) {
                const UWideString word = Text(line[i]);
                if (word.GetText() != nullptr)
                    text += word.GetText();
            }
        }
        VHPresentation().AddChatLogText(UWideString(text.c_str()), 0);
    }
}

// Destroys the units of the player given by value. A value at or above the player count means that
// player plus 10, sparing what the local player has selected. With 4 players, 2 destroys all units
// of player 2, 12 does so but spares the selection, and 5 becomes -5 and does nothing.
void VHCheatCodes::RevealMap(const int64_t value)
{
    if (gWorld == nullptr)
        return;
    const int64_t count = static_cast<int64_t>(gWorld->mNumPlayers);
    const bool sparing = value >= count;
    VHPlayer* const player = PlayerOf(sparing ? value - 10 : value);
    if (player == nullptr)
        return;
    VHPlayer* const local = LocalPlayer();
    // The units are collected first and killed afterwards, because a kill may change the list that
    // ForEachUnit is walking.
    std::vector<VHUnit*> doomed;
    ForEachUnit(player, [&](VHUnit* const unit) {
        if (sparing && local != nullptr) {
            if (unit == local->mSelectedViewedUnit)
                return;
            VHComplexUnit* const acting = unit->GetComplexUnit();
            if (acting != nullptr && local->mSelectedGroup != nullptr &&
                local->mSelectedGroup->Contains(acting))
                return;
        }
        doomed.push_back(unit);
    });
    for (VHUnit* const unit : doomed) {
        // Complex units are killed through their own class and skip the resource and category
        // steps below.
        if (VHComplexUnit* const acting = unit->GetComplexUnit()) {
            acting->Kill(false, false, false);
            continue;
        }
        unit->mResourceAmount = 0;
        unit->Kill(false, false, false);
        if (unit->GetUnitClass() != nullptr && unit->GetUnitClass()->mCategory == kRemovedCategory)
            player->KillUnit(unit, false);
    }
}

void VHCheatCodes::ExploreMap(const int64_t index)
{
    VHPlayer* const player = PlayerOf(index);
    if (player != nullptr && gWorld->GetMap() != nullptr)
        gWorld->GetMap()->ExploreUnseen(player);
}

void VHCheatCodes::MakeWorldVisible(const int64_t index)
{
    // Only the player's own machine sends the message, which then toggles the flag everywhere.
    VHPlayer* const player = PlayerOf(index);
    // With two machines sending, the two toggles would cancel each other.
    if (player == nullptr || player != LocalPlayer() || gCommunications == nullptr)
        return;
    gCommunications->ProcessLocalUserInput(new VHMMakeWorldVisible(), 255);
}

void VHCheatCodes::AdvanceEpoch(const int64_t epoch, const int64_t index)
{
    VHPlayer* const player = PlayerOf(index);
    // Epoch 0 cannot be asked for, and the test below refuses the current epoch and earlier ones,
    // so the cheat only moves a player forward.
    if (player == nullptr || epoch < 1 || epoch >= gEpochCount)
        return;
    const VHTechTree* const tree = player->GetTechTree();
    if (tree != nullptr && epoch <= tree->GetCurrentEpoch())
        return;
    player->SetEpoch(static_cast<long>(epoch));
}

void VHCheatCodes::ToggleInstantBuild(const int64_t index)
{
    if (VHPlayer* const player = PlayerOf(index))
        player->mInstantBuild = !player->mInstantBuild;
}

void VHCheatCodes::ClearResource(const long kind, const int64_t index)
{
    VHPlayer* const player = PlayerOf(index);
    if (player != nullptr && kind >= 0 && kind < kVHResourceCount)
        player->mResources[kind] = 0;
}

void VHCheatCodes::AddResource(const long kind, const int64_t index, const long amount)
{
    if (VHPlayer* const player = PlayerOf(index))
        player->AddResource(kind, amount);
}

void VHCheatCodes::ResearchAll(const int64_t index)
{
    VHPlayer* const player = PlayerOf(index);
    if (player == nullptr)
        return;
    // Adding 1 to type, rather than subtracting it from the size, keeps an empty table from
    // wrapping around. The last entry of the table is not visited.
    for (unsigned long type = 0; type + 1 < gUnitClassTableSize; ++type) {
        VHUnitClass* const unitClass = VHGetUnitClass(static_cast<long>(type));
        if (unitClass == nullptr)
            continue;
        if (player->GetUnitClassUpgrade(static_cast<long>(type)) != nullptr) {
            const long limit = unitClass->mUpgradeTable != nullptr
                                   ? static_cast<long>(unitClass->mUpgradeTable->mMaxLevel)
                                   : 0;
            for (long kind = 0; kind < kImprovementKinds; ++kind) {
                if (!player->CanImprove(static_cast<long>(type), kind, nullptr))
                    continue;
                // Applies the levels from the current one up to and including the limit: limit 2
                // at level 1 gives 2 + 1 - 1 = 2 rounds. A class without an upgrade table has
                // limit 0. CanImprove is asked once per kind, not before each round.
                const long times = limit + 1 - player->GetImprovementLevel(type, kind);
                for (long i = 0; i < times; ++i)
                    player->ApplyImprovement(static_cast<long>(type), kind, false);
            }
        }
        // Runs for each class found, with or without an upgrade record, so no improvement stays
        // queued after its levels were given directly.
        player->EraseQueuedImprovements(type);
    }
}

void VHCheatCodes::RestorePower(const int64_t index)
{
    // The unit classes carry no power maximum yet: there is nothing to restore to.
    (void)PlayerOf(index);
}

void VHCheatCodes::HealUnits(const int64_t index)
{
    VHPlayer* const player = PlayerOf(index);
    if (player == nullptr)
        return;
    ForEachUnit(player, [](VHUnit* const unit) {
        // Units at 0 hit points are left out, since setting their points would bring back a unit
        // that is already dead.
        if (unit->GetHitPoints() > 0)
            unit->SetHitPoints(static_cast<long>(unit->GetMaxHitPoints()));
    });
}

void VHCheatCodes::Refuel(const int64_t index)
{
    // The unit classes carry no fuel capacity yet: there is nothing to fill.
    (void)PlayerOf(index);
}

// Result 1 is a win and 2 a loss. The named player gets one and the others the opposite, whatever
// their alliances: with 4 players and index 2 winning, players 1 and 3 get 2 and player 2 gets 1.
// The loop starts at 1, so player 0 gets a result only when it is the named player.
void VHCheatCodes::EndGame(const int64_t index, const bool won)
{
    VHPlayer* const player = PlayerOf(index);
    if (player == nullptr)
        return;
    for (uint64_t i = 1; i < gWorld->mNumPlayers; ++i) {
        VHPlayer* const other = gWorld->GetPlayer(static_cast<long>(i));
        if (other != nullptr && other != player)
            other->SetGameResult(won ? 2 : 1);
    }
    player->SetGameResult(won ? 1 : 2);
}

// Ends the game with the player as winner; no physics state is touched.
void VHCheatCodes::SetPhysicsFlagForPlayer(const int64_t index)
{
    EndGame(index, true);
}

// Ends the game with the player as loser and the others as winners.
void VHCheatCodes::ClearPhysicsFlagForPlayer(const int64_t index)
{
    EndGame(index, false);
}
