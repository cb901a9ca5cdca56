// Level-of-detail reduction: level 0 stays, each level i of L gets a copy with about (L - i) / L
// of level 0's polygons, made by collapsing the cheapest edge again and again (an edge collapse
// weighted by the curvature about the vertex). Vertices are never moved or added: reduced levels
// are new triangle lists over the same vertex ranges, and collapses never cross materials.
//
// Vertices that share one position form a meta vertex; an edge joins two meta vertices whose
// vertices are adjacent. Every list takes its new entries at the front, so a material's vertex
// list runs from its highest vertex down and each level's polygons come out in the reverse of
// level 0's order, less those removed. Nothing in the game reduces models during play.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <list>
#include <map>
#include <tuple>
#include <vector>

#include "GEModel.h"

namespace {

struct GELODPolygon;

struct GELODVertex
{
    GELODVertex(const GE3DPoint& position, unsigned long index) : mPosition(position), mIndex(index)
    {}
    void AddAdjacentVertex(GELODVertex* vertex)
    {
        if (vertex != this && std::find(mAdjacentVertices.begin(), mAdjacentVertices.end(),
                                        vertex) == mAdjacentVertices.end())
            mAdjacentVertices.push_front(vertex);
    }
    void AddAdjacentPolygon(GELODPolygon* polygon)
    {
        if (std::find(mAdjacentPolygons.begin(), mAdjacentPolygons.end(), polygon) ==
            mAdjacentPolygons.end())
            mAdjacentPolygons.push_front(polygon);
    }
    void RemoveAdjacentPolygon(GELODPolygon* polygon) { mAdjacentPolygons.remove(polygon); }
    void UpdateAdjacentVertexList();

    std::list<GELODVertex*> mAdjacentVertices;
    std::list<GELODPolygon*> mAdjacentPolygons;
    GE3DPoint mPosition;
    // Counts from the material's first vertex. The reduced levels store this number, so it must
    // stay the original one.
    unsigned long mIndex;
    struct GELODMetaVertex* mMeta = nullptr;
};

struct GELODPolygon
{
    // A new polygon enters itself in the list of each corner, but deleting one does not take it
    // out again, so CollapseEdge has to unregister it first.
    GELODPolygon(GELODVertex* a, GELODVertex* b, GELODVertex* c) : mCorners{a, b, c}
    {
        ComputeNormal();
        for (GELODVertex* corner : mCorners)
            corner->AddAdjacentPolygon(this);
    }
    void ComputeNormal()
    {
        const GE3DPoint& a = mCorners[0]->mPosition;
        const GE3DPoint& b = mCorners[1]->mPosition;
        const GE3DPoint& c = mCorners[2]->mPosition;
        const GEVector bc(b.x - c.x, b.y - c.y, b.z - c.z);
        const GEVector ab(a.x - b.x, a.y - b.y, a.z - b.z);
        GEVector n;
        bc.CrossProduct(ab, n);
        const double length = n.GetMagnitude();
        // A sliver whose cross product is 0.0001 or shorter gets the default vector instead of a
        // division by almost nothing.
        mNormal = length <= 0.0001
                      ? GEVector()
                      : GEVector(static_cast<float>(n.x / length), static_cast<float>(n.y / length),
                                 static_cast<float>(n.z / length));
    }
    double ComputeArea() const
    {
        const GE3DPoint& a = mCorners[0]->mPosition;
        const GE3DPoint& b = mCorners[1]->mPosition;
        const GE3DPoint& c = mCorners[2]->mPosition;
        GEVector n;
        GEVector(b.x - a.x, b.y - a.y, b.z - a.z)
            .CrossProduct(GEVector(c.x - a.x, c.y - a.y, c.z - a.z), n);
        return n.GetMagnitude() / 2.0;
    }
    // Every corner that names old: a polygon that names a vertex twice (a file may hold one) must
    // not keep the vertex that the collapse deletes. It then names the replacement twice and,
    // its corners sharing a position, leaves with the degenerate polygons of the collapse.
    void ReplaceVertex(GELODVertex* old, GELODVertex* replacement)
    {
        for (GELODVertex*& corner : mCorners)
            if (corner == old)
                corner = replacement;
    }
    bool HasVertex(const GELODVertex* vertex) const
    {
        return mCorners[0] == vertex || mCorners[1] == vertex || mCorners[2] == vertex;
    }
    // Positions are compared, not pointers, so a polygon whose corners are different vertices at
    // one point counts as collapsed too.
    bool IsDegenerate() const
    {
        return mCorners[0]->mPosition == mCorners[1]->mPosition ||
               mCorners[1]->mPosition == mCorners[2]->mPosition ||
               mCorners[0]->mPosition == mCorners[2]->mPosition;
    }

