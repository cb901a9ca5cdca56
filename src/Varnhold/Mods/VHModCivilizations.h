// The civilizations' lasting differences that simulation mods declare: traits (bundles of unit
// replacements and looks), the trait of each civilization tag, the tags mods give premade
// civilizations, and each player's record of file tags, script tags, given traits and own
// replacements, with the replacements already applied to it. The records belong to the game being
// played: they go into saved games (section 2 of the mods block) and are cleared with the world.
// Tags and trait names are compared by key, never by their text.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class VHPlayer;
struct RTSTechTreeNodeData;

// A copy of technology data that a player's record owns and the player's tech tree nodes point at.
using VHModTechnologyCopy = std::shared_ptr<RTSTechTreeNodeData>;

using VHModUnitPair = std::pair<long, long>;

// A unit drawn with another unit's graphic, button art and scale in some epochs (stable ids; -1
// for none), or in the listed epochs.
struct VHModLook
{
    long mUnit = -1;
    long mLook = -1;
    long mFrom = -1;
    long mTo = -1;
    std::vector<long> mAges;
};

struct VHModTrait
{
    std::string mModId;
    std::string mName;
    std::vector<VHModUnitPair> mReplacements;
    std::vector<VHModLook> mLooks;
    std::vector<std::string> mTagKeys;
    // The trait that stands for a civilization tag (vh.civilization_tag).
    bool mIsTag = false;
};

struct VHModPremadeTag
{
    std::string mModId;
    // The tag key of the premade civilization's file name.
    std::string mCivilization;
    std::string mTag;
};

// A replacement applied to a player: one per replaced unit class.
struct VHModReplacedUnit
{
    long mFrom = -1;
    long mTo = -1;
    // The player's technology data now making mTo (none when no technology of the player makes
    // mFrom), and the upgrades renamed after it. They are freed only once no tree points at them.
    VHModTechnologyCopy mTechnology;
    std::vector<VHModTechnologyCopy> mRenamed;
};

struct VHModPlayerCivilization
{
    std::vector<std::string> mFileTags;
    std::vector<std::string> mScriptTags;
    std::vector<std::string> mTraitKeys;
    std::vector<VHModUnitPair> mReplacements;
    std::vector<VHModReplacedUnit> mReplaced;
};

using VHModPlayerRecords = std::map<long, VHModPlayerCivilization>;

// The declared content, in declaration order, and the records by player number.
struct VHModCivilizationStore
{
    static std::vector<VHModTrait> sTraits;
    static std::vector<VHModPremadeTag> sPremadeTags;
    static VHModPlayerRecords sPlayers;
    // The live records set aside while a saved game is read.
    static VHModPlayerRecords sEnded;
};

// Keys: "A".."Z" lowered and blanks made "_"; a trait's mod Id, "/" and its name's key.
std::string VHModTagKey(const std::string& text);
std::string VHModTraitKey(const VHModTrait& trait);
// Appends the tag unless the list holds one of the same key.
void VHModAddTag(std::vector<std::string>& tags, const std::string& tag);

const VHModTrait* VHModFindTrait(const std::string& modId, const std::string& name);
bool VHModDeclareTrait(const std::string& modId, const std::string& name,
                       const std::vector<VHModUnitPair>& replacements,
                       const std::vector<VHModLook>& looks, const std::vector<std::string>& tags,
                       std::string& refusal);
// The name of the mod's trait of the tag, declared on first need.
std::string VHModTagTrait(const std::string& modId, const std::string& tag);
bool VHModAddTraitReplacement(const std::string& modId, const std::string& traitName, long from,
                              long to, std::string& refusal);
bool VHModAddTraitLook(const std::string& modId, const std::string& traitName,
                       const VHModLook& look, std::string& refusal);
void VHModAddPremadeTag(const std::string& modId, const std::string& fileName,
                        const std::string& tag);
void VHModGetPremadeTags(const std::string& fileName, std::vector<std::string>& tags);
bool VHModUsesCivilizationTags();
void VHModDropCivilizations(const std::string& modId);
void VHModDropScriptCivilizations();

// Players. A number names a player when the world has one in that slot.
VHPlayer* VHModFindPlayer(long number);
bool VHModHasPlayer(long number);
// A number is a unit class when the unit class table has an entry there.
bool VHModIsUnitClass(long unitClass);

bool VHModGetPlayerTags(long number, std::vector<std::string>& tags);
bool VHModPlayerHasTag(long number, const std::string& tag);
void VHModSetPlayerFileTags(long number, const std::vector<std::string>& tags);
bool VHModAddPlayerTag(long number, const std::string& tag, std::string& refusal);
bool VHModGivePlayerTrait(long number, const std::string& modId, const std::string& name,
                          std::string& refusal);
bool VHModReplacePlayerUnit(long number, long from, long to, std::string& refusal);
// player:give_resource(kind, amount): adds the amount (1 to 1,000,000) of a resource kind (0 to 6)
// to the player's stock; refused outside the simulation's handlers and in the scenario editor.
bool VHModGivePlayerResource(long number, long kind, long amount, std::string& refusal);
void VHModGrantPlayerTrait(VHPlayer* player, const std::string& modId, const std::string& name);
std::vector<const VHModTrait*> VHModPlayerTraits(long number,
                                                 const VHModPlayerCivilization& record);
void VHModApplyTraits(VHPlayer* player, bool convert);
void VHModApplyCivilizationTraits(VHPlayer* player);
void VHModApplyStandingTraits();
// The players whose civilization was applied in this game (cleared with the records): a player's
// tags that arrive later apply its traits at once.
void VHModNoteCivilizationApplied(long number);
bool VHModIsCivilizationApplied(long number);
// Whether some player record has an applied replacement.
bool VHModHasAppliedReplacements();

// Section 2 of the mods block: the records in ascending player number.
bool VHModKeepsCivilizations();
bool VHModHasCivilizationState();
void VHModPutTexts(std::vector<uint8_t>& output, const std::vector<std::string>& texts);
void VHModPutPairs(std::vector<uint8_t>& output, const std::vector<VHModUnitPair>& pairs);
// Appends the payload's size and the payload.
void VHModWriteCivilizations(std::vector<uint8_t>& output);
// The payload alone.
std::vector<uint8_t> VHModCivilizationPayload();
// Sets the live records aside and reads the saved ones; a damaged payload gives none.
void VHModReadCivilizations(const std::vector<uint8_t>& payload);
// After the load: when it succeeded the read records are kept and the set-aside ones retired (the
// running game's trees still point at their copies until the world is cleared); when it failed the
// read ones are dropped and the set-aside ones put back, as the running game goes on.
void VHModKeepSavedCivilizations(bool loaded);
// After a loaded game's world started: the kept records' replacements are made again in the new
// players' trees, their traits applied, and the retired copies freed.
void VHModStartLoadedCivilizations();
void VHModClearCivilizations();
