/*
 * Keeps at most one CursorRef per standard kind and forwards a reference's two questions to its
 * current target. The base answers both with null, so a reference without a target behaves like a
 * plain cursor.
 */
#include "Cursor.h"

namespace QORAPI {

SmartPtr<CursorRef> gStandardCursors[kStandardCursorCount];

Cursor::~Cursor() = default;

Cursor* Cursor::GetNative()
{
    return nullptr;
}

Component* Cursor::GetComponent(int&, int&)
{
    return nullptr;
}

CursorRef* Cursor::GetStandardCursor(const StandardCursor kind)
{
    if (kind < 0 || kind >= kStandardCursorCount)
        return nullptr;
    return gStandardCursors[kind].get();
}

void Cursor::SetStandardCursor(const StandardCursor kind, Cursor* const cursor)
{
    if (kind < 0 || kind >= kStandardCursorCount)
        return;
    // The existing reference is kept and retargeted, because holders of that object must see the
    // new cursor.
    if (gStandardCursors[kind])
        gStandardCursors[kind]->SetTarget(cursor);
    else
        gStandardCursors[kind] = new CursorRef(cursor);
}

Cursor* CursorRef::GetNative()
{
    return mTarget ? mTarget->GetNative() : nullptr;
}

Component* CursorRef::GetComponent(int& x, int& y)
{
    return mTarget ? mTarget->GetComponent(x, y) : nullptr;
}

void CursorRef::SetTarget(Cursor* const target)
{
    if (target != mTarget.get())
        mTarget = target;
}

} // namespace QORAPI