    GELODVertex* mCorners[3];
    GEVector mNormal;
};

// The list is rebuilt from the polygons, not patched. After a collapse the old lists can still
// name deleted vertices, so nothing may follow them before this has run.
void GELODVertex::UpdateAdjacentVertexList()
{
    mAdjacentVertices.clear();
    for (GELODPolygon* polygon : mAdjacentPolygons)
        for (GELODVertex* corner : polygon->mCorners)
            AddAdjacentVertex(corner);
}

struct GELODMetaVertex
{
    void AddVertex(GELODVertex* vertex)
    {
        if (std::find(mVertices.begin(), mVertices.end(), vertex) == mVertices.end())
            mVertices.push_front(vertex);
        vertex->mMeta = this;
    }
    void AddAdjacentMetaVertex(GELODMetaVertex* meta)
    {
        if (std::find(mNeighbours.begin(), mNeighbours.end(), meta) == mNeighbours.end())
            mNeighbours.push_front(meta);
    }
    bool HoldsVertex(const GELODVertex* vertex) const { return vertex->mMeta == this; }

    std::list<GELODVertex*> mVertices;
    std::list<GELODMetaVertex*> mNeighbours;
    // Cost of the cheapest collapse of this meta vertex; mTarget is the neighbour it would move
    // onto, or null when it has no neighbours.
    float mCost = 0.0f;
    GELODMetaVertex* mTarget = nullptr;
    unsigned long mPosition = 0; // in the material's meta-vertex list
};

// Orders points by x, then y, then z without a tolerance, so vertices that differ in the last bit
// become separate meta vertices.
struct PointLess
{
    bool operator()(const GE3DPoint& a, const GE3DPoint& b) const
    {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    }
};

// The working lists of one material.
struct GELODMaterial
{
    ~GELODMaterial()
    {
        DeleteMetaVertices();
        for (GELODPolygon* polygon : mPolygons)
            delete polygon;
        for (GELODVertex* vertex : mVertices)
            delete vertex;
    }

    void DeleteMetaVertices()
    {
        for (GELODMetaVertex* meta : mMetaVertices)
            delete meta;
        mMetaVertices.clear();
    }

    // One meta vertex per position, new ones at the front; then the neighbours of each meta
    // vertex, which visiting every pair in list order leaves in decreasing list position.
    void BuildMetaVertexList()
    {
        // The mMeta pointers dangle from here until each vertex is added again below. If vertices
        // 0 and 2 share a point, the list 2, 1, 0 makes a meta vertex for 2, puts one for 1 in
        // front of it and adds 0 to the first, so vertex 1's gets position 0 and the shared one
        // position 1.
        DeleteMetaVertices();
        std::map<GE3DPoint, GELODMetaVertex*, PointLess> byPosition;
        for (GELODVertex* vertex : mVertices) {
            GELODMetaVertex*& meta = byPosition[vertex->mPosition];
            if (meta == nullptr) {
                meta = new GELODMetaVertex();
                mMetaVertices.push_front(meta);
            }
            meta->AddVertex(vertex);
        }
        unsigned long position = 0;
        for (GELODMetaVertex* meta : mMetaVertices)
            meta->mPosition = position++;
        for (GELODMetaVertex* meta : mMetaVertices) {
            std::vector<GELODMetaVertex*> neighbours;
            for (GELODVertex* vertex : meta->mVertices)
                for (GELODVertex* adjacent : vertex->mAdjacentVertices)
                    if (adjacent->mMeta != meta)
                        neighbours.push_back(adjacent->mMeta);
            // Sorting brings repeated neighbours together so that unique can drop them. Comparing
            // list positions, not addresses, makes the order, and with it the choice among equal
            // costs, the same on each run.
            std::sort(neighbours.begin(), neighbours.end(),
                      [](const GELODMetaVertex* a, const GELODMetaVertex* b) {
                          return a->mPosition > b->mPosition;
                      });
            neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
            meta->mNeighbours.assign(neighbours.begin(), neighbours.end());
        }
    }

