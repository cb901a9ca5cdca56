// The engine's 3D model: a tree of reference-counted nodes. Each node has materials, a triangle
// list per level of detail, and per animation frame a vertex list, tag-point positions (named
// attachment points), a transformation relative to its parent (or to the placement, for the top),
// a bounding box and a bounding-sphere radius about the node's centre. Models come from ".cem"
// files through the model manager or are built by their users (effects, shadows).
//
// Level l of material m covers polygons mFirstPolygons[l] .. + mPolygonCounts[l] - 1 of level l's
// triangle list; its vertices are mFirstVertex .. + mVertexCount - 1 of every frame's vertex list;
// the indices stored in its polygons are relative to mFirstVertex. A frame in mSharedFrames uses
// the vertex list and tag points of frame (frame + offset) instead of its own.
//
// The geometry is kept CPU-side (GEModelArrays.h), so every value the simulation reads of a model
// (boxes, tag points, transformations, triangles) is the same with or without a display.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ESResult.h"
#include "GEGeometry.h"
#include "GEMaterial.h"
#include "GEModelArrays.h"
#include "UReferenceCounter.h"
#include "UString.h"

class FSFileSpec;
class GEModelManager;
class GETexture;
struct GETextureDescription;
class URandomIntegers;

// The largest frames x vertices a model file may declare (64 Mi vertex records, 2 GiB of data).
constexpr std::uint64_t kGEModelMaximumFrameVertices = 64ull * 1024 * 1024;
// A material's vertices are drawn with 16-bit indices.
constexpr unsigned long kGEModelMaximumMaterialVertices = 65536;
// The deepest a model file's records may nest, the top record being level 1. The game's models
// have a handful of levels (a body, its turrets, their guns) and a glTF import one per mesh node;
// a record at this level that declares children is refused, so reading never recurses deeper.
constexpr unsigned long kGEModelMaximumDepth = 16;

class GEModel : public UReferenceCounter
{
public:
    typedef std::map<unsigned long, long> SharedFrameMap;

    // An empty model for Load: all counts 0, one level.
    explicit GEModel(GEModelManager* manager);
    // A named empty model without frames, for code that builds a model by hand (AddFrame ...).
    explicit GEModel(const UString& name);
    explicit GEModel(const char* name) : GEModel(UString(name)) {}
    // A model of the given counts (polygons, vertices, materials, tag points, frames, children),
    // its storage allocated.
    GEModel(unsigned long polygons, unsigned long vertices, unsigned long materials,
            unsigned long tagPoints, unsigned long frames, unsigned long children,
            const UString& name, unsigned long vertexKind, GEModelManager* manager);
    ~GEModel() override;
    GEModel(const GEModel&) = delete;
    GEModel& operator=(const GEModel&) = delete;

    // Allocates every array for the counts set: frames in the map share frame (index + offset)'s
    // vertex list and tag points (an offset leading outside the frames, or to a frame that itself
    // shares, keeps the frame's own data). Always keseOK.
    ESResult AllocateInternalData(unsigned long vertexKind, const SharedFrameMap& sharedFrames);

    // The child in the slot loses its parent and a reference; the new one gains both. Storing the
    // child the slot already holds changes nothing.
    void SetSubModel(GEModel* child, unsigned long index);

    // Releases a user's reference. A model the manager holds goes back to the manager when only
    // the manager's reference would remain (the manager deletes it), under the manager's lock. A
    // model the manager does not hold (a child, a model built by hand) is released plainly.
    void Dereference();

    // Per-draw settings; each also applies to all children.
    void SetGraphicsCurrentFrame(unsigned long frame);
    void SetGraphicsNextFrame(unsigned long frame);
    void SetFractionalFramePosition(float position);
    void SetOpacity(float opacity);
    void SetTexture(GETexture* texture, unsigned long screen);
    ESResult LoadTexturesForScreen(const GETextureDescription& description, unsigned long screen);
    void PrepareTransforms();

