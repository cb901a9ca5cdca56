// The plain look's painted components without behaviour: the scroll-bar thumb, the 3D and etched
// frames, the dialog background and the popup background.
#pragma once

#include "Component.h"

namespace QORAPI {

class MSScrollThumb : public Component
{
public:
    void Paint(Graphics& g) override;
};

class MS3DFrame : public Component
{
public:
    enum FrameType : int
    {
        kBevel = 1,
        kThin = 2,
        kField = 3,
    };

    // The layout keys "FRAMETYPE" and "UP"; other frame types draw nothing. Mouse input passes.
    MS3DFrame(int frameType, bool up);

    void Paint(Graphics& g) override;

    void SetFrameType(const int type) { mFrameType = type; }
    void SetUp(const bool up) { mUp = up; }
    int GetFrameType() const { return mFrameType; }
    bool IsUp() const { return mUp; }

protected:
    bool mUp;
    int mFrameType;
};

class MSEtchedFrame : public Component
{
public:
    MSEtchedFrame();

    void Paint(Graphics& g) override;
};

class MSDlgBack : public Component
{
public:
    void Paint(Graphics& g) override;
};

class MSPopup : public Component
{
public:
    void Paint(Graphics& g) override;
};

} // namespace QORAPI