    // Searches the polygons about u for corners in w. An inner edge finds two and an open edge
    // one, so a count of 1 puts u on the border. Counting by meta vertex keeps a seam, where
    // vertices are doubled at one position, from looking like a border.
    static bool GetIsOnBorder(const GELODMetaVertex& u)
    {
        for (const GELODMetaVertex* w : u.mNeighbours) {
            unsigned long pairs = 0;
            for (const GELODVertex* vertex : u.mVertices)
                for (const GELODPolygon* polygon : vertex->mAdjacentPolygons)
                    for (const GELODVertex* corner : polygon->mCorners)
                        if (w->HoldsVertex(corner))
                            ++pairs;
            if (pairs == 1)
                return true;
        }
        return false;
    }

    // The price of moving u onto w is the edge length times a curvature factor. It can differ from
    // the price of moving w onto u, since the curvature is taken over the polygons about u.
    static float ComputeEdgeCollapseCost(const GELODMetaVertex& u, const GELODMetaVertex& w)
    {
        const double length =
            u.mVertices.front()->mPosition.DistanceTo(w.mVertices.front()->mPosition);
        std::vector<const GELODPolygon*> all;
        std::vector<const GELODPolygon*> shared;
        for (const GELODVertex* vertex : u.mVertices)
            for (const GELODPolygon* polygon : vertex->mAdjacentPolygons) {
                all.push_back(polygon);
                for (const GELODVertex* corner : polygon->mCorners)
                    if (w.HoldsVertex(corner))
                        shared.push_back(polygon);
            }
        // Each polygon about u keeps its best match among the edge's polygons, and the worst of
        // these is the curvature: 0 for equal normals, 0.5 at a right angle, 1 for opposite ones.
        // Inside a flat sheet it is 0, so the collapse is free; an edge of length 2 at curvature
        // 0.5 costs 1.
        double curvature = 0.0;
        for (const GELODPolygon* t : all) {
            double smallest = 1.0;
            for (const GELODPolygon* e : shared)
                smallest = std::min(smallest, (1.0 - t->mNormal.DotProduct(e->mNormal)) / 2.0);
            curvature = std::max(curvature, smallest);
        }
        GEVector sum;
        for (const GELODPolygon* e : shared)
            sum += e->mNormal;
        const bool flat =
            std::fabs(sum.x) < 0.001f && std::fabs(sum.y) < 0.001f && std::fabs(sum.z) < 0.001f;
        // The whole length is charged on a border, on an edge with more than two polygons, and
        // where the edge's normals cancel, such as (0, 0, 1) and (0, 0, -1) back to back. Without
        // this the outline of a flat sheet would have curvature 0 and could vanish for free.
        const double factor = GetIsOnBorder(u) || shared.size() > 2 || flat ? 1.0 : curvature;
        return static_cast<float>(factor * length);
    }

    void ComputeAllCollapseCosts()
    {
        for (GELODMetaVertex* u : mMetaVertices) {
            u->mTarget = nullptr;
            // Cost 0 puts a meta vertex without neighbours among the first to go; CollapseEdge
            // takes the null target as plain removal.
            if (u->mNeighbours.empty()) {
                u->mCost = 0.0f;
                continue;
            }
            u->mCost = FLT_MAX;
            for (GELODMetaVertex* w : u->mNeighbours) {
                const float c = ComputeEdgeCollapseCost(*u, *w);
                if (c < u->mCost) {
                    u->mCost = c;
                    u->mTarget = w;
                }
            }
        }
    }

    // Returns null when the material has no meta vertices left. Equal costs go to the one nearer
    // the front of the list.
    GELODMetaVertex* GetMinEdgeToCollapse() const
    {
        GELODMetaVertex* best = nullptr;
        for (GELODMetaVertex* meta : mMetaVertices)
            if (best == nullptr || meta->mCost < best->mCost)
                best = meta;
        return best;
    }

    // The order matters: adjacency comes from the polygons, meta neighbours from adjacency, and
    // costs from meta neighbours. It runs in full after each collapse, so large materials are slow
    // to reduce.
    void RebuildAll()
    {
        for (GELODVertex* vertex : mVertices)
            vertex->UpdateAdjacentVertexList();
        BuildMetaVertexList();
        ComputeAllCollapseCosts();
    }