    // Geometry operations.
    void ComputeBoundingBoxes();
    void ComputeBoundingVolumes();
    void ComputeModelNormals();
    void RemoveScale();
    void RemoveModelScale(unsigned long frame, const GETransformation& parent, float sx, float sy,
                          float sz);
    void SortTagPoints();
    // True when no level-0 polygon of this model or a child has two equal corners.
    bool Verify() const;
    unsigned long GetPolygonCount(unsigned long level) const;
    unsigned long GetPolygonCountOfHierarchy(unsigned long level) const;
    unsigned long SizeOf() const;

    // The model file (GEModel Load.cpp, GEModel Save.cpp, GEModel Legacy.cpp).
    virtual ESResult Load(FSFileSpec& file, SharedFrameMap& sharedFrames, bool buffer);
    ESResult Save(FSFileSpec& file);
    // Why the last Load of this model failed, in words for a log line (a child's reason is its
    // parent's); empty after a Load that succeeded.
    const std::string& GetLoadFailure() const { return mLoadFailure; }

    // Level-of-detail reduction (GEModel LOD.cpp): L levels, level i with about (L - i) / L of
    // the polygons of level 0.
    void ComputeLODReduction(unsigned long levels);

    // Reordering of triangles and vertices for the vertex cache (GEModel Caching.cpp).
    struct TriListGenome
    {
        std::vector<GEModelPolygon> mTriangles;
    };
    struct VertexListGenome
    {
        std::vector<unsigned long> mOrder; // new number per old material-local vertex number
    };
    void ComputeOptimalDataOrdering(long generations, long passes);
    void OptimizeVertexCaching(long generations);
    void OptimizeMemoryCoherency(long generations);
    static void ComputeInitialTriOrdering(TriListGenome& genome);
    void ComputeInitialVertexOrdering(VertexListGenome& genome, unsigned long material) const;
    static unsigned long ComputeVertexCacheMisses(const TriListGenome& genome);
    unsigned long ComputeMemoryCoherency(const VertexListGenome& genome,
                                         unsigned long material) const;
    float ComputeMemoryLocalityEfficiency(unsigned long material) const;
    void ComputeVertexCacheEfficiency(unsigned long material, float& a, float& b) const;
    static void MutateTriGenes(TriListGenome& genome, URandomIntegers& random, unsigned long window,
                               unsigned long steps);
    static void MutateVertexGenes(VertexListGenome& genome, URandomIntegers& random,
                                  unsigned long window, unsigned long steps);
    // The seed of the searches' generators; 0 (the default) seeds them from the clock. Tests set
    // it for a repeatable search. The simulation's generator is never used.
    static inline std::uint32_t sOrderingSeed = 0;

    // Reading.
    const UString& GetName() const { return mName; }
    GEModel* GetParent() const { return mParent; }
    GEModelManager* GetManager() const { return mManager; }
    unsigned long GetSubModelCount() const { return mChildCount; }
    GEModel* GetSubModel(unsigned long index) const { return mChildren[index]; }
    unsigned long GetFrameCount() const { return mFrameCount; }
    unsigned long GetVertexCount() const { return mVertexCount; }
    unsigned long GetMaterialCount() const { return mMaterialCount; }
    unsigned long GetLevelCount() const { return mLevelCount; }
    unsigned long GetTagPointCount() const { return mTagPointCount; }
    // A frame beyond the last reads as the last; a model without frames gives the identity, an
    // empty box, radius 0 and tag points at the origin.
    const GETransformation& GetTransformation(unsigned long frame) const;
    const GEBoundingBox& GetBoundingBox(unsigned long frame) const;
    float GetRadius(unsigned long frame) const;
    const UString& GetTagPointName(unsigned long index) const { return mTagPointNames[index]; }
    GE3DPoint GetTagPointPosition(unsigned long index, unsigned long frame) const;
    GEMaterial* GetMaterial(unsigned long index) const { return mMaterials[index]; }
    const UString& GetMaterialName(unsigned long index) const { return mMaterials[index]->mName; }
    const GEColor& GetMaterialColor(unsigned long index) const { return mMaterials[index]->mColor; }
    void SetMaterialColor(unsigned long index, float red, float green, float blue)
    {
        mMaterials[index]->mColor = GEColor{red, green, blue};
    }
    const UString& GetTextureName(unsigned long material) const { return mTextureNames[material]; }
    // The vertex list of a frame (a shared frame's is the one it shares); null without vertices.
    GEModelVertexList* GetVertexList(unsigned long frame) const;
    GEModelPolygonList* GetPolygonList(unsigned long level) const
    {
        return level < mPolygonArrays.size() ? mPolygonArrays[level].get() : nullptr;
    }
    const GEBoundingBox& GetCurrentBoundingBox() const { return GetBoundingBox(mCurrentFrame); }
    const SharedFrameMap& GetSharedFrames() const { return mSharedFrames; }

