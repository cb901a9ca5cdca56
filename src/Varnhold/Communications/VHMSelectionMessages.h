// The messages that change a player's selection. They may be sent while the game is paused; each
// runs on its sender's selection (found by the slot in its header, or the local player while the
// message runs at once on its sender's machine), and selects only the sender's own units that
// may be selected.
#pragma once

#include <cstdint>
#include <vector>

#include "GERectangle.h"
#include "VHMessage.h"

// The player a selection message acts on.
VHPlayer* VHSelectionMessagePlayer(const VHMessage& message);

// A message about one unit, by its id.
class VHMUnitSelectionMessage : public VHMessage
{
public:
    VHMUnitSelectionMessage(uint8_t inType, uint32_t inUnitID)
        : VHMessage(inType, true), mUnitID(inUnitID)
    {}

    bool GetCanSendWhilePaused() const override { return true; }

    uint32_t mUnitID;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U32(mUnitID); }
};

// The selection becomes that one unit, under the player's selection rules.
class VHMSelectUnit : public VHMUnitSelectionMessage
{
public:
    explicit VHMSelectUnit(uint32_t inUnitID = 0)
        : VHMUnitSelectionMessage(kVHMSelectUnit, inUnitID)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Select Unit"; }
};

// Toggles the unit in the selection. Run at once on the sender's machine it toggles twice, so
// that only the turn's execution changes the selection.
class VHMAddUnitToSelectedGroup : public VHMUnitSelectionMessage
{
public:
    explicit VHMAddUnitToSelectedGroup(uint32_t inUnitID = 0,
                                       uint8_t inType = kVHMAddUnitToSelectedGroup)
        : VHMUnitSelectionMessage(inType, inUnitID)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Add Unit To Selected Group"; }
};

// Adds the unit, never removes it.
class VHMAlwaysAddUnitToSelectedGroup : public VHMAddUnitToSelectedGroup
{
public:
    explicit VHMAlwaysAddUnitToSelectedGroup(uint32_t inUnitID = 0)
        : VHMAddUnitToSelectedGroup(inUnitID, kVHMAlwaysAddUnitToSelectedGroup)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Always Add Units To Selected Group"; }
};

class VHMRemoveUnitFromSelectedGroup : public VHMUnitSelectionMessage
{
public:
    explicit VHMRemoveUnitFromSelectedGroup(uint32_t inUnitID = 0)
        : VHMUnitSelectionMessage(kVHMRemoveUnitFromSelectedGroup, inUnitID)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Remove Unit From Selected Group"; }
};

// Empties the sender's selection.
class VHMUnselectAllUnits : public VHMessage
{
public:
    explicit VHMUnselectAllUnits(bool inAvailableWhileOut = false)
        : VHMessage(kVHMUnselectAllUnits, inAvailableWhileOut)
    {}

    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Unselect All Units"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};

// The most bytes of a compressed unit list: the player byte and 63 ids on pages of two bytes.
constexpr unsigned long kVHMMaxCompressedUnits = 253;
constexpr unsigned long kVHMCompressedIDs = 63;

// Writes the ids (all of one player) as a compressed list into out, by pages in ascending order
// with each page's ids in the given order, at most 63 of them; the rest go to overflow (cleared
// first). Answers the bytes written, the player byte included.
uint8_t VHCompressUnits(const std::vector<long>& ids, uint8_t player, unsigned char* out,
                        std::vector<long>& overflow);
// The ids of a compressed list of `length` bytes, in list order.
void VHDecompressUnits(const unsigned char* list, unsigned long length, std::vector<long>& ids);

// The selection becomes the player's listed units. A selection of more than 63 units travels as
// this message followed by continuations that add the rest.
class VHMSelectUnits : public VHMessage
{
public:
    explicit VHMSelectUnits(uint8_t inType = kVHMSelectUnits);
    // The sender's message: the local player's units that the picker finds in the rectangle.
    VHMSelectUnits(const GERectangle& inRectangle, int64_t inPickMode, uint8_t inType);
    // The continuation of the previous message: the ids that did not fit in it.
    VHMSelectUnits(const VHMSelectUnits& inPrevious, uint8_t inType);

    bool GetCanSendWhilePaused() const override { return true; }
    bool GetContinuesPlayerInput() const override { return mIsContinuation; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Select Units"; }
    // The next message of the chain (new, with one reference), or null when every id was sent.
    virtual VHMSelectUnits* CreateContinuation() const;

    // Sets the list to the ids of one player (the first 63 by pages; the rest overflow).
    void SetUnits(const std::vector<long>& inIDs, uint8_t inPlayer);

    GERectangle mRectangle;
    int64_t mPickMode = 0;
    unsigned char mCompressedUnits[256] = {};
    uint8_t mCompressedLength = 0;
    bool mIsContinuation = false;
    std::vector<long> mUnits;
    std::vector<long> mOverflowUnits;

protected:
    // A received list longer than the bound is refused.
    void CodeFields(NEWireCoder& coder) override;
};

class VHMAddUnitsToSelectedGroup : public VHMSelectUnits
{
public:
    explicit VHMAddUnitsToSelectedGroup(uint8_t inType = kVHMAddUnitsToSelectedGroup)
        : VHMSelectUnits(inType)
    {}
    VHMAddUnitsToSelectedGroup(const GERectangle& inRectangle, int64_t inPickMode)
        : VHMSelectUnits(inRectangle, inPickMode, kVHMAddUnitsToSelectedGroup)
    {}
    VHMAddUnitsToSelectedGroup(const VHMSelectUnits& inPrevious, uint8_t inType)
        : VHMSelectUnits(inPrevious, inType)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Add Units To Selected Group"; }
};

// Toggles each listed unit; run at once on the sender's machine it toggles twice.
class VHMAddAndRemoveUnitsFromSelectedGroup : public VHMSelectUnits
{
public:
    explicit VHMAddAndRemoveUnitsFromSelectedGroup(
        uint8_t inType = kVHMAddAndRemoveUnitsFromSelectedGroup)
        : VHMSelectUnits(inType)
    {}
    VHMAddAndRemoveUnitsFromSelectedGroup(const GERectangle& inRectangle, int64_t inPickMode)
        : VHMSelectUnits(inRectangle, inPickMode, kVHMAddAndRemoveUnitsFromSelectedGroup)
    {}
    VHMAddAndRemoveUnitsFromSelectedGroup(const VHMSelectUnits& inPrevious, uint8_t inType)
        : VHMSelectUnits(inPrevious, inType)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Remove Units From Selected Group"; }
    VHMSelectUnits* CreateContinuation() const override;
};

// The selection becomes the listed units that the sender owns and may select, in list order.
class VHMSelectTheseUnits : public VHMessage
{
public:
    VHMSelectTheseUnits() : VHMessage(kVHMSelectTheseUnits, true) {}
    explicit VHMSelectTheseUnits(const std::vector<long>& inUnits)
        : VHMessage(kVHMSelectTheseUnits, true), mUnits(inUnits)
    {}

    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Select These Units"; }

    std::vector<long> mUnits;

protected:
    void CodeFields(NEWireCoder& coder) override;
};
