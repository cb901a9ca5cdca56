/*
 * Builds a convex hull in three passes over one working list: the points are sorted by angle
 * around a pivot, those marked during the sort are sifted out, and a stack walks the rest. The
 * comparator writes its marks into the algorithm's mDeleted, so that list has to be sized before
 * the sort and is read only after it. The working lists belong to the object, so one object can't
 * serve two computations at once.
 */
#include "U2DGrahamsAlgorithm.h"

#include "USort.h"

namespace {

// The angle order around the pivot; marks the nearer of two points collinear with the pivot.
template <class T>
class GAAngleCompare
{
public:
    GAAngleCompare(U2DGrahamsAlgorithm<T>* algorithm, int64_t x, int64_t y)
        : mAlgorithm(algorithm), mX(x), mY(y)
    {}

    using GAPoint = typename U2DGrahamsAlgorithm<T>::GAPoint;

    bool operator()(const GAPoint& a, const GAPoint& b) const
    {
        // The cross product is positive when a comes before b counter-clockwise. Multiplying as
        // doubles avoids integer overflow.
        const double c = static_cast<double>(a.mX - mX) * static_cast<double>(b.mY - mY) -
                         static_cast<double>(b.mX - mX) * static_cast<double>(a.mY - mY);
        if (c > 0.0)
            return true;
        if (c < 0.0)
            return false;
        // The pivot is the lowest and rightmost point, so points collinear with it lie on one ray
        // and the absolute offsets tell which is nearer. From (0,0), (1,1) goes before (2,2) and
        // is marked.
        const int64_t dx = Abs(a.mX - mX) - Abs(b.mX - mX);
        const int64_t dy = Abs(a.mY - mY) - Abs(b.mY - mY);
        if (dx < 0 || dy < 0) {
            Mark(a);
            return true;
        }
        if (dx > 0 || dy > 0) {
            Mark(b);
            return false;
        }
        // Of two equal points the one with the lower index is marked, so one copy survives; a
        // point compared with itself is not marked.
        if (a.mIndex != b.mIndex)
            Mark(a.mIndex < b.mIndex ? a : b);
        return false;
    }

private:
    static int64_t Abs(int64_t v) { return v < 0 ? -v : v; }
    void Mark(const GAPoint& p) const { mAlgorithm->mDeleted[static_cast<size_t>(p.mIndex)] = 1; }

    U2DGrahamsAlgorithm<T>* mAlgorithm;
    int64_t mX;
    int64_t mY;
};

} // namespace

template <class T>
void U2DGrahamsAlgorithm<T>::Compute(const std::vector<U2DPoint<T>>& in,
                                     std::vector<U2DPoint<T>>& out)
{
    if (in.size() < 3)
        return;
    mPoints.clear();
    mPoints.reserve(in.size());
    mDeleted.assign(in.size(), 0);
    size_t pivot = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        mPoints.push_back({static_cast<int64_t>(in[i].mX), static_cast<int64_t>(in[i].mY),
                           static_cast<int64_t>(i), 0});
        const GAPoint& p = mPoints[i];
        const GAPoint& best = mPoints[pivot];
        if (p.mY < best.mY || (p.mY == best.mY && p.mX > best.mX))
            pivot = i;
    }
    // mIndex travels with the point, so the marks still find it after the swap and the sort.
    std::swap(mPoints[0], mPoints[pivot]);
    const GAPoint origin = mPoints[0];
    USort(mPoints.begin() + 1, mPoints.end(), GAAngleCompare<T>(this, origin.mX, origin.mY));

    size_t kept = 0;
    for (size_t i = 0; i < mPoints.size(); ++i) {
        if (mDeleted[static_cast<size_t>(mPoints[i].mIndex)] == 0)
            mPoints[kept++] = mPoints[i];
    }
    mPoints.resize(kept);
    for (GAPoint& p : mPoints)
        p.mDeleted = 0;

    // The input was copied to mPoints above, so out may be the same vector as in.
    out.clear();
    if (mPoints.size() < 2)
        return;
    std::vector<const GAPoint*> stack;
    stack.reserve(mPoints.size());
    stack.push_back(&mPoints[0]);
    stack.push_back(&mPoints[1]);
    for (size_t i = 2; i < mPoints.size(); ++i) {
        const GAPoint& q = mPoints[i];
        // Drops the top t while s, t, q make no strict left turn. With s (4,1), t (2,1) and q
        // (2,3), left is -4 and right is 0, so t goes.
        while (stack.size() >= 2) {
            const GAPoint& t = *stack[stack.size() - 1];
            const GAPoint& s = *stack[stack.size() - 2];
            const double left = static_cast<double>(t.mX - s.mX) * static_cast<double>(q.mY - s.mY);
            const double right =
                static_cast<double>(q.mX - s.mX) * static_cast<double>(t.mY - s.mY);
            if (left > right)
                break;
            stack.pop_back();
        }
        stack.push_back(&q);
    }
    out.reserve(stack.size());
    for (const GAPoint* p : stack)
        out.push_back(U2DPoint<T>(static_cast<T>(p->mX), static_cast<T>(p->mY)));
}

// The template's body is in this source file, so another coordinate type needs its own line here.
template class U2DGrahamsAlgorithm<long>;
