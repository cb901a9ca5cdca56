#include "VHGroup.h"

#include "VHComplexUnit.h"
#include "VHFormation.h"

VHGroup::~VHGroup()
{
    Clear();
    SetFormation(nullptr);
}

void VHGroup::SetFormation(VHFormation* formation)
{
    if (formation == mFormation)
        return;
    if (formation != nullptr)
        formation->Reference();
    if (mFormation != nullptr)
        mFormation->Dereference();
    mFormation = formation;
}

void VHGroup::Add(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    unit->Reference();
    mUnits.push_back(unit);
}

bool VHGroup::Contains(VHComplexUnit* unit)
{
    for (VHComplexUnit* const member : mUnits) {
        if (member == unit)
            return true;
    }
    return false;
}

void VHGroup::Clear()
{
    while (!mUnits.empty()) {
        VHComplexUnit* const unit = mUnits.front();
        mUnits.erase(mUnits.begin());
        unit->Release();
    }
}

bool VHGroup::RemoveUnit(VHComplexUnit* unit)
{
    for (auto it = mUnits.begin(); it != mUnits.end(); ++it) {
        if (*it == unit) {
            mUnits.erase(it);
            unit->Release();
            return true;
        }
    }
    return false;
}
