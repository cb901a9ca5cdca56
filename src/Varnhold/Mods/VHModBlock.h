// The mods block that ends a saved game made while simulation mods run: the magic "VHMODS" and two
// zero bytes, version 1, the body's size, then the running simulation mods (Id, Name, Version and
// extra bytes, in running order) and numbered sections (1 the saved properties, 2 the players'
// civilization state). Every number is a little-endian u32; a text is a u32 count and its bytes.
// The block is read through a cursor that stops at the end instead of reading past it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ESResult.h"

class FSFile;
class FSFileSpec;

// The most a block's body holds.
constexpr uint32_t kVHModBlockMaxBody = 64u << 20;

// One mod record of a block as read.
struct VHModSavedMod
{
    std::string mID;
    std::string mName;
    std::string mVersion;
    std::vector<uint8_t> mExtra;
};

// A read cursor that stops at the end: a read with too few bytes left clears the good flag and
// yields 0 or an empty text, after which the callers stop.
class VHModBlockReader
{
public:
    explicit VHModBlockReader(const std::vector<uint8_t>& bytes) : mBytes(&bytes) {}
    uint32_t ReadU32();
    std::string ReadText();
    // The bytes of a u32 count and that many bytes (empty and bad when they are missing).
    std::vector<uint8_t> ReadBytes();
    bool IsGood() const { return mGood; }
    bool AtEnd() const { return mPosition >= mBytes->size(); }
    size_t GetLeft() const { return mGood ? mBytes->size() - mPosition : 0; }

private:
    const std::vector<uint8_t>* mBytes;
    size_t mPosition = 0;
    bool mGood = true;
};

// Appending little-endian u32s and counted texts.
void VHModAppendU32(std::vector<uint8_t>& output, uint32_t value);
void VHModAppendText(std::vector<uint8_t>& output, const std::string& text);

// The entries joined by ", " (the lists of the warnings and refusals).
std::string VHModJoinList(const std::vector<std::string>& entries);

// The game's saved-game code reaches these through the mod seam (its VHModWriteSaveBlock and
// the others forward to them).
// Writes the block at the file's position when a simulation mod runs; the write's result (0 when
// nothing is written).
ESResult VHModBlockWrite(FSFile& file);
// The block's bytes as the writer builds them; empty when no simulation mod runs.
std::vector<uint8_t> VHModBlockBuild();
// Whether the mods keep state that a load reads from the block, and the read and the keep.
bool VHModBlockHasState();
void VHModBlockReadState(FSFile& file);
void VHModBlockKeepState(bool loaded);
// The mod records of an open saved game, its block found from the file's start (left at 0).
void VHModReadSaveBlock(FSFileSpec& file, std::vector<VHModSavedMod>& mods);
void VHModReadSaveBlockHere(FSFile& file, std::vector<VHModSavedMod>& mods);
// The body (everything after the body-size field) at the file's position, or empty; false when
// bytes stand there that are no whole block (a damaged block).
bool VHModReadBody(FSFile& file, std::vector<uint8_t>& body);
// The records and sections 1 and 2 of a body; false when it is damaged (the complete records read
// before the damage stay, both sections are empty).
bool VHModReadMods(const std::vector<uint8_t>& body, std::vector<VHModSavedMod>& mods,
                   std::vector<uint8_t>& section1, std::vector<uint8_t>& section2);
// The question the load screen asks before loading a game made with other mods; empty when the
// running mods are the saved ones, in the same order.
std::string VHModBlockWarning(FSFileSpec& file);
// The same from the saved records: the comparison alone.
std::string VHModBlockWarningFor(const std::vector<VHModSavedMod>& saved);