    // Building by hand (tests, generated geometry). AddFrame appends a frame with the given
    // transformation and box (its vertices and tag points copied from the last frame, or zero);
    // AddTagPoint appends a tag point with a position per frame (frames beyond the list take its
    // last position); AddMaterial appends a material; AddSubModel appends a child, adopting the
    // caller's reference.
    void AddFrame(const GETransformation& transformation, const GEBoundingBox& box);
    unsigned long AddTagPoint(const UString& name, const std::vector<GE3DPoint>& positions);
    unsigned long AddMaterial(const UString& name);
    void AddSubModel(GEModel* child);

    GETransformation mLocalTransformation;
    GETransformation mPlacementTransformation;
    GETransformation mWorldTransformation;
    GE3DPoint mCenter;
    UString mName;
    SharedFrameMap mSharedFrames;
    std::vector<GETransformation> mFrameTransformations;
    GEModelManager* mManager = nullptr;
    GEModel* mParent = nullptr;
    std::vector<GEModel*> mChildren;
    std::vector<std::unique_ptr<GEModelPolygonList>> mPolygonArrays;
    // Per frame; a shared frame's entry points at the list of the frame it shares.
    std::vector<std::shared_ptr<GEModelVertexList>> mVertexArrays;
    std::vector<GEMaterial*> mMaterials;
    std::vector<std::shared_ptr<std::vector<GE3DPoint>>> mTagPoints;
    std::vector<GEBoundingBox> mBoundingBoxes;
    std::vector<UString> mTextureNames;
    std::vector<UString> mTagPointNames;
    std::vector<float> mRadii;
    float mScale = 1.0f;
    float mOpacity = 1.0f;
    float mFramePosition = 0.0f;
    unsigned long mCurrentFrame = 0;
    unsigned long mNextFrame = 0;
    unsigned long mChildCount = 0;
    unsigned long mFrameCount = 0;
    unsigned long mMaterialCount = 0;
    unsigned long mPolygonCount = 0;
    unsigned long mVertexCount = 0;
    unsigned long mTagPointCount = 0;
    unsigned long mLevelCount = 1;
    unsigned char mClipFlags[6] = {0, 0, 0, 0, 0, 0};

    // The version of the record being read; the legacy readers consult them.
    static inline unsigned long sMajorVersion = 0;
    static inline unsigned long sMinorVersion = 0;

private:
    GEMaterial* NewMaterial() const;
    ESResult LoadCurrentVersion(FSFileSpec& file, SharedFrameMap& sharedFrames);
    ESResult LoadLegacyVersion(FSFileSpec& file, SharedFrameMap& sharedFrames);
    ESResult LoadChildren(FSFileSpec& file, SharedFrameMap& sharedFrames);
    ESResult CheckRanges();
    // Notes the reason (the first one given wins) and answers keseBadData.
    ESResult Refuse(const std::string& reason);

    std::string mLoadFailure;
    ESResult SaveRecord(FSFileSpec& file);
};
