// The selection numbering of one communications object. Every local message handed over for
// sending is stamped with the local selection counter (a selection message first advances it), and
// each player's last executed selection number decides in the turn whether that player's other
// orders still match the selection they were given on: an order given after a selection change
// that has not yet been executed is dropped on every machine alike.
#pragma once

#include <cstdint>

#include "TSCriticalSection.h"

class VHMessage;

class VHFastSelection
{
public:
    static constexpr unsigned long kPlayerEntries = 17;

    // Back to 0: the counter, the flag and every executed number (the host changed).
    void ResetFastSelection();

    // The sender's side, taking the lock: a selection message advances the counter (255 wraps to 0)
    // and carries the new value; any other message carries the current one. Answers true when the
    // message is a selection message, which the caller then runs at once on the local selection
    // with mFastSelecting set.
    bool StampLocalMessage(VHMessage& ioMessage);

    // The turn's side, with the lock held by the caller: whether an order of player inPlayerIndex, carrying
    // inSequence, executes. It does when inSequence equals that player's executed number, or when
    // its type is exempt (the restart message; on a client also the migration slot message). A
    // player index past the table never matches.
    bool OrderMatches(unsigned long inPlayerIndex, uint8_t inType, uint8_t inSequence,
                      bool inIsServer) const;
    // Records an executed selection message of player inPlayerIndex (lock held by the caller).
    void RecordExecutedSelection(unsigned long inPlayerIndex, uint8_t inSequence);

    TSCriticalSection mFastSelectionLock;
    uint8_t mLocalSelectionSequence = 0;
    bool mFastSelecting = false;
    uint8_t mExecutedSelectionSequence[kPlayerEntries] = {};
};

// What a communications object of the game (host or client) offers besides the network engine's
// side: its selection numbering.
class VHFastSelectionOwner
{
public:
    virtual ~VHFastSelectionOwner() = default;
    virtual VHFastSelection& GetFastSelection() = 0;
};

// The selection numbering of gCommunications, or null when there is no communications object or
// it keeps none.
VHFastSelection* VHGetFastSelection();
