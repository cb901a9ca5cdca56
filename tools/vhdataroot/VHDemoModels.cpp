#include "VHDemoModels.h"

#include "FSMemoryFile.h"
#include "GEModel.h"

namespace VHDemoRoot {

namespace {

struct Tag
{
    const char* name;
    GE3DPoint position;
};

// A closed box from a to b (8 corners, 12 triangles) in one material, with the tag points, in
// one frame; its bounding volumes are computed by the writer.
std::string BoxModel(const char* name, const GE3DPoint& a, const GE3DPoint& b,
                     const std::vector<Tag>& tags, const char* texture)
{
    GEModel* const model = new GEModel(12, 8, 1, static_cast<unsigned long>(tags.size()), 1, 0,
                                       UString(name), 0, nullptr);
    const GE3DPoint corners[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z},
                                  {a.x, b.y, a.z}, {a.x, a.y, b.z}, {b.x, a.y, b.z},
                                  {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    for (unsigned long i = 0; i < 8; ++i) {
        model->GetVertexList(0)->SetPoint(corners[i], i);
        model->GetVertexList(0)->SetTextureCoordinate(
            GETextureCoordinate(static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1)), i);
    }
    const unsigned long faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7},
                                        {0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5},
                                        {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    for (unsigned long i = 0; i < 12; ++i)
        model->GetPolygonList(0)->SetVertexIndices(i, faces[i][0], faces[i][1], faces[i][2]);
    GEMaterial& material = *model->GetMaterial(0);
    material.mName = "body";
    material.mFirstPolygons[0] = 0;
    material.mPolygonCounts[0] = 12;
    material.mFirstVertex = 0;
    material.mVertexCount = 8;
    model->mTextureNames[0] = texture;
    for (unsigned long i = 0; i < tags.size(); ++i) {
        model->mTagPointNames[i] = tags[i].name;
        (*model->mTagPoints[0])[i] = tags[i].position;
    }
    model->ComputeModelNormals();
    FSMemoryFile file(1000, true, 1);
    model->Save(file);
    model->Dereference();
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetDataLength());
}

} // namespace

std::vector<std::pair<std::string, std::string>> DemoModels()
{
    return {
        {"knight.cem",
         BoxModel("knight", GE3DPoint(-0.3f, -0.3f, 0.0f), GE3DPoint(0.3f, 0.3f, 1.8f),
                  {{"attack", GE3DPoint(0.0f, 0.5f, 1.2f)},
                   {"status bar", GE3DPoint(0.0f, 0.0f, 2.1f)},
                   {"weapon_mount", GE3DPoint(0.3f, 0.2f, 1.0f)}},
                  "knight.tga")},
        {"tree.cem",
         BoxModel("tree", GE3DPoint(-0.2f, -0.2f, 0.0f), GE3DPoint(0.2f, 0.2f, 3.0f), {}, "")},
    };
}

} // namespace VHDemoRoot
