// Game control messages: the game speed, day and night, shift mode, the end of a cinematic, the
// statistics that each machine's simulation reports for its player, and the tools for debugging
// and recorded games (collision detection, water level, camera location, zoom, frame recording).
// Going through the turn makes every machine apply them at the same tick.
#pragma once

#include "VHMessage.h"

// The simulation's frame-recording byte: set while a played-back game records its frames.
extern uint8_t gVHRecordFrames;
// Whether the communications object plays back a recorded game.
bool VHIsPlayingBackGame();

// The sender leaves shift mode; the body's game time is carried, not used.
class VHMExitShiftMode : public VHMessage
{
public:
    explicit VHMExitShiftMode(uint32_t inGameTime = 0)
        : VHMessage(kVHMExitShiftMode), mGameTime(inGameTime)
    {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Exit Shift Mode"; }

    uint32_t mGameTime;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U32(mGameTime); }
};

// The sender's statistics 20 and 21 take the two values.
class VHMReportStatistics : public VHMessage
{
public:
    VHMReportStatistics(int32_t inFirst = 0, int32_t inSecond = 0)
        : VHMessage(kVHMReportStatistics), mFirst(inFirst), mSecond(inSecond)
    {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Report Statistics"; }

    int32_t mFirst;
    int32_t mSecond;

protected:
    void CodeFields(NEWireCoder& coder) override;
};

// The world's game speed becomes the value (GameSpeedChanged runs even when it is unchanged).
class VHMGameSpeed : public VHMessage
{
public:
    explicit VHMGameSpeed(float inSpeed = 1.0f) : VHMessage(kVHMGameSpeed), mSpeed(inSpeed) {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Game Speed"; }

    float mSpeed;

protected:
    void CodeFields(NEWireCoder& coder) override { VHCodeFloat(coder, mSpeed); }
};

// The simulation toggles its day and night cycle (thread message 1282).
class VHMToggleDayNight : public VHMessage
{
public:
    VHMToggleDayNight() : VHMessage(kVHMToggleDayNight) {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Toggle Day/Night"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};

// The simulation stops the cycle at daylight (thread message 1283).
class VHMSnapToDaylight : public VHMessage
{
public:
    VHMSnapToDaylight() : VHMessage(kVHMSnapToDaylight) {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Snap to Daylight"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};

// The sender enters shift mode (orders queue behind the current ones); the game time is carried,
// not used.
class VHMEnterShiftMode : public VHMessage
{
public:
    explicit VHMEnterShiftMode(uint32_t inGameTime = 0)
        : VHMessage(kVHMEnterShiftMode), mGameTime(inGameTime)
    {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Enter Shift Mode"; }

    uint32_t mGameTime;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U32(mGameTime); }
};

// The running cinematic ends. The host executes the object its own local input queued; no
// machine builds it from bytes.
class VHMEndCinematic : public VHMessage
{
public:
    explicit VHMEndCinematic(float inSpeed = 1.0f) : VHMessage(kVHMEndCinematic), mSpeed(inSpeed) {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "End Cinematic"; }

    float mSpeed;

protected:
    void CodeFields(NEWireCoder& coder) override { VHCodeFloat(coder, mSpeed); }
};

// A debugging aid: with a negative switch, a first value of 1 or more becomes the units per
// collision period, and one of 0 or less advances the world's collision debug mode.
class VHMToggleCollisionDetection : public VHMessage
{
public:
    VHMToggleCollisionDetection(int32_t inValue = 0, int32_t inSwitch = 0)
        : VHMessage(kVHMToggleCollisionDetection), mValue(inValue), mSwitch(inSwitch)
    {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Toggle Collision Detection"; }

    int32_t mValue;
    int32_t mSwitch;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        VHCodeInt32(coder, mValue);
        VHCodeInt32(coder, mSwitch);
    }
};

// Carried only: no machine acts on a water level.
class VHMSetWaterLevel : public VHMessage
{
public:
    explicit VHMSetWaterLevel(uint8_t inLevel = 0) : VHMessage(kVHMSetWaterLevel), mLevel(inLevel)
    {}

    void Execute() override {}
    const char* GetMessageLabel() const override { return "Set Water Level"; }

    uint8_t mLevel;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U8(mLevel); }
};

// Carried only: 8 bytes of camera position and 4 further bytes, unchanged.
class VHMCameraLocationInfo : public VHMessage
{
public:
    VHMCameraLocationInfo() : VHMessage(kVHMCameraLocationInfo) {}

    void Execute() override {}
    const char* GetMessageLabel() const override { return "Camera Location"; }

    unsigned char mLocation[12] = {};

protected:
    void CodeFields(NEWireCoder& coder) override { coder.Bytes(mLocation, sizeof(mLocation)); }
};

// While a recorded game plays back: the local player's own zoom of the camera.
class VHMZoomInfo : public VHMessage
{
public:
    explicit VHMZoomInfo(float inZoom = 0.0f) : VHMessage(kVHMZoomInfo), mZoom(inZoom) {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Zoom Info"; }

    float mZoom;

protected:
    void CodeFields(NEWireCoder& coder) override { VHCodeFloat(coder, mZoom); }
};

// While a recorded game plays back: the local player's frame recording on or off.
class VHMRecordFrames : public VHMessage
{
public:
    explicit VHMRecordFrames(uint8_t inRecord = 0) : VHMessage(kVHMRecordFrames), mRecord(inRecord)
    {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Record Frames"; }

    uint8_t mRecord;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U8(mRecord); }
};
