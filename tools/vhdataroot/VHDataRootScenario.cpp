#include "VHDataRootScenario.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FSMemoryFile.h"
#include "VHDataRootCampaign.h"
#include "VHOpenFormatFiles.h"
#include "VHPSaveGameHeader.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTrigger.h"
#include "VHScenarioManager.h"
#include "VHUISCIFormManager.h"

namespace VHDataRootScenario {

namespace {

constexpr int kPictureSide = 64;

uint32_t Little32(const std::string& bytes, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

void PutLittle32(std::string& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((value >> shift) & 0xff);
}

// The map picture: a green field crossed by a blue river, so that it is seen as a map.
std::string MapPicture()
{
    std::vector<uint8_t> rgb;
    rgb.reserve(kPictureSide * kPictureSide * 3);
    for (int y = 0; y < kPictureSide; ++y) {
        for (int x = 0; x < kPictureSide; ++x) {
            const bool river = x >= 28 && x < 36;
            rgb.push_back(river ? 40 : 70);
            rgb.push_back(river ? 90 : 140);
            rgb.push_back(river ? 200 : 50);
        }
    }
    return VHDemoRoot::Jpeg(kPictureSide, kPictureSide, rgb);
}

// A new effect that sends the chat line to every human player for 30 s.
VHSMEffect* NewChatEffect(VHScenarioManager& manager)
{
    VHSMEffect* const chat = manager.NewEffect();
    chat->mType = kVHSMEffectMedia;
    chat->mMediaAction = kVHSMMediaSendChat;
    chat->mRecipients = kVHSMAllHuman;
    chat->mDuration = 30;
    chat->mMessageText = UWideString(kChatLine);
    return chat;
}

// The scenario manager's chunk of the scenario: one trigger, on once the game has run 2 s, that
// sends the chat line to every human player, awards them civilization points and sets the hour;
// and a second that wins the scenario for them.
std::string TriggerChunk(unsigned long major, unsigned long minor)
{
    VHScenarioManager manager;
    VHSMCondition* const time = manager.NewCondition();
    time->mKind = kVHSMConditionGame;
    time->mUseTimeWindow = true;
    time->mMinSeconds = 2;
    time->mMaxSeconds = 100000;
    NewChatEffect(manager);
    VHSMEffect* const points = manager.NewEffect();
    points->mType = kVHSMEffectPlayer;
    points->mPlayerAction = kAwardCivPoints;
    points->mPlayers = kVHSMAllHuman;
    points->mCivPoints = kAwardedPoints;
    VHSMEffect* const hour = manager.NewEffect();
    hour->mType = kVHSMEffectGame;
    hour->mGameAction = kDaylightHour;
    hour->mGameSetting = kEveningHour;
    VHSMTrigger* const trigger = manager.NewTrigger();
    trigger->SetCondition(0, false, 1);
    trigger->SetEffect(0, 0, 1);
    trigger->SetEffectOperator(0, 1);
    trigger->SetEffect(1, 0, 2);
    trigger->SetEffectOperator(1, 1);
    trigger->SetEffect(2, 0, 3);
    // A second trigger wins the scenario for the human players once the game has run 8 s.
    VHSMCondition* const later = manager.NewCondition();
    later->mKind = kVHSMConditionGame;
    later->mUseTimeWindow = true;
    later->mMinSeconds = kVictorySeconds;
    later->mMaxSeconds = 100000;
    VHSMEffect* const victory = manager.NewEffect();
    victory->mType = kVHSMEffectPlayer;
    victory->mPlayerAction = kVictory;
    victory->mPlayers = kVHSMAllHuman;
    VHSMTrigger* const win = manager.NewTrigger();
    win->SetCondition(0, false, 2);
    win->SetEffect(0, 0, 4);
    FSMemoryFile file(4096, true, 1);
    manager.Save(major, minor, file);
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetDataLength());
}

// The scenario manager's chunk of the computer player's raid: once the game has run 2 s, every
// computer player raises an attack group of its soldiers (the object kRaidersName) against player
// 1's town centre (the object kRaidTargetName).
std::string RaidChunk(unsigned long major, unsigned long minor)
{
    VHScenarioManager manager;
    const auto at = [](const auto& list, const auto* record) {
        return static_cast<unsigned long>(std::find(list.begin(), list.end(), record) -
                                          list.begin());
    };
    VHSMObject* const raiders = manager.NewObject();
    raiders->SetName(UWideString(kRaidersName));
    raiders->mIsFixed = true;
    raiders->SetUnits(std::vector<uint64_t>(std::begin(kRaiders), std::end(kRaiders)));
    VHSMObject* const target = manager.NewObject();
    target->SetName(UWideString(kRaidTargetName));
    target->mIsFixed = true;
    target->SetUnits({kRaidTarget});
    VHSMCondition* const time = manager.NewCondition();
    time->mKind = kVHSMConditionGame;
    time->mUseTimeWindow = true;
    time->mMinSeconds = kRaidSeconds;
    time->mMaxSeconds = 100000;
    VHSMEffect* const raid = manager.NewEffect();
    raid->mType = kVHSMEffectAI;
    raid->mAIAction = kVHSMAIMilitaryGroup;
    raid->mPlayers = kVHSMAllComputer;
    raid->mUseArea = false;
    raid->mOptionA = true;
    raid->mOptionB = false;
    raid->mAIObject = at(manager.mObjects, target);
    raid->mGroupObjects = {at(manager.mObjects, raiders)};
    VHSMTrigger* const trigger = manager.NewTrigger();
    trigger->SetCondition(0, false, at(manager.mConditions, time));
    trigger->SetEffect(0, 0, at(manager.mEffects, raid));
    FSMemoryFile file(4096, true, 1);
    manager.Save(major, minor, file);
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetDataLength());
}

using ChunkMaker = std::string (*)(unsigned long major, unsigned long minor);

// The chunks of a game block from `at` on with the scenario manager's (tag 6) data replaced by
// the chunk that `chunk` makes. A chunk is its 16-byte header (major, minor, tag, size) and its
// data.
bool WithTriggerChunk(const std::string& chunks, std::string& out, ChunkMaker chunk)
{
    constexpr int32_t kScenarioTag = 6;
    out.clear();
    size_t at = 0;
    bool replaced = false;
    while (at + 16 <= chunks.size()) {
        const uint32_t size = Little32(chunks, at + 12);
        if (size > chunks.size() - at - 16)
            return false;
        if (static_cast<int32_t>(Little32(chunks, at + 8)) == kScenarioTag) {
            const std::string data = chunk(Little32(chunks, at), Little32(chunks, at + 4));
            out.append(chunks, at, 12);
            PutLittle32(out, static_cast<uint32_t>(data.size()));
            out += data;
            replaced = true;
        } else {
            out.append(chunks, at, 16 + size);
        }
        at += 16 + size;
    }
    out.append(chunks, at, std::string::npos);
    return replaced;
}

// The saved game with the scenario's texts in its header. A saved game is its block's length, the
// block (the header, then the chunks) and what follows the block; the header and the scenario
// manager's chunk change.
bool ScenarioOf(const std::string& saved, const std::string& name, std::string& scenario,
                std::string& error, ChunkMaker chunk = TriggerChunk)
{
    if (saved.size() < 4 || Little32(saved, 0) > saved.size() - 4) {
        error = "the saved game holds no complete game block";
        return false;
    }
    const uint32_t length = Little32(saved, 0);
    auto* const buffer = new unsigned char[length > 0 ? length : 1];
    std::memcpy(buffer, saved.data() + 4, length);
    FSMemoryFile block(buffer, length, 4096, true);
    block.Open(kfsaRead);
    block.SetPosition(0, kfsoStart, false);
    VHPSaveGameHeader header;
    if (header.Load(0, 0, block) != keseOK) {
        error = "the saved game's header cannot be read";
        return false;
    }
    unsigned long headerEnd = 0;
    block.GetPosition(headerEnd);
    header.mGameName = UString(name.c_str());
    header.mDescription = UString(kBriefing);
    header.mScenarioTexts[kVHSCIBriefing] = UWideString(kBriefing);
    header.mScenarioTexts[kVHSCIHints] = UWideString(kHints);
    header.mScenarioTexts[kVHSCIHistory] = UWideString(kHistory);
    header.mScenarioTexts[kVHSCIMapPicture] = UWideString(name.c_str());
    // The movie of the scenario's name, which a test makes in the root's Movies folder when it
    // wants one; the intro skips it when it is missing.
    header.mScenarioTexts[kVHSCIMovie] = UWideString((name + ".bik").c_str());
    FSMemoryFile written(4096, true, 1);
    if (header.Save(header.mMajorVersion, header.mMinorVersion, written) != keseOK) {
        error = "the scenario's header cannot be written";
        return false;
    }
    std::string body(reinterpret_cast<const char*>(written.GetData()), written.GetDataLength());
    std::string chunks;
    if (!WithTriggerChunk(saved.substr(4 + headerEnd, length - headerEnd), chunks, chunk)) {
        error = "the saved game's chunks hold no scenario manager";
        return false;
    }
    body += chunks;
    scenario.clear();
    PutLittle32(scenario, static_cast<uint32_t>(body.size()));
    scenario += body;
    scenario.append(saved, 4 + length, std::string::npos);
    return true;
}

bool ReadSavedGame(const std::string& savedGame, std::string& saved, std::string& error)
{
    std::ifstream in(savedGame, std::ios::binary);
    if (!in) {
        error = savedGame + " cannot be read";
        return false;
    }
    saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes, std::string& error)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out)
        return true;
    error = path + " cannot be written";
    return false;
}

} // namespace

