// An orbiting part of a model: a sub-model named "orbital_cw_<degrees>_..." or
// "orbital_ccw_<degrees>_..." (any letter case) that turns about its origin with game time.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>
#include <strings.h>

#include "GEModel.h"

class VHOrbital
{
public:
    static bool IsOrbitalModel(const GEModel* model)
    {
        return model != nullptr && PrefixLength(model->GetName().GetText()) != 0;
    }

    // Keeps the model; the turning speed is the number between the prefix and the last "_" of the
    // name (none without such an underscore after the prefix), its sign ignored, in degrees per
    // second, kept in radians, negative for the clockwise prefix.
    void Init(GEModel* model)
    {
        mModel = model;
        mSpeed = 0.0f;
        if (model == nullptr)
            return;
        const std::string name =
            model->GetName().GetText() == nullptr ? "" : model->GetName().GetText();
        const size_t prefix = PrefixLength(name.c_str());
        if (prefix == 0)
            return;
        const size_t last = name.find_last_of('_');
        if (last == std::string::npos || last < prefix)
            return;
        const std::string number = name.substr(prefix, last - prefix);
        const float degrees = std::fabs(static_cast<float>(std::strtod(number.c_str(), nullptr)));
        const float radians = degrees * 0.017453292f;
        mSpeed = (prefix == 11) ? -radians : radians;
    }

    // One simulation tick: the angle advances by the tick length times the speed and stays
    // within -pi..pi (VHOrbital.cpp of the units).
    void Update();

    GEModel* mModel = nullptr;
    float mSpeed = 0.0f;
    float mAngle = 0.0f;

private:
    // 11 for "orbital_cw_", 12 for "orbital_ccw_", 0 for neither.
    static size_t PrefixLength(const char* name)
    {
        if (name == nullptr)
            return 0;
        if (strncasecmp(name, "orbital_cw_", 11) == 0)
            return 11;
        if (strncasecmp(name, "orbital_ccw_", 12) == 0)
            return 12;
        return 0;
    }
};
