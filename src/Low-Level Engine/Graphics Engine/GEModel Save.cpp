// Writing a model record of major version 2. The top of a hierarchy first gets its bounding
// volumes, sorted tag points and the scale taken out of its frame transformations; children are
// written as they are. Shared frames write the data they share, so the file always holds every
// frame complete.
#include "GEModel.h"
#include "GEModelFile.h"

ESResult GEModel::Save(FSFileSpec& file)
{
    // Only a model without a parent prepares, because each of these calls already walks down the
    // children itself. The bounding volumes come first, since RemoveScale multiplies the centre,
    // radii and boxes they produce. These steps change the model in memory, not a copy.
    if (mParent == nullptr) {
        ComputeBoundingVolumes();
        SortTagPoints();
        mScale = 1.0f;
        RemoveScale();
    }
    if (!file.GetIsOpen())
        return keseNotOpen;
    unsigned long start = 0;
    file.GetPosition(start);
    const ESResult result = SaveRecord(file);
    // On failure the file goes back to where the record began, so the caller does not continue
    // from the middle of it.
    if (result != keseOK) {
        file.SetPosition(static_cast<long>(start), 0, false);
        return result;
    }
    // A child has its parent set, so its own Save skips the preparation and just appends its
    // record. Records therefore stand in the depth-first order in which LoadChildren reads them.
    for (GEModel* child : mChildren)
        if (child != nullptr)
            (void)child->Save(file);
    return keseOK;
}

ESResult GEModel::SaveRecord(FSFileSpec& file)
{
    // The record is collected in the writer and reaches the file only through WriteTo at the end.
    GEModelWriter writer;
    writer.Bytes("MGMF", 4);
    writer.U16(2);
    writer.U16(0);
    // The order of the counts is the one LoadCurrentVersion unpacks, so both must change together.
    const unsigned long counts[7] = {mPolygonCount, mVertexCount, mTagPointCount, mMaterialCount,
                                     mFrameCount,   mChildCount,  mLevelCount};
    for (const unsigned long count : counts)
        writer.U32(count);
    writer.String(mName);
    writer.F32(mCenter.x);
    writer.F32(mCenter.y);
    writer.F32(mCenter.z);
    for (unsigned long level = 0; level < mLevelCount; ++level) {
        const GEModelPolygonList* const polygons = GetPolygonList(level);
        const unsigned long n = polygons != nullptr ? polygons->GetSize() : 0;
        writer.U32(n);
        // Indices are held in 16 bits but written as 32, the width the loader decodes at 12 bytes
        // a polygon.
        for (unsigned long i = 0; i < n; ++i)
            for (const std::uint32_t index : (*polygons)[i].mIndices)
                writer.U32(index);
    }
    for (unsigned long m = 0; m < mMaterialCount; ++m) {
        const GEMaterial& material = *mMaterials[m];
        writer.String(material.mName);
        writer.U32(material.mTextureIndex);
        for (unsigned long level = 0; level < mLevelCount; ++level) {
            writer.U32(level < material.mFirstPolygons.size() ? material.mFirstPolygons[level] : 0);
            writer.U32(level < material.mPolygonCounts.size() ? material.mPolygonCounts[level] : 0);
        }
        writer.U32(material.mFirstVertex);
        writer.U32(material.mVertexCount);
        writer.String(mTextureNames[m]);
    }
    for (const UString& name : mTagPointNames)
        writer.String(name);
    for (unsigned long frame = 0; frame < mFrameCount; ++frame) {
        writer.F32(mRadii[frame]);
        const GEModelVertexList* const vertices = mVertexArrays[frame].get();
        // The loader reads a frame as one block of fixed size, so a missing vertex is written as a
        // default one instead of being left out. With 3 vertices and 1 tag point a frame takes 4 +
        // 96 + 12 + 64 + 24 = 200 bytes.
        for (unsigned long i = 0; i < mVertexCount; ++i) {
            const GEModelVertex vertex =
                vertices != nullptr && i < vertices->GetSize() ? (*vertices)[i] : GEModelVertex();
            const float values[8] = {vertex.mPoint.x,
                                     vertex.mPoint.y,
                                     vertex.mPoint.z,
                                     vertex.mNormal.x,
                                     vertex.mNormal.y,
                                     vertex.mNormal.z,
                                     vertex.mTextureCoordinate.u,
                                     vertex.mTextureCoordinate.v};
            for (const float value : values)
                writer.F32(value);
        }
        for (unsigned long i = 0; i < mTagPointCount; ++i) {
            const GE3DPoint point = GetTagPointPosition(i, frame);
            writer.F32(point.x);
            writer.F32(point.y);
            writer.F32(point.z);
        }
        const GETransformation& transformation = mFrameTransformations[frame];
        for (int k = 0; k < 16; ++k)
            writer.F32(transformation.m[k / 4][k % 4]);
        // Only the two corners are stored; the loader derives the box's dimensions from them
        // again.
        const GEBoundingBox& box = mBoundingBoxes[frame];
        const float corners[6] = {box.mMinimum.x, box.mMinimum.y, box.mMinimum.z,
                                  box.mMaximum.x, box.mMaximum.y, box.mMaximum.z};
        for (const float value : corners)
            writer.F32(value);
    }
    return writer.WriteTo(file);
}
