// The environment of a game (wind and storms), as far as the world holds it: the world owns one,
// switches it on or off and prepares it when a game starts. Wind, storms and their saved chunk
// grow here.
#pragma once

class VHEnvironmentManager
{
public:
    virtual ~VHEnvironmentManager() = default;

    virtual void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }
    // Ready for the first step of a started game.
    virtual void Prepare() {}

private:
    bool mEnabled = false;
};
