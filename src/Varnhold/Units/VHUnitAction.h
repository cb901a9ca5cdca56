// One action of a unit AI script and the script cache. A script is an ordered map from action id
// to action, one per script name, owned by the cache; unit classes keep a pointer to theirs.
// Reading scripts from their files is not built yet: every name answers no script.
#pragma once

#include <cstdint>
#include <map>

#include "UString.h"

class VHUnitAction;

typedef std::map<int64_t, VHUnitAction*> VHUnitScript;

class VHUnitAction
{
public:
    explicit VHUnitAction(int64_t id) : mID(id) {}
    virtual ~VHUnitAction() = default;

    // The script of a name from the cache; null while scripts are not read.
    static VHUnitScript* GetScript(const UString& name);

    UString mName;
    int64_t mID;
};
