// The wall tool of the main game form: while the form is in its wall placement state, each left
// release over the game view ends one wall segment and starts the next, a ghost wall follows the
// pointer from the last point, and a right release ends the placement. The tool orders nothing
// itself: the finished segment goes to the form's build action, which sends the game message.
#pragma once

#include <cstdint>
#include <vector>

#include "GE2DPoint.h"
#include "U2DPoint.h"

class VHUIFMainGame;

// What the mouse buttons did since the previous input refresh.
struct VHUIMouseButtons
{
    bool mLeftJustPressed = false;
    bool mLeftHeld = false;
    bool mLeftJustReleased = false;
    bool mRightJustPressed = false;
    bool mRightHeld = false;
    bool mRightJustReleased = false;

    // A button still down since the previous refresh. A quick click whose press and release both
    // came within one refresh is no button down but a release: a pass that waited for the release
    // alone would miss it.
    bool LeftDown() const { return mLeftHeld || (mLeftJustPressed && !mLeftJustReleased); }
    bool RightDown() const { return mRightHeld || (mRightJustPressed && !mRightJustReleased); }

    // The UI manager's left and right button entities (nothing without them).
    static VHUIMouseButtons FromManager();
};

class VHUIBuildWall
{
public:
    explicit VHUIBuildWall(VHUIFMainGame* form) : mForm(form) {}
    virtual ~VHUIBuildWall() = default;

    // Sets the form's state back to normal play, which ends the placement.
    virtual void Cancel();
    // Starts a placement for the player: no point placed yet.
    virtual void Initialize(long playerIndex);
    // Ends a placement: the form updates the cursor kind again.
    virtual void Terminate();
    // One input pass at the pointer (window pixels): the tile under it and the buttons.
    virtual void Update(const GE2DPoint& point);
    // Orders the segment from mStart to mEnd through the form.
    virtual void Build();

    // The pass on a tile already found: `inView` tells whether the pointer lies in the game view.
    void Step(long x, long y, bool inView, const VHUIMouseButtons& buttons);
    // The tiles of the last preview, in order (the start first).
    const std::vector<U2DPoint<long>>& GetPreview() const { return mPreview; }

    // 0: no point placed yet; 1: a start point is placed and the segment follows the pointer.
    int64_t mState = 0;
    GE2DPoint mStart{-99.0f, -99.0f};
    GE2DPoint mEnd{-99.0f, -99.0f};
    // The wall's technology; 100000 names none.
    int64_t mTechnology = 100000;
    int64_t mPlayerIndex = 0;

private:
    void Preview(long x, long y);

    VHUIFMainGame* mForm;
    std::vector<U2DPoint<long>> mPreview;
};
