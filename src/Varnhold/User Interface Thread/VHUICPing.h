// The connection indicator beside a player's row of the multiplayer set-up screen: five square
// green bars, one to five of them lit by a value between 0 and 1. It takes no input.
#pragma once

#include <array>
#include <cstdint>

#include "GERhombus.h"
#include "UIControl.h"

class VHUICPing : public UIControl
{
public:
    static constexpr unsigned long kBars = 5;

    VHUICPing(unsigned long id, const GE2DPoint& topLeft, UIForm* form, unsigned long formSlot);

    // Level = value x 5 without its fraction; a new level marks the control dirty.
    void SetPing(float value);
    uint64_t GetPingLevel() const { return mPingLevel; }
    // The bars start at the point: bar i covers x + 12 i to x + 12 i + 10 and y to y + 10.
    void PlaceBars(const GE2DPoint& point);
    const GERhombus& GetBar(unsigned long index) const { return mBars[index]; }
    // Moves the control to the rectangle's top-left corner; its size stays.
    void SetRectangle(const GERectangle& rectangle) override;

    // Bars 0 to the level, in order.
    void DrawPolygons() override;
    bool GetTabable() const override { return false; }
    void MouseLButtonDown() override {}
    void MouseLButtonUp() override {}
    void MouseMove(const GE2DPoint&) override {}
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

private:
    std::array<GERhombus, kBars> mBars;
    uint64_t mPingLevel = 0;
};
