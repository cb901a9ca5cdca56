// The saved-property store: values that simulation mods keep on the game (owner kind 0), on each
// player (1, by number) and on each unit (2, by id), each a whole number (type 0), a number (1) or
// true/false (2) with a default. A property is addressed by its number, its place in declaration
// order, which is never given again. Only values that differ from the default are stored. The
// values enter the out-of-sync checksum and dump and travel in section 1 of a saved game's mods
// block. Every operation holds one recursive lock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "VHMod.h"

constexpr long kVHModPropertyOnGame = 0;
constexpr long kVHModPropertyOnPlayer = 1;
constexpr long kVHModPropertyOnUnit = 2;
constexpr long kVHModPropertyWhole = 0;
constexpr long kVHModPropertyNumber = 1;
constexpr long kVHModPropertyBoolean = 2;

// "game", "player", "unit" (the script words) and "the game", "a player", "a unit" (the log's).
extern const char* const kVHModPropertyOnWords[3];
extern const char* const kVHModOnWords[3];

// Whether any property is live (one read, no lock).
bool VHModHasProperties();
// The new property's number, or -1 with the refusal in `refusal`.
long VHModDeclareProperty(const VHMod& mod, long ownerKind, const std::string& name, long type,
                          double defaultValue, bool byScript, std::string& refusal);
long VHModFindProperty(const std::string& modID, long ownerKind, const std::string& name);
bool VHModIsPropertyValue(long type, double value);
bool VHModIsPropertyOf(long number, const std::string& modID);
// -1 for a number that is not a live property.
long VHModGetPropertyType(long number);
// The owner's value, else the default; 0.0 for a number that is not a live property.
double VHModGetProperty(long number, long ownerID);
bool VHModSetProperty(long number, long ownerID, double value, std::string& refusal);
void VHModDropProperties(const std::string& modID);
void VHModDropScriptProperties();
// Forgets every value and the units waiting to be dropped (a new or loaded game).
void VHModClearPropertyValues();
// Queues a removed unit's values; they go at the first later removal at another game time.
void VHModDropUnitProperties(long unitID, long gameTime);
// After a load: queues the values of units that the world no longer has.
void VHModKeepLoadedUnits();
// FNV-1a over the live properties and their values, by number and ascending owner.
uint32_t VHModGetPropertyChecksum();
void VHModDumpProperties(std::FILE* file);
// Appends section 1: a u32 length and the body.
void VHModWriteProperties(std::vector<uint8_t>& output);
// Reads a section 1 body (without its length) into the saved records, kept until the load ends.
void VHModReadProperties(const std::vector<uint8_t>& bytes);
// Applies the saved records when the load succeeded, and forgets them.
void VHModKeepSavedProperties(bool loaded);
