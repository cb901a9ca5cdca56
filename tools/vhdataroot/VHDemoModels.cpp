#include "VHDemoModels.h"

#include "FSMemoryFile.h"
#include "GEModel.h"
#include "VHDemoFigures.h"

namespace VHDemoRoot {

namespace {

struct Tag
{
    const char* name;
    GE3DPoint position;
};

// The model's ".cem" bytes, written by the engine's model writer; the caller's reference goes.
std::string SavedBytes(GEModel* const model)
{
    FSMemoryFile file(1000, true, 1);
    model->Save(file);
    model->Dereference();
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetDataLength());
}

// A closed box from a to b (8 corners, 12 triangles) in one material, with the tag points, in
// one frame; the caller holds its reference.
GEModel* Box(const char* name, const GE3DPoint& a, const GE3DPoint& b, const std::vector<Tag>& tags,
             const char* texture)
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
    // The engine's normals take a triangle's corners clockwise seen from outside; the boxes are
    // wound the other way, the side the game's culling keeps, so each computed normal points
    // into the box and is turned outward, towards the light that falls on the face.
    model->ComputeModelNormals();
    for (unsigned long i = 0; i < 8; ++i) {
        const GEVector inward = (*model->GetVertexList(0))[i].mNormal;
        model->GetVertexList(0)->SetNormal(GEVector(-inward.x, -inward.y, -inward.z), i);
    }
    return model;
}

// The box's ".cem" bytes; its bounding volumes are computed by the writer.
std::string BoxModel(const char* name, const GE3DPoint& a, const GE3DPoint& b,
                     const std::vector<Tag>& tags, const char* texture)
{
    return SavedBytes(Box(name, a, b, tags, texture));
}

} // namespace

std::string FireTagModel()
{
    return BoxModel("fire tags", GE3DPoint(-1.0f, -1.0f, 0.0f), GE3DPoint(1.0f, 1.0f, 2.0f),
                    {{"2dfire_left", GE3DPoint(-0.5f, 0.0f, 1.0f)},
                     {"2dfire_right", GE3DPoint(0.5f, 0.0f, 1.0f)},
                     {"2dfire_top", GE3DPoint(0.0f, 0.5f, 2.0f)}},
                    "fire.tex");
}

std::string TurretModel()
{
    GEModel* const body = Box("turret body", GE3DPoint(-1.0f, -1.0f, 0.0f),
                              GE3DPoint(1.0f, 1.0f, 1.0f), {}, "turret.tex");
    body->AddSubModel(Box("turret_gun", GE3DPoint(-0.5f, -0.5f, 1.0f), GE3DPoint(0.5f, 0.5f, 1.5f),
                          {{"weapon_mount", GE3DPoint(1.0f, 0.0f, 1.25f)}}, "turret.tex"));
    return SavedBytes(body);
}

std::string FlatCubeModel(const float half)
{
    // Face k: its outward normal and two edge directions u, v with u x v = normal, so that the
    // corners c + (±u ± v) are listed counter-clockwise seen from outside.
    struct Face
    {
        GEVector normal, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    GEModel* const model = new GEModel(12, 24, 1, 0, 1, 0, UString("cube"), 0, nullptr);
    GEModelVertexList& vertices = *model->GetVertexList(0);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (unsigned long f = 0; f < 6; ++f) {
        const Face& face = faces[f];
        for (unsigned long c = 0; c < 4; ++c) {
            const float a = corners[c][0];
            const float b = corners[c][1];
            const GE3DPoint point(half * (face.normal.x + a * face.u.x + b * face.v.x),
                                  half * (face.normal.y + a * face.u.y + b * face.v.y),
                                  half * (face.normal.z + a * face.u.z + b * face.v.z));
            vertices.SetPoint(point, 4 * f + c);
            vertices.SetNormal(face.normal, 4 * f + c);
            vertices.SetTextureCoordinate(GETextureCoordinate((a + 1) / 2, (b + 1) / 2), 4 * f + c);
        }
        // Counter-clockwise seen from outside, as the demo's boxes: the side the game's culling
        // (mode 1) keeps.
        model->GetPolygonList(0)->SetVertexIndices(2 * f, 4 * f, 4 * f + 1, 4 * f + 2);
        model->GetPolygonList(0)->SetVertexIndices(2 * f + 1, 4 * f, 4 * f + 2, 4 * f + 3);
    }
    GEMaterial& material = *model->GetMaterial(0);
    material.mName = "cube";
    material.mFirstPolygons[0] = 0;
    material.mPolygonCounts[0] = 12;
    material.mFirstVertex = 0;
    material.mVertexCount = 24;
    return SavedBytes(model);
}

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
        // The archer fires from two launch points, one at each shoulder; others face its chest.
        {"archer.cem",
         BoxModel("archer", GE3DPoint(-0.3f, -0.3f, 0.0f), GE3DPoint(0.3f, 0.3f, 1.7f),
                  {{"attack", GE3DPoint(0.0f, 0.0f, 1.1f)},
                   {"weapon_mount_left", GE3DPoint(-0.25f, 0.3f, 1.4f)},
                   {"weapon_mount_right", GE3DPoint(0.25f, 0.3f, 1.4f)}},
                  "")},
        {"arrow.cem", BoxModel("arrow", GE3DPoint(-0.03f, -0.4f, -0.03f),
                               GE3DPoint(0.03f, 0.4f, 0.03f), {}, "")},
        {"citizen.cem",
         BoxModel("citizen", GE3DPoint(-0.25f, -0.25f, 0.0f), GE3DPoint(0.25f, 0.25f, 1.6f),
                  {{"attack", GE3DPoint(0.0f, 0.0f, 1.0f)}}, "")},
        {"towncentre.cem", BoxModel("towncentre", GE3DPoint(-1.5f, -1.5f, 0.0f),
                                    GE3DPoint(1.5f, 1.5f, 4.0f), {}, "")},
        {"goldmine.cem",
         BoxModel("goldmine", GE3DPoint(-1.0f, -1.0f, 0.0f), GE3DPoint(1.0f, 1.0f, 1.2f), {}, "")},
    };
}

