// The click on the map: Execute turns a right-button release over the game view into the one order
// its rule table gives for the local player's displayed selection, what lies under the pointer and
// the keyboard's modifiers, shows the owner-only click marker and posts itself, so that the order
// travels from the action pass; SelectAtMouse is the left click without a drag. The choice reads
// the world only and draws no random numbers. The main game form keeps one for its whole life and
// hands it to both map-view controls.
#pragma once

#include <cstdint>

#include "VHAction.h"

class NEMessage;
class VHGroup;
class VHMessage;
class VHUnit;

// The click markers: an order at a target with something to act on, and an order at the ground.
constexpr long kVHMarkerOnTarget = 211;
constexpr long kVHMarkerOnGround = 209;

// Class command flags that the choice reads.
constexpr uint64_t kVHCommandCitizen = 0x1;
constexpr uint64_t kVHCommandBuilding = 0x10;
constexpr uint64_t kVHCommandNavalCitizen = 0x40;
constexpr uint64_t kVHCommandHelicopterTransport = 0x80;
constexpr uint64_t kVHCommandLandTransport = 0x100;
constexpr uint64_t kVHCommandNavalTransport = 0x200;
constexpr uint64_t kVHCommandFortress = 0x4000;

class VHAMouseClick : public VHAction
{
public:
    VHAMouseClick() = default;
    ~VHAMouseClick() override;

    // Sends the pending message (one click, one message), then forgets it.
    void Virtual4() override;
    void Virtual8() override {}
    // Overridable (simulation): called through its slot of gVHModOverridables. The ground point
    // of the release (valid: the pointer hit the map), the modifiers, and the facing the control
    // computed (dragged: the player set it with the right button held).
    virtual void Execute(float x, float y, bool valid, unsigned long modifiers, bool useFacing,
                         float facing, bool dragged);
    // The default body of Execute.
    static void ExecuteBody(VHAMouseClick* click, float x, float y, bool valid,
                            unsigned long modifiers, bool useFacing, float facing, bool dragged);
    // The left click: the unit under the pointer becomes, joins or toggles in the selection; empty
    // ground without modifiers empties it.
    void SelectAtMouse(unsigned long modifiers);

    // The transport order of a group for one transport command flag and the clicked unit (null
    // when none fits); a new message with one reference.
    static VHMessage* CreateLoadTransportMessage(VHGroup* group, uint64_t transportFlag,
                                                 VHUnit* clicked);

    // The message waiting for the action pass, or null.
    const NEMessage* GetMessage() const { return mMessage; }

protected:
    // Replaces the waiting message (dropping an older one) and posts the action.
    void Send(NEMessage* message);
    // The waiting message, handed to the caller with its reference; the slot is empty afterwards.
    NEMessage* TakeMessage();

private:
    NEMessage* mMessage = nullptr;
};
