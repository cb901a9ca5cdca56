// Small hand-made models for the graphics engine's model tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "GEModel.h"
#include "GETestFiles.h"

// A one-material model of the points and triangles (indices into the points), in every frame.
inline GEModel* GEMakeMesh(const char* name, const std::vector<GE3DPoint>& points,
                           const std::vector<GEModelPolygon>& triangles, unsigned long frames = 1,
                           GEModelManager* manager = nullptr, unsigned long children = 0)
{
    GEModel* const model = new GEModel(static_cast<unsigned long>(triangles.size()),
                                       static_cast<unsigned long>(points.size()), 1, 0, frames,
                                       children, UString(name), 0, manager);
    for (unsigned long f = 0; f < frames; ++f)
        for (unsigned long i = 0; i < points.size(); ++i) {
            model->GetVertexList(f)->SetPoint(points[i], i);
            model->GetVertexList(f)->SetTextureCoordinate(
                GETextureCoordinate(points[i].x, points[i].y), i);
        }
    for (unsigned long i = 0; i < triangles.size(); ++i)
        (*model->GetPolygonList(0))[i] = triangles[i];
    GEMaterial& material = *model->GetMaterial(0);
    material.mName = "body";
    material.mFirstPolygons[0] = 0;
    material.mPolygonCounts[0] = static_cast<unsigned long>(triangles.size());
    material.mFirstVertex = 0;
    material.mVertexCount = static_cast<unsigned long>(points.size());
    model->ComputeBoundingVolumes();
    model->ComputeModelNormals();
    return model;
}

// A closed box from minimum to maximum: 8 corners, 12 triangles.
inline GEModel* GEMakeBox(const char* name, const GE3DPoint& a, const GE3DPoint& b,
                          GEModelManager* manager = nullptr, unsigned long children = 0)
{
    const std::vector<GE3DPoint> corners = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z},
                                            {a.x, b.y, a.z}, {a.x, a.y, b.z}, {b.x, a.y, b.z},
                                            {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    const std::vector<GEModelPolygon> faces = {{{0, 2, 1}}, {{0, 3, 2}}, {{4, 5, 6}}, {{4, 6, 7}},
                                               {{0, 1, 5}}, {{0, 5, 4}}, {{1, 2, 6}}, {{1, 6, 5}},
                                               {{2, 3, 7}}, {{2, 7, 6}}, {{3, 0, 4}}, {{3, 4, 7}}};
    return GEMakeMesh(name, corners, faces, 1, manager, children);
}

// A flat grid of columns x rows squares in the plane z = 0, two triangles each.
inline GEModel* GEMakeGrid(const char* name, unsigned long columns, unsigned long rows)
{
    std::vector<GE3DPoint> points;
    for (unsigned long y = 0; y <= rows; ++y)
        for (unsigned long x = 0; x <= columns; ++x)
            points.push_back(GE3DPoint(static_cast<float>(x), static_cast<float>(y), 0.0f));
    std::vector<GEModelPolygon> triangles;
    const auto at = [columns](unsigned long x, unsigned long y) {
        return static_cast<std::uint16_t>(y * (columns + 1) + x);
    };
    for (unsigned long y = 0; y < rows; ++y)
        for (unsigned long x = 0; x < columns; ++x) {
            triangles.push_back({{at(x, y), at(x + 1, y), at(x + 1, y + 1)}});
            triangles.push_back({{at(x, y), at(x + 1, y + 1), at(x, y + 1)}});
        }
    return GEMakeMesh(name, points, triangles);
}

// The bytes of a triangle record nesting depth records deep: each record but the last declares
// one child, which the next record is. Made record by record, since a hierarchy that deep is
// never built: a child slot left empty writes a record that declares one child and holds none.
inline std::vector<unsigned char> GENestedRecords(unsigned long depth)
{
    const auto saved = [](unsigned long children) {
        GEModel* const model =
            GEMakeMesh("n", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}}, 1, nullptr, children);
        auto file = GENewWriteFile();
        model->Save(*file);
        model->Dereference();
        return GEBytesOf(*file);
    };
    const std::vector<unsigned char> one = saved(1);
    const std::vector<unsigned char> last = saved(0);
    std::vector<unsigned char> bytes;
    bytes.reserve(one.size() * depth);
    for (unsigned long i = 1; i < depth; ++i)
        bytes.insert(bytes.end(), one.begin(), one.end());
    bytes.insert(bytes.end(), last.begin(), last.end());
    return bytes;
}
