// The rubber band and the double-click of the map view: SelectUnits builds the selection message
// for a screen rectangle (the local player's units the picker finds in it, of one unit type or
// of every type) by the modifiers, with the continuations that carry the ids one message cannot
// hold, and posts the action; its run hands them to the communications object in order.
#pragma once

#include <cstdint>
#include <vector>

#include "GERectangle.h"
#include "VHAction.h"

class VHMessage;

// The unit type whose double-click selects its patrol group.
constexpr uint64_t kVHPatrolGroupType = 223;

class VHALasso : public VHAction
{
public:
    VHALasso() = default;
    ~VHALasso() override;

    // Sends the message, then its continuations while the first hand-over succeeded (else they
    // are dropped).
    void Virtual4() override;
    void Virtual8() override {}
    // Does nothing: the scenario editor's trigger selection replaces it.
    virtual void SelectInRectangle(const GERectangle& rectangle, int64_t value);

    // The modifiers: none selects, Ctrl toggles (with or without Shift), Shift adds. A unit type
    // of at least the class table's size minus one is every type; the unit id serves the patrol
    // group only.
    void SelectUnits(const GERectangle& rectangle, unsigned long modifiers, uint64_t unitType,
                     int64_t unitID);

    const VHMessage* GetMessage() const { return mMessage; }
    size_t GetContinuationCount() const { return mContinuations.size(); }

protected:
    // The first selection message, handed to the caller with its reference; the continuations are
    // dropped and the slot is empty afterwards.
    VHMessage* TakeMessage();

private:
    void Drop();

    VHMessage* mMessage = nullptr;
    std::vector<VHMessage*> mContinuations;
};