bool WriteCampaignScenario(const std::string& nativeRoot, const std::string& savedGame,
                           std::string& error)
{
    std::string saved;
    if (!ReadSavedGame(savedGame, saved, error))
        return false;
    // Both scenarios play the same game: the second shows what the first carries into it.
    std::vector<VHDataRootCampaign::Member> members;
    for (const char* const name : VHDataRootCampaign::kScenarios) {
        std::string scenario;
        if (!ScenarioOf(saved, name, scenario, error)) {
            error = savedGame + ": " + error;
            return false;
        }
        members.push_back({VHDataRootCampaign::ScenarioMember(name), scenario});
        members.push_back({VHDataRootCampaign::MapPictureMember(name), MapPicture()});
    }
    return VHDataRootCampaign::WriteCampaignArchive(nativeRoot, members, error);
}

bool WriteTriggersFixture(const std::string& folder, std::string& error)
{
    VHScenarioManager manager;
    // Records name each other by their places in the manager's lists.
    const auto at = [](const auto& list, const auto* record) {
        return static_cast<unsigned long>(std::find(list.begin(), list.end(), record) -
                                          list.begin());
    };
    // The three areas: a rectangle of tiles, a continent and a town by their anchor tiles.
    VHSMArea* const bank = manager.NewArea();
    bank->mName = UWideString(kAreaNames[0]);
    bank->mKind = kVHSMAreaRectangle;
    bank->mRectangle = GERectangle::FromEdges(10.0f, 10.0f, 14.0f, 16.0f);
    bank->mRectangleSet = true;
    VHSMArea* const woods = manager.NewArea();
    woods->mName = UWideString(kAreaNames[1]);
    woods->mKind = kVHSMAreaContinent;
    woods->mAnchor = U2DPoint<long>{20, 8};
    woods->mAnchorSet = true;
    VHSMArea* const town = manager.NewArea();
    town->mName = UWideString(kAreaNames[2]);
    town->mKind = kVHSMAreaTown;
    town->mAnchor = U2DPoint<long>{30, 30};
    town->mAnchorSet = true;
    // An object of units picked on the map, and one described: player 2's units in the bank.
    // Each comes with its existence condition.
    VHSMObject* const guards = manager.NewObject();
    guards->SetName(UWideString(kObjectNames[0]));
    guards->mIsFixed = true;
    guards->SetUnits({16777217, 16777218});
    VHSMObject* const raiders = manager.NewObject();
    raiders->SetName(UWideString(kObjectNames[1]));
    raiders->mIsFixed = false;
    raiders->mOwner = 2;
    raiders->mMinCount = 1;
    raiders->mMaxCount = 20;
    raiders->mAreaMode = kVHSMModeIn;
    raiders->mArea = at(manager.mAreas, bank);
    const VHSMCondition* const raidersHere = manager.mConditions.back();
    // A condition of every other kind, to a chat line.
    const struct
    {
        const char* mName;
        uint64_t mKind;
    } kinds[] = {{"Much Food", kVHSMConditionPlayerValue}, {"Knows Bronze", kVHSMConditionResearch},
                 {"Watch Fired", kVHSMConditionTrigger},   {"At Peace", kVHSMConditionDiplomacy},
                 {"After Dusk", kVHSMConditionGame},       {"Says Hold", kVHSMConditionChat}};
    std::vector<VHSMCondition*> conditions;
    for (const auto& kind : kinds) {
        VHSMCondition* const condition = manager.NewCondition();
        condition->mName = UWideString(kind.mName);
        condition->mKind = kind.mKind;
        conditions.push_back(condition);
    }
    conditions[0]->mPlayer = 1;
    conditions[0]->mAmount = 500;
    conditions[1]->mPlayer = 1;
    conditions[1]->mTechnology = 1;
    conditions[2]->mTrigger = 0;
    conditions[2]->mTestTriggerFired = true;
    conditions[3]->mPlayer = 1;
    conditions[3]->mOtherPlayer = 2;
    conditions[4]->mUseTimeWindow = true;
    conditions[4]->mMinSeconds = 2;
    conditions[4]->mMaxSeconds = 600;
    conditions[5]->mPlayer = 1;
    conditions[5]->mText = UWideString("Hold");
    VHSMEffect* const chat = NewChatEffect(manager);
    chat->mName = UWideString("Warn Them");
    VHSMEffect* const victory = manager.NewEffect();
    victory->mName = UWideString("Win The Ford");
    victory->mType = kVHSMEffectPlayer;
    victory->mPlayerAction = kVictory;
    victory->mPlayers = kVHSMAllHuman;
    // "Ford Watch": after dusk and a chat line, warn; "Ford Won": once the watch fired and the
    // raiders stand in the bank, win.
    VHSMTrigger* const watch = manager.NewTrigger();
    watch->mName = UWideString(kTriggerNames[0]);
    watch->SetCondition(0, false, at(manager.mConditions, conditions[4]));
    watch->SetConditionOperator(0, 1);
    watch->SetCondition(1, false, at(manager.mConditions, conditions[5]));
    watch->SetEffect(0, 0, at(manager.mEffects, chat));
    VHSMTrigger* const won = manager.NewTrigger();
    won->mName = UWideString(kTriggerNames[1]);
    won->SetCondition(0, false, at(manager.mConditions, conditions[2]));
    won->SetConditionOperator(0, 1);
    won->SetCondition(1, false, at(manager.mConditions, raidersHere));
    won->SetEffect(0, 0, at(manager.mEffects, victory));
    // Object conditions are named after their objects, as the manager names them.
    std::vector<UWideString> names;
    manager.GetAllConditionNames(names);
    FSMemoryFile file(4096, true, 1);
    if (manager.Save(0, 231, file) != keseOK) {
        error = "the scenario manager could not save the triggers";
        return false;
    }
    const std::string path = folder + "/" + kTriggersFile;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.GetData()),
              static_cast<std::streamsize>(file.GetDataLength()));
    out.close();
    if (!out) {
        error = path + " cannot be written";
        return false;
    }
    return true;
}

bool WriteRaidScenario(const std::string& nativeRoot, const std::string& savedGame,
                       std::string& error)
{
    std::string saved;
    std::string scenario;
    if (!ReadSavedGame(savedGame, saved, error))
        return false;
    if (!ScenarioOf(saved, kRaidScenario, scenario, error, RaidChunk)) {
        error = savedGame + ": " + error;
        return false;
    }
    const std::string folder = nativeRoot + "/Data/Saved Games/";
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    return WriteFile(folder + kRaidScenario + ".vhs", scenario, error);
}

bool WriteLooseScenarios(const std::string& nativeRoot, const std::string& savedGame,
                         std::string& error)
{
    std::string saved;
    if (!ReadSavedGame(savedGame, saved, error))
        return false;
    const std::string folder = nativeRoot + "/Data/Scenarios/";
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    for (const char* const name : kLooseScenarios) {
        std::string scenario;
        if (!ScenarioOf(saved, name, scenario, error)) {
            error = savedGame + ": " + error;
            return false;
        }
        if (!WriteFile(folder + name + ".scn", scenario, error) ||
            !WriteFile(folder + name + ".jpg", MapPicture(), error))
            return false;
    }
    return true;
}

} // namespace VHDataRootScenario
