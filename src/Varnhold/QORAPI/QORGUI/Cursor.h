// The toolkit's cursors: the native kind (PlatCursor), a reference that forwards to another cursor
// (CursorRef), and the table of standard cursors, which components hold through its CursorRefs so
// that retargeting a standard cursor changes it everywhere at once.
#pragma once

#include "RefCount.h"

#include <cstdint>

namespace QORAPI {

class Component;

enum StandardCursor : int32_t
{
    kCursorArrow = 0,
    kCursorHand = 1,
    kCursorIBeam = 2,
    kCursorEastWest = 3,
    kCursorNorthSouth = 4,
    kCursorNorthSouthEastWest = 5,
    kStandardCursorCount = 7,
};

class CursorRef;

class Cursor : public RefCount
{
public:
    ~Cursor() override;

    // The cursor in the platform's form, or null.
    virtual Cursor* GetNative();
    // The component that draws the cursor, with its hot spot; null leaves x and y untouched.
    virtual Component* GetComponent(int& x, int& y);

    // The reference of the kind, null until set; no reference is taken for the caller.
    static CursorRef* GetStandardCursor(StandardCursor kind);
    // Retargets the kind's reference (made on first use) to the cursor.
    static void SetStandardCursor(StandardCursor kind, Cursor* cursor);
};

class CursorRef : public Cursor
{
public:
    explicit CursorRef(Cursor* target) : mTarget(target) {}

    Cursor* GetNative() override;
    Component* GetComponent(int& x, int& y) override;

    Cursor* GetTarget() const { return mTarget.get(); }
    void SetTarget(Cursor* target);

private:
    SmartPtr<Cursor> mTarget;
};

// Indexed by StandardCursor; slot 6 exists but is never filled.
extern SmartPtr<CursorRef> gStandardCursors[kStandardCursorCount];

} // namespace QORAPI
