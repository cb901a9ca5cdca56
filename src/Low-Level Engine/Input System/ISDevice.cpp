/*
 * Keeps one static list of live devices: construction appends and destruction removes, so the
 * indices of later devices drop by one when an earlier one goes.
 */
#include "ISDevice.h"

#include <algorithm>

std::vector<ISDevice*> ISDevice::sDevices;

ISDevice::ISDevice(const UString& name) : mName(name)
{
    sDevices.push_back(this);
}

ISDevice::~ISDevice()
{
    const auto found = std::find(sDevices.begin(), sDevices.end(), this);
    if (found != sDevices.end())
        sDevices.erase(found);
}

ESResult ISDevice::GetDevice(const unsigned long index, ISDevice*& device)
{
    if (index >= sDevices.size())
        return keseOutOfRange;
    device = sDevices[index];
    return keseOK;
}
