// Scrolling the map when the pointer touches a screen edge. Update (on the user-interface thread,
// from the main game form's per-frame copy) notes the edges the pointer touches; VHScrollEdges (on
// the graphics thread, each frame) scrolls the camera by an amount proportional to the frame's
// time, so the speed does not depend on the frame rate. A stale edge note only delays or repeats
// one frame of scrolling, so the two share it without a lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "GEGeometry.h"
#include "TMPoll.h"
#include "VHAction.h"

// The edge bits of the last Update.
constexpr uint64_t kVHScrollLeft = 1;
constexpr uint64_t kVHScrollRight = 2;
constexpr uint64_t kVHScrollUp = 4;
constexpr uint64_t kVHScrollDown = 8;

class VHAScroll : public VHAction
{
public:
    // Overridable (presentation): the construction runs through its slot of gVHModOverridables.
    VHAScroll();

    // Overridable (presentation): scrolls one step per noted step towards the flagged edges.
    void Virtual4() override;
    static void Virtual4Body(VHAScroll* scroll);
    void Virtual8() override {}
    // Overridable (presentation). The pointer in screen pixels; true when an edge is touched.
    bool Update(const GE2DPoint& pointer);
    static bool UpdateBody(VHAScroll* scroll, const GE2DPoint& pointer);

    // The amount of one 25 ms step at the "Side Scroll Speed" preference and the camera's zoom.
    static double StepAmount();

    float mBottomEdge = 0.0f;
    float mLeftEdge = 0.0f;
    float mRightEdge = 0.0f;
    float mTopEdge = 0.0f;
    TMPoll mPoll{25, false, false};
    uint64_t mScrollSteps = 0;
    bool mScrollLeft = false;
    bool mScrollRight = false;
    bool mScrollUp = false;
    bool mScrollDown = false;

    // The edges of the last Update and when they were noted (monotonic microseconds).
    static inline std::atomic<uint64_t> sEdges{0};
    static inline std::atomic<int64_t> sEdgeSeen{0};
};

// Overridable (presentation). The graphics thread's frame start: scrolls the camera for the edges
// noted within the last 100 ms by the frame's seconds over the 25 ms reference step.
void VHScrollEdges(float seconds);
void VHScrollEdgesBody(float seconds);
// The scroll that a frame of `seconds` makes for a set of edge bits (left over right, down over
// up) and a step amount.
void VHScrollAmounts(uint64_t edges, float seconds, double step, float& dx, float& dy);
// What VHScrollEdges hands the camera now: false when no edge is noted or the note is stale.
bool VHScrollEdgesNow(float seconds, float& dx, float& dy);
