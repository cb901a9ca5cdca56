// One key, button or axis of an input device. Digital entities report whether they are held and
// how often they went down and up since the device's previous refresh; axes report the motion of
// that refresh. Calibration, modes and direction names are offered by the interface but taken by
// no entity of this system (result 9).
#pragma once

#include "ESResult.h"
#include "UString.h"
#include "UWideString.h"

// A calibration record; no entity accepts one.
struct ISCalibration
{};

// The result of an operation an entity does not support.
constexpr ESResult kISNotSupported = 9;
// The normalised value of a held digital entity.
constexpr long kISNormalizedHeld = 32767;

class ISEntity
{
public:
    virtual ESResult GetDirectionNames(UString& negative, UString& positive) const = 0;
    virtual UWideString GetName() const = 0;
    virtual long GetNormalizedValue() const = 0;
    virtual long GetValue() const = 0;
    virtual bool IsAnalog() const = 0;
    virtual bool IsCalibrated() const = 0;
    // True in the refresh in which a double press completed.
    virtual bool JustDoublePressed() = 0;
    // Went down (up) at least once since the previous refresh.
    virtual bool JustPressed() = 0;
    virtual bool JustUnpressed() = 0;
    // How many times it went down (up) since the previous refresh.
    virtual long JustPressedAmount() = 0;
    virtual long JustUnpressedAmount() = 0;
    virtual bool NeedsCalibration() const = 0;
    virtual ESResult SetCalibration(ISCalibration& calibration) = 0;
    virtual ESResult SetMode(unsigned long mode) = 0;
    virtual ~ISEntity() = default;
    // Called by the owning device during a refresh.
    virtual void CheckForDoublePress() = 0;
};

// Press and release amounts from an 8-bit transition count now and at the previous refresh (an odd
// count is held): with d the changes between them, an odd d adds the final change to its side.
long ISPressesBetween(unsigned char previous, unsigned char current);
long ISReleasesBetween(unsigned char previous, unsigned char current);