    // Moves u onto its target, drops the polygons this flattens, deletes u's vertices and
    // rebuilds. An inner edge usually takes two polygons with it, a border edge one. The rebuild
    // deletes u itself, so the caller's pointer is dead on return.
    void CollapseEdge(GELODMetaVertex* u)
    {
        if (GELODMetaVertex* const v = u->mTarget) {
            for (GELODVertex* x : u->mVertices) {
                // A vertex of the target that shares a polygon with x is preferred, which keeps
                // the polygons on their own side of a seam; the front vertex serves when there is
                // none.
                GELODVertex* y = v->mVertices.front();
                for (GELODVertex* candidate : v->mVertices)
                    if (std::find(x->mAdjacentVertices.begin(), x->mAdjacentVertices.end(),
                                  candidate) != x->mAdjacentVertices.end()) {
                        y = candidate;
                        break;
                    }
                // This is a copy because RemoveAdjacentPolygon changes the list being walked.
                const std::list<GELODPolygon*> moving = x->mAdjacentPolygons;
                for (GELODPolygon* polygon : moving) {
                    polygon->ReplaceVertex(x, y);
                    x->RemoveAdjacentPolygon(polygon);
                    y->AddAdjacentPolygon(polygon);
                    polygon->ComputeNormal();
                }
            }
        }
        // The walk covers the material's whole list, so polygons that were degenerate before the
        // collapse leave as well.
        for (auto p = mPolygons.begin(); p != mPolygons.end();) {
            GELODPolygon* const polygon = *p;
            if (!polygon->IsDegenerate()) {
                ++p;
                continue;
            }
            for (GELODVertex* corner : polygon->mCorners)
                corner->RemoveAdjacentPolygon(polygon);
            delete polygon;
            p = mPolygons.erase(p);
        }
        for (GELODVertex* x : u->mVertices) {
            // A polygon that still names the vertex (it had no target) goes with it.
            for (GELODPolygon* polygon : std::list<GELODPolygon*>(x->mAdjacentPolygons)) {
                for (GELODVertex* corner : polygon->mCorners)
                    if (corner != x)
                        corner->RemoveAdjacentPolygon(polygon);
                mPolygons.remove(polygon);
                delete polygon;
            }
            mVertices.remove(x);
            delete x;
        }
        u->mVertices.clear();
        RebuildAll();
    }

    // The lists own what they point to: whoever takes a vertex or polygon off must delete it, and
    // the destructor deletes the rest.
    std::list<GELODVertex*> mVertices;
    std::list<GELODPolygon*> mPolygons;
    std::list<GELODMetaVertex*> mMetaVertices;
    bool mPlayerColor = false;
};

} // namespace

