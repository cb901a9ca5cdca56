// The base of the input devices, with the list of every device in the order they were made (the
// keyboard first, then the mouse). A device is refreshed once per interface pass and then answers
// for its entities until the next refresh.
#pragma once

#include <vector>

#include "ESResult.h"
#include "UString.h"

class ISEntity;

class ISDevice
{
public:
    explicit ISDevice(const UString& name);
    virtual ~ISDevice();
    ISDevice(const ISDevice&) = delete;
    ISDevice& operator=(const ISDevice&) = delete;

    // keseOutOfRange (entity null) at or past the entity count.
    virtual ESResult GetEntity(unsigned long index, ISEntity*& entity) const = 0;
    virtual unsigned long GetEntityCount() const = 0;
    virtual unsigned long GetFirstDigitalEntity() const = 0;
    virtual long Refresh() = 0;
    virtual void Resume() = 0;
    virtual ESResult SetMode(unsigned long mode) = 0;
    virtual void Suspend() = 0;

    const UString& GetName() const { return mName; }
    bool IsSuspended() const { return mSuspended != 0; }

    // The device at `index` in the order of construction; keseOutOfRange (device unchanged) past
    // the last.
    static ESResult GetDevice(unsigned long index, ISDevice*& device);

protected:
    unsigned char mSuspended = 0;

private:
    UString mName;
    static std::vector<ISDevice*> sDevices;
};
