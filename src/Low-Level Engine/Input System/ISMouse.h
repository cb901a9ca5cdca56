// The system mouse: three axes (horizontal and vertical motion, the wheel) and four buttons counted
// as 8-bit transition counts now and at the previous refresh. It also owns the system pointer: it
// hides it and confines it to a full-screen window while resumed, holds it in place in relative
// mode, and gives its position in the window's picture area. Without a window every pointer call
// does nothing.
#pragma once

#include <cstdint>

#include "ISDevice.h"
#include "ISDeviceInput.h"

class ISEntity;
struct PlatWindow;

constexpr unsigned long kISMouseEntityCount = 7;
constexpr unsigned long kISMouseFirstButton = 3;

class ISMouse : public ISDevice
{
public:
    // The mouse leaves its constructor suspended.
    ISMouse(ISDeviceInput* input, PlatWindow* window, const UString& name);
    ~ISMouse() override;

    // Index 7 or more: keseOutOfRange and null; keseNotFound for an empty slot.
    ESResult GetEntity(unsigned long index, ISEntity*& entity) const override;
    unsigned long GetEntityCount() const override { return kISMouseEntityCount; }
    unsigned long GetFirstDigitalEntity() const override { return kISMouseFirstButton; }
    // Reads up to 256 records: the motion of the buffer's snapshot, the wheel and buttons of the
    // records; a lost record rebuilds the buttons from the snapshot.
    long Refresh() override;
    // The motion of the buffer's snapshot in place of the current one (the graphics and pointer
    // threads call it between refreshes); the wheel, buttons and counts stay.
    long RefreshXY();
    void Resume() override;
    // Modes 0 and 1 are accepted without effect.
    ESResult SetMode(unsigned long mode) override;
    void Suspend() override;
    long RecomputeCurrentButtonState();

    // The pointer in the picture area as fractions 0 to 1 (1 at the last pixel); false while
    // suspended or held, without a window, or outside the picture.
    bool GetPointer(float& x, float& y) const;
    // Holds the pointer in place (relative mode) or lets it go back where it was held.
    void HoldPointer(bool hold);
    bool IsPointerHeld() const { return mPointerHeld != 0; }
    // While off, refreshes report no motion and no wheel (the game turns it off while saving).
    void SetTrackMotion(bool track) { mTrackMotion = track ? 1 : 0; }

    unsigned char GetButtonCount(unsigned long button) const { return mButtonCounts[button & 3]; }
    unsigned char GetPreviousButtonCount(unsigned long button) const
    {
        return mPreviousButtonCounts[button & 3];
    }
    const ISMouseState& GetCurrentState() const { return mCurrentState; }
    // 1 when the last refresh consumed input.
    uint8_t GetChanged() const { return mChanged; }

private:
    void ResumeSteps();

    unsigned char mButtonCounts[kISButtonCount] = {};
    unsigned char mPreviousButtonCounts[kISButtonCount] = {};
    ISMouseState mCurrentState;
    ISMouseState mPreviousState;
    ISEntity* mEntities[kISMouseEntityCount] = {};
    ISDeviceInput* mInput;
    PlatWindow* mWindow;
    uint8_t mChanged = 0;
    uint8_t mTrackMotion = 1;
    uint8_t mPointerHeld = 0;
    int32_t mHeldX = 0;
    int32_t mHeldY = 0;
};

// The one mouse; null before ISInitialize and after ISShutdown.
extern ISMouse* gISMouse;
