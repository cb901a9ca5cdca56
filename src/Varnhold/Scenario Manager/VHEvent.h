// The database's events: the effect table ("db\dbeffects.dat", 68-byte records) and the event
// table ("db\dbevents.dat", each a label, a spare value and a list of effect ids). A technology
// or epoch that is researched or made obsolete fires its event; the event's effects then change
// the player's classes, tech tree and sounds inside the simulation.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"

class FSFileSpec;
class VHComplexUnit;
class VHPlayer;

// The result codes of an effect: done, nothing to do, bad data or a missing object.
constexpr ESResult kVHEventDone = 0;
constexpr ESResult kVHEventNothing = 3;
constexpr ESResult kVHEventBad = 9;

// The number of fixed events and the records the effect table is read into at once.
constexpr unsigned long kVHFixedEvents = 1500;
constexpr unsigned long kVHFixedEffects = 2000;
constexpr unsigned long kVHEventEffectBytes = 68;
constexpr unsigned long kVHEventLabelBytes = 100;

struct VHEventEffect
{
    float mValue = 0.0f;
    float mOffset = 0.0f;
    float mFactor = 0.0f;
    int32_t mUnitClass = 0;
    int32_t mNewUnitClass = 0;
    int32_t mUnitSet = 0;
    int32_t mKind = 0;
    int32_t mMediaIndex = 0;
    int32_t mTechnology = 0;
    int32_t mAttribute = 0;
    int32_t mSoundID = 0;
    int32_t mButton = 0;
    int32_t mAreaEffect = 0;
    int32_t mTerrainType = 0;
};

// The effect table (the tech tree's gEventsEnabled is off while it researches up to a starting
// epoch: no units are converted then).
extern std::vector<VHEventEffect> gEventEffects;

class VHEvent
{
public:
    virtual ~VHEvent() = default;

    // Both tables from their files. The events keep their 1,500 fixed rows (empty when the file
    // is shorter) and take every further record; a record cut short inside its label, spare
    // value or count ends the table, and one whose effect count is more than its bytes left is
    // an error (keseBadData, its row reported) that empties both tables.
    static ESResult LoadEvents(FSFileSpec& events, FSFileSpec& effects);
    // The same from the tables' bytes.
    static ESResult LoadEventBytes(const std::vector<uint8_t>& events,
                                   const std::vector<uint8_t>& effects);
    static void Clear();

    // Whether the id names an event with effects that may run (not below 0, not 2001 or 2002,
    // within the table).
    static bool IsEvent(long id);
    // Every effect of the event for the player (the world's player of the index when none is
    // given); the result of the last one, 0 when nothing ran.
    static ESResult Trigger(long id, long playerIndex, long technology, VHPlayer* player,
                            VHComplexUnit* unit);
    static ESResult RunEffect(unsigned long effect, long playerIndex, long technology,
                              VHPlayer* player, VHComplexUnit* unit);

    std::vector<uint32_t> mEffectIndices;
    uint64_t mExtra = 0;

    static std::vector<VHEvent> sEvents;
};

// The workers of the effect kinds that change looks and units (result codes as RunEffect's).
// Kind 1: the technology's button (its node found as for a research), and the player's button of
// the class the technology makes, with the local player's saved groups of that class refreshed.
ESResult VHSetEventButton(VHPlayer* player, const VHEventEffect& effect);
// Kind 6: the class's model for the player, when the technology gives the class's latest effect
// of the kind (the mods' look of the technology's epoch in place of the media object when they
// give one); the units in play swap to it while the class's media are loaded.
ESResult VHSetEventUnitModel(VHPlayer* player, long technology, const VHEventEffect& effect);
// Kinds 12 to 14: the player's tech-tree background media.
ESResult VHSetEventTechTreeMedia(VHPlayer* player, const VHEventEffect& effect);
// Kind 19: the player's units of one class replaced by units of another, which takes the first's
// bought levels, queued research and improvements; 3 when the player has no such unit.
ESResult VHConvertEventUnits(long playerIndex, const VHEventEffect& effect);
// Its own body, which the function reaches through its overridable slot.
ESResult VHConvertEventUnitsBody(long playerIndex, const VHEventEffect& effect);
// The attribute effect of the effect table's row applied to one unit class of the player instead
// of the row's class or unit set; kVHEventBad for a row past the table.
ESResult VHApplyEventAttributeToClass(VHPlayer* player, unsigned long index, long unitClass);

// The value rule of an effect: the offset added, else the factor of the base added, else the
// value; whole numbers truncate (the factor's product with 0.0001 added first).
double VHApplyEventEffect(float base, float current, const VHEventEffect& effect);
long VHApplyEventEffect(long base, long current, const VHEventEffect& effect);
