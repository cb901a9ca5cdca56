// The system keyboard: 256 key codes counted as 8-bit transition counts (odd held, even released)
// now and at the previous refresh, the 121 keys of the key table, the three either-side keys, the
// modifier mask and the number of codes held. It reads its buffer once per interface pass.
#pragma once

#include <cstdint>

#include "ISDevice.h"
#include "ISDeviceInput.h"
#include "UWideString.h"

class ISEntity;
class ISKey;
class UResourceFile;

class ISKeyboard : public ISDevice
{
public:
    // Key names are texts firstKeyNameId + row of `texts`, or the built-in names without texts.
    // The keyboard leaves its constructor suspended.
    ISKeyboard(ISDeviceInput* input, const UString& name, const UResourceFile* texts,
               unsigned long firstKeyNameId);
    ~ISKeyboard() override;

    // Index 256 or more: keseOutOfRange and null; otherwise keseOK and the entity of that code
    // (null for a code without a key).
    ESResult GetEntity(unsigned long index, ISEntity*& entity) const override;
    unsigned long GetEntityCount() const override { return kISKeyCount; }
    unsigned long GetFirstDigitalEntity() const override { return 0; }
    // Reads up to 256 records; kISNotAcquired when suspended, 1 when records were lost (the state
    // is rebuilt), else 0.
    long Refresh() override;
    void Resume() override;
    ESResult SetMode(unsigned long mode) override;
    void Suspend() override;
    // Rebuilds the counts from the buffer's key state; nothing counts as just pressed afterwards.
    long RecomputeCurrentKeyState();

    unsigned char GetCurrentCount(unsigned long code) const { return mCurrentCounts[code & 255]; }
    unsigned char GetPreviousCount(unsigned long code) const { return mPreviousCounts[code & 255]; }
    // The plain key of a code, or null.
    ISKey* GetKey(unsigned long code) const
    {
        return code < kISKeyCount ? mPlainKeys[code] : nullptr;
    }
    // Shift 1, control 2, alt 4.
    unsigned long GetModifiers() const { return mModifiers; }
    long GetPressedCount() const { return mPressedCount; }
    long GetPreviousPressedCount() const { return mPreviousPressedCount; }
    // 1 when the last refresh consumed input.
    uint8_t GetChanged() const { return mChanged; }

    // The built-in name of a key-table word: in capitals with " key", a side in parentheses after
    // it ("CONTROL key (left)"); the pause key is "Pause key".
    static UWideString BuiltInName(unsigned long code, const char* text);

private:
    ISDeviceInput* mInput;
    ISEntity* mKeys[kISKeyCount] = {};
    ISKey* mPlainKeys[kISKeyCount] = {};
    unsigned char mCurrentCounts[kISKeyCount] = {};
    unsigned char mPreviousCounts[kISKeyCount] = {};
    unsigned long mModifiers = 0;
    long mPressedCount = 0;
    long mPreviousPressedCount = 0;
    uint8_t mChanged = 0;
};

// The one keyboard; null before ISInitialize and after ISShutdown.
extern ISKeyboard* gISKeyboard;
