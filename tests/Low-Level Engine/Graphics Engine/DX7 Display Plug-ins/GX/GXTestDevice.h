// A device's state with the defaults of a new device, for the tests that need no GPU.
#pragma once

#include "GXDevice.h"
#include "GXSurface.h"

inline GXDeviceData GXDefaultDeviceData(const uint64_t width = 200, const uint64_t height = 100)
{
    GXSurface* const target = new GXSurface;
    target->Data()->width = width;
    target->Data()->height = height;
    GXDevice* const device = new GXDevice(target);
    GXDeviceData data = *device->Data();
    data.renderTarget = nullptr;
    device->Release();
    target->Release();
    return data;
}