std::string DemoGraphicsRows()
{
    // Row 0 (media index 0) stands for no graphic: the knight there is the fixture's, which no
    // class shows; the swordsman row shows the same model. The model manager adds ".cem" to the
    // names the rows give.
    std::string text = "vhdata: dbgraphics\n"
                       "records:\n"
                       "- rowName: knight\n"
                       "  mFileName: knight.cem\n"
                       "  mTextureNames: [knight.tga]\n"
                       "  label: Knight\n"
                       "  mMediaIndex: 0\n"
                       "- rowName: tree\n"
                       "  mFileName: tree\n"
                       "  label: Tree\n"
                       "  mMediaIndex: 1\n";
    const char* const further[] = {"archer", "arrow", "citizen", "towncentre", "goldmine"};
    long index = 2;
    for (const char* const name : further) {
        text += std::string("- rowName: ") + name + "\n  mFileName: " + name +
                "\n  label: " + name + "\n  mMediaIndex: " + std::to_string(index) + "\n";
        ++index;
    }
    text += "- rowName: swordsman\n  mFileName: knight\n  mTextureNames: [knight.tga]\n"
            "  label: swordsman\n  mMediaIndex: " +
            std::to_string(index) + "\n";
    // The farm field: no model of its own, the ground's texture on animation 0 and the crops' on
    // the others (animation 13 is the crops').
    text += "- rowName: farmfield\n  mTextureName: farmcrops.tga\n  mHasAlpha: 1\n"
            "  mTextureNames: [farmground.tga]\n  label: farm field\n  mMediaIndex: " +
            std::to_string(index + 1) + "\n";
    // The volcano: its pale rock texture under the colours of its image and of the terrain.
    text += "- rowName: volcano\n  mTextureName: volcanorock.tga\n  label: volcano\n"
            "  mMediaIndex: " +
            std::to_string(index + 2) + "\n";
    // The figures that the demo's classes show, each with its texture as the main one, which
    // every model variant of a unit shows.
    index += 3;
    for (const Figure& figure : DemoFigures()) {
        const std::string name = figure.mName;
        text += "- rowName: " + name + "\n  mFileName: " + name + "\n  mTextureName: " + name +
                ".tga\n  label: " + name.substr(4) + "\n  mMediaIndex: " + std::to_string(index) +
                "\n";
        ++index;
    }
    return text;
}

long DemoFigureGraphic(const std::string& figure)
{
    long index = kDemoFirstFigureMedia;
    for (const Figure& each : DemoFigures()) {
        if (figure == each.mName)
            return index;
        ++index;
    }
    return -1;
}

std::vector<std::pair<std::string, long>> DemoClassGraphics()
{
    return {{"tree", DemoFigureGraphic("fig_tree")},
            {"archer", DemoFigureGraphic("fig_archer")},
            {"arrow", 3},
            {"citizen", DemoFigureGraphic("fig_citizen")},
            {"towncentre", DemoFigureGraphic("fig_towncentre")},
            {"goldmine", DemoFigureGraphic("fig_goldmine")},
            {"soldier", DemoFigureGraphic("fig_soldier")},
            // The table's swordsman (the scenario editor's tests place it) wears the soldier's
            // figure: without a graphic it is never drawn and the unit picker never finds it.
            {"swordsman", DemoFigureGraphic("fig_soldier")},
            {"priest", DemoFigureGraphic("fig_priest")}};
}

} // namespace VHDemoRoot
