// A civilization's tags on their way: game message 252, which carries one player's file tags to
// every machine in the same turn; the tags block of civilization (.civ) files ("VHMODCIV" after
// the name and the numbered upgrades); and the civilization builder's current tag list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FSFile.h"
#include "UWideString.h"
#include "VHMessage.h"

bool VHModUsesCivilizationTags();
// Builds message 252 of the tags that fit (each at most 255 bytes, the message at most 512) and
// sends it as the local player's input in a network game, else runs it at once; a tag left out is
// logged.
void VHModSendCivilizationTags(unsigned char player, const std::vector<UWideString>& tags);
void VHModSendCivilizationTagTexts(unsigned char player, const std::vector<std::string>& tags);

// One player's file tags (message 252).
class VHMCivilizationTags : public VHMessage
{
public:
    static constexpr unsigned long kMostBytes = 512;
    // The bytes before the first tag: header, order byte, player number, tag count.
    static constexpr unsigned long kTagsAt = 10;

    VHMCivilizationTags() : VHMessage(kVHMModCivilizationTags) {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Civilization Tags"; }

    uint8_t mPlayer = 0;
    std::vector<std::string> mTags;
    // False when the received bytes did not hold the whole message within its 512 bytes.
    bool mWhole = true;

protected:
    void CodeFields(NEWireCoder& coder) override;
};

NEMessage* VHModBuildCivilizationTagsMessage(const unsigned char* bytes, unsigned long length);

// The magic of the tags block.
inline constexpr char kVHModCivilizationMagic[8] = {'V', 'H', 'M', 'O', 'D', 'C', 'I', 'V'};
// A named upgrade of a .civ file: its category's name and its level's string key.
struct VHModNamedUpgrade
{
    std::string mCategory;
    std::string mLevel;
};

// The tags block's bytes, and its reading from the bytes after a file's numbered upgrades: no
// block (fewer than 8 bytes or another magic) gives no tags; a damaged block keeps what was read
// before the damage. A tag or name is written as at most its first 255 bytes.
std::vector<uint8_t> VHModCivilizationBlock(const std::vector<std::string>& tags,
                                            const std::vector<VHModNamedUpgrade>& named);
void VHModParseCivilizationBlock(const uint8_t* bytes, size_t size, std::vector<std::string>& tags,
                                 std::vector<VHModNamedUpgrade>& named);
// The same on a file: the block written at the file's position (nothing when both lists are
// empty), and read from the rest of the file.
ESResult VHModWriteCivilizationFileBlock(FSFile& file, const std::vector<std::string>& tags,
                                         const std::vector<VHModNamedUpgrade>& named);
void VHModReadCivilizationFileBlock(FSFile& file, std::vector<std::string>& tags,
                                    std::vector<VHModNamedUpgrade>& named);

// The upgrades a civilization file names by category and level: VHModSplitNamedUpgrades moves,
// in order, those that VHModGetUpgradeName names from `upgrades` to `named`; VHModNameUpgrades
// gives their names; VHModFindNamedUpgrades appends the ids of named upgrades as this game numbers
// them (each once, at most kVHModMostNamedUpgrades), logging those no running mod has.
constexpr size_t kVHModMostNamedUpgrades = 35 * 63;
void VHModSplitNamedUpgrades(std::vector<unsigned short>& upgrades,
                             std::vector<unsigned short>& named);
std::vector<VHModNamedUpgrade> VHModNameUpgrades(const std::vector<unsigned short>& named);
void VHModFindNamedUpgrades(const std::vector<VHModNamedUpgrade>& named,
                            std::vector<unsigned short>& upgrades);

void VHModSetBuilderTags(const std::vector<std::string>& tags);
const std::vector<std::string>& VHModGetBuilderTags();
