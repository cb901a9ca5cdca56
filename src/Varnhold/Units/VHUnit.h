// A unit on the map, as far as the database tables read it: its unit class.
#pragma once

class VHUnitClass;

class VHUnit
{
public:
    virtual ~VHUnit() = default;

    VHUnitClass* GetUnitClass() const { return mUnitClass; }

    VHUnitClass* mUnitClass = nullptr;
};