void GEModel::ComputeLODReduction(const unsigned long levels)
{
    if (levels < 2)
        return;
    // Children come ahead of the check below, so those of a model without frames or polygons are
    // still reduced.
    for (GEModel* child : mChildren)
        if (child != nullptr)
            child->ComputeLODReduction(levels);
    if (mFrameCount == 0 || mPolygonArrays.empty() || mPolygonArrays[0] == nullptr)
        return;

    // Set-up: L slots with level 0 kept, and materials of L levels (without textures).
    mPolygonArrays.resize(1);
    // Shrinking to one slot and growing again empties the slots above level 0, so levels from an
    // earlier reduction are not kept.
    mPolygonArrays.resize(levels);
    mLevelCount = levels;
    for (GEMaterial*& old : mMaterials) {
        GEMaterial* const material = NewMaterial();
        material->mName = old->mName;
        material->mColor = old->mColor;
        material->mOpacity = old->mOpacity;
        material->mTextureIndex = old->mTextureIndex;
        material->mFirstVertex = old->mFirstVertex;
        material->mVertexCount = old->mVertexCount;
        material->mFirstPolygons[0] = old->mFirstPolygons[0];
        material->mPolygonCounts[0] = old->mPolygonCounts[0];
        old->UReferenceCounter::Dereference();
        old = material;
    }

    // Positions in frame 0 alone decide the collapses. The resulting triangle lists serve the
    // other frames too, because vertex ranges and numbers do not change.
    const GEModelVertexList& frame0 = *mVertexArrays[0];
    const GEModelPolygonList& level0 = *mPolygonArrays[0];
    std::vector<std::unique_ptr<GELODMaterial>> work;
    for (const GEMaterial* material : mMaterials) {
        auto lod = std::make_unique<GELODMaterial>();
        lod->mPlayerColor = material->mName == "player color";
        std::vector<GELODVertex*> byIndex(material->mVertexCount);
        for (unsigned long j = 0; j < material->mVertexCount; ++j) {
            byIndex[j] = new GELODVertex(frame0[material->mFirstVertex + j].mPoint, j);
            lod->mVertices.push_front(byIndex[j]);
        }
        for (unsigned long p = 0; p < material->mPolygonCounts[0]; ++p) {
            const GEModelPolygon& polygon = level0[material->mFirstPolygons[0] + p];
            lod->mPolygons.push_front(new GELODPolygon(byIndex[polygon.mIndices[0]],
                                                       byIndex[polygon.mIndices[1]],
                                                       byIndex[polygon.mIndices[2]]));
        }
        lod->RebuildAll();
        work.push_back(std::move(lod));
    }

    // The working lists carry over, so each level continues from the one before. With 100
    // polygons, four levels aim for 75, 50 and 25, and three aim for 66 and 33, as the target is
    // cut to a whole number.
    for (unsigned long i = 1; i < levels; ++i) {
        const double fraction = static_cast<double>(static_cast<float>(levels - i)) /
                                static_cast<double>(static_cast<float>(levels));
        unsigned long target = static_cast<unsigned long>(fraction * mPolygonCount);
        if (target < 1)
            target = 1;
        // The count covers the whole model, so a material with cheap edges can lose more than its
        // share. A collapse may remove several polygons and end below the target, or none at all;
        // the loop still ends, because each one deletes at least one vertex.
        for (;;) {
            unsigned long total = 0;
            for (const auto& lod : work)
                total += static_cast<unsigned long>(lod->mPolygons.size());
            if (total <= target)
                break;
            GELODMaterial* chosen = nullptr;
            GELODMetaVertex* cheapest = nullptr;
            float chosenCost = 0.0f;
            for (const auto& lod : work) {
                GELODMetaVertex* const meta = lod->GetMinEdgeToCollapse();
                if (meta == nullptr)
                    continue;
                // Edges of the player color material count double: 0.3 is weighed as 0.6 and loses
                // to 0.5 elsewhere. A cost of 0 stays 0.
                const float cost = meta->mCost * (lod->mPlayerColor ? 2.0f : 1.0f);
                if (chosen == nullptr || cost < chosenCost) {
                    chosen = lod.get();
                    cheapest = meta;
                    chosenCost = cost;
                }
            }
            // No meta vertex is left anywhere: the level ends with the polygons that remain.
            if (chosen == nullptr)
                break;
            chosen->CollapseEdge(cheapest);
        }
        unsigned long total = 0;
        for (const auto& lod : work)
            total += static_cast<unsigned long>(lod->mPolygons.size());
        if (total > 0) {
            auto polygons = std::make_unique<GEModelPolygonList>(total);
            unsigned long at = 0;
            for (unsigned long m = 0; m < mMaterials.size(); ++m) {
                // Materials are packed one after another, so 3 and 2 polygons start at 0 and 3.
                // The loop depends on work and mMaterials having the same order.
                mMaterials[m]->mFirstPolygons[i] = at;
                mMaterials[m]->mPolygonCounts[i] =
                    static_cast<unsigned long>(work[m]->mPolygons.size());
                for (const GELODPolygon* polygon : work[m]->mPolygons)
                    polygons->SetVertexIndices(at++, polygon->mCorners[0]->mIndex,
                                               polygon->mCorners[1]->mIndex,
                                               polygon->mCorners[2]->mIndex);
            }
            mPolygonArrays[i] = std::move(polygons);
        } else {
            // With no polygons left, the level repeats the one before it, list and ranges alike.
            // Level i - 1 exists, since level 0 was checked above and each pass fills its slot.
            mPolygonArrays[i] = std::make_unique<GEModelPolygonList>(*mPolygonArrays[i - 1]);
            for (GEMaterial* material : mMaterials) {
                material->mFirstPolygons[i] = material->mFirstPolygons[i - 1];
                material->mPolygonCounts[i] = material->mPolygonCounts[i - 1];
            }
        }
    }
}
