/*
 * Turns a table of box and pyramid figures into the bytes of model files and their textures.
 * DemoFigures holds the table, and DemoFigureFiles passes each entry to FigureModel and
 * FigureTexture. FigureModel first counts vertices and triangles for each material, sizes the
 * model from the totals, then fills it in the same order: body first, player colour after.
 * Counting and filling both expand solids through Faces and pick them with the same test, so the
 * sizes and the writes agree. The quarter numbers tie model to texture: CellMiddle points a solid
 * at the quarter that FigureQuarter paints.
 */
#include "VHDemoFigures.h"

#include <cmath>

#include "FSMemoryFile.h"
#include "GEModel.h"

namespace VHDemoRoot {

namespace {

// FigureQuarter splits the image at half this side, so an even value keeps the quarters equal.
// FigureTexture writes it into the low byte of the Targa width and height only, so it must stay
// below 256.
constexpr unsigned kTextureSide = 8;
constexpr uint32_t kWhite = 0xFFFFFF;

// A face: its corners counter-clockwise seen from outside (three or four).
struct Face
{
    // A triangle leaves the fourth corner unset by its initializer, so loops go up to count and
    // not to 4.
    GE3DPoint corner[4];
    unsigned long count;
};

GE3DPoint At(const float x, const float y, const float z)
{
    return GE3DPoint(x, y, z);
}

// The faces of a solid.
std::vector<Face> Faces(const FigureSolid& solid)
{
    // mLow must lie below mHigh on each axis. Swapping the two on one axis mirrors the solid,
    // which reverses the winding of its faces and turns their normals inward.
    const GE3DPoint& a = solid.mLow;
    const GE3DPoint& b = solid.mHigh;
    const GE3DPoint p00 = At(a.x, a.y, a.z), p10 = At(b.x, a.y, a.z), p11 = At(b.x, b.y, a.z),
                    p01 = At(a.x, b.y, a.z);
    // Listed p00, p01, p11, p10, the opposite way round from the top face, because the underside
    // is seen from below. On a unit square the first edges are (0,1,0) and (1,1,0), whose cross
    // product is (0,0,-1), pointing down.
    const Face bottom = {{p00, p01, p11, p10}, 4};
    if (solid.mRoof) {
        // The apex is centred on the solid's own base, not on the figure's origin: the archery
        // range's roof from (-1.2, -1.2, 1.2) to (0.1, -0.2, 1.8) peaks at (-0.55, -0.7, 1.8).
        const GE3DPoint apex = At((a.x + b.x) / 2, (a.y + b.y) / 2, b.z);
        return {{{p00, p10, apex}, 3},
                {{p10, p11, apex}, 3},
                {{p11, p01, apex}, 3},
                {{p01, p00, apex}, 3},
                bottom};
    }
    const GE3DPoint q00 = At(a.x, a.y, b.z), q10 = At(b.x, a.y, b.z), q11 = At(b.x, b.y, b.z),
                    q01 = At(a.x, b.y, b.z);
    return {bottom,
            {{q00, q10, q11, q01}, 4},
            {{p00, p10, q10, q00}, 4},
            {{p10, p11, q11, q10}, 4},
            {{p11, p01, q01, q11}, 4},
            {{p01, p00, q00, q01}, 4}};
}

// The unit normal of a face whose first three corners run counter-clockwise seen from outside.
GEVector Normal(const Face& face)
{
    // Cross product of the two edges leaving the first corner. Three corners are enough because
    // the faces of a box are flat, so the fourth lies in the same plane.
    const GE3DPoint& o = face.corner[0];
    const GE3DPoint& p = face.corner[1];
    const GE3DPoint& q = face.corner[2];
    const float ux = p.x - o.x, uy = p.y - o.y, uz = p.z - o.z;
    const float vx = q.x - o.x, vy = q.y - o.y, vz = q.z - o.z;
    const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    // The first three corners must not lie on one line, or the length is zero and the division
    // below gives no usable normal. A box therefore needs some extent on all three axes.
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    return GEVector(nx / length, ny / length, nz / length);
}

// The middle of the texture's quarter, where a solid of that quarter takes its colour.
GETextureCoordinate CellMiddle(const long cell)
{
    // The low bit of the cell picks the column and the next bit the row, as in FigureQuarter: cell
    // 2 gives (0.25, 0.75). On an 8-pixel side these points lie two pixels from the quarter's
    // edges, so blending neighbouring pixels still yields one colour.
    return GETextureCoordinate(cell % 2 == 0 ? 0.25f : 0.75f, cell / 2 == 0 ? 0.25f : 0.75f);
}

// Totals for one material. A box adds 24 vertices and 12 triangles, a pyramid 16 and 6, since
// faces share no vertices.
struct Counts
{
    unsigned long vertices = 0;
    unsigned long polygons = 0;
};

Counts CountOf(const std::vector<FigureSolid>& solids, const bool player)
{
    Counts counts;
    for (const FigureSolid& solid : solids) {
        // Both sides are bools, so a single comparison keeps either the player's solids or all the
        // others. Fill repeats this test, and the two must change together, or Fill would write a
        // different number of entries than the model was sized for.
        if ((solid.mCell == kFigurePlayerColour) != player)
            continue;
        for (const Face& face : Faces(solid)) {
            counts.vertices += face.count;
            // A face of n corners is cut into n - 2 triangles: two for a quad, one for a triangle.
            counts.polygons += face.count - 2;
        }
    }
    return counts;
}

// Writes the solids of one material from the given first vertex and polygon on; a triangle's
// corners count from the material's first vertex.
void Fill(GEModel& model, const std::vector<FigureSolid>& solids, const bool player,
          const unsigned long first, unsigned long polygon)
{
    // Counts through the whole model's vertex list, while the indices written below are relative
    // to first. The citizen's body takes 72 vertices and 36 triangles, so its player material
    // starts at vertex 72 and polygon 36, yet its first triangle is stored as 0, 1, 2.
    unsigned long vertex = first;
    GEModelVertexList& vertices = *model.GetVertexList(0);
    for (const FigureSolid& solid : solids) {
        if ((solid.mCell == kFigurePlayerColour) != player)
            continue;
        for (const Face& face : Faces(solid)) {
            // One normal serves all corners of the face, which gives hard edges between faces and
            // is why corners are not shared.
            const GEVector normal = Normal(face);
            for (unsigned long c = 0; c < face.count; ++c) {
                vertices.SetPoint(face.corner[c], vertex + c);
                vertices.SetNormal(normal, vertex + c);
                vertices.SetTextureCoordinate(CellMiddle(solid.mCell), vertex + c);
            }
            // A fan around the face's first corner: a quad gives 0, 1, 2 and 0, 2, 3, keeping the
            // face's winding. Writing the test as t + 2 < count avoids subtracting from an
            // unsigned count.
            for (unsigned long t = 0; t + 2 < face.count; ++t)
                model.GetPolygonList(0)->SetVertexIndices(
                    polygon++, vertex - first, vertex - first + t + 1, vertex - first + t + 2);
            vertex += face.count;
        }
    }
}

void SetMaterial(GEModel& model, const unsigned long index, const char* const name,
                 const unsigned long firstVertex, const unsigned long firstPolygon,
                 const Counts& counts, const std::string& texture)
{
    GEMaterial& material = *model.GetMaterial(index);
    material.mName = name;
    material.mFirstPolygons[0] = firstPolygon;
    material.mPolygonCounts[0] = counts.polygons;
    // Must equal the first vertex given to Fill for this material, because the triangle indices
    // are stored relative to it.
    material.mFirstVertex = firstVertex;
    material.mVertexCount = counts.vertices;
    model.mTextureNames[index] = texture.c_str();
}

// Shorthands for the figures' table.
FigureSolid Box(float ax, float ay, float az, float bx, float by, float bz, long cell)
{
    return {GE3DPoint(ax, ay, az), GE3DPoint(bx, by, bz), false, cell};
}

FigureSolid Roof(float ax, float ay, float az, float bx, float by, float bz, long cell)
{
    return {GE3DPoint(ax, ay, az), GE3DPoint(bx, by, bz), true, cell};
}

constexpr long kPlayer = kFigurePlayerColour;

} // namespace

// Column and row halves add up to the quarter: pixel (5, 2) gives 1 + 0 = 1, and pixel (1, 6)
// gives 0 + 2 = 2.
long FigureQuarter(const unsigned x, const unsigned y)
{
    return (x < kTextureSide / 2 ? 0 : 1) + (y < kTextureSide / 2 ? 0 : 2);
}

// The order is part of the data: DemoFigureGraphic turns a figure's position into its media index,
// and DemoGraphicsRows numbers its rows the same way, so inserting an entry shifts every later
// one. DemoGraphicsRows also cuts the first four characters off each name for the label, so names
// keep the "fig_" prefix.
std::vector<Figure> DemoFigures()
{
    // Colours: skin, cloth and wood, iron and stone, straw and gold, leaves.
    constexpr uint32_t kSkin = 0xE0B090, kBrown = 0x6B4A2B, kIron = 0x58586A, kStone = 0xA89C88,
                       kWood = 0x8A6440, kGold = 0xE8C030, kLeaves = 0x2E7D32, kStraw = 0xD8C070,
                       kRock = 0x77736E, kPale = 0xE8E4DC;
    return {
        // Front is +y: the side a unit faces and strikes from.
        {"fig_citizen",
         {Box(-0.18f, -0.12f, 0.0f, 0.18f, 0.12f, 0.7f, 1),
          Box(-0.25f, -0.15f, 0.7f, 0.25f, 0.15f, 1.25f, kPlayer),
          Box(-0.12f, -0.12f, 1.25f, 0.12f, 0.12f, 1.55f, 0),
          Box(-0.2f, -0.4f, 0.75f, 0.2f, -0.15f, 1.2f, 2)},
         {{"attack", GE3DPoint(0.0f, 0.0f, 1.0f)}},
         {kSkin, kBrown, kStraw}},
        {"fig_soldier",
         {Box(-0.22f, -0.14f, 0.0f, 0.22f, 0.14f, 0.8f, 1),
          Box(-0.32f, -0.2f, 0.8f, 0.32f, 0.2f, 1.45f, kPlayer),
          Box(-0.14f, -0.14f, 1.45f, 0.14f, 0.14f, 1.72f, 0),
          Roof(-0.18f, -0.18f, 1.68f, 0.18f, 0.18f, 1.95f, 2),
          Box(-0.5f, -0.05f, 0.55f, -0.36f, 0.4f, 1.45f, kPlayer),
          Box(0.36f, 0.12f, 0.9f, 0.44f, 0.95f, 0.98f, 2)},
         {{"attack", GE3DPoint(0.0f, 0.5f, 1.2f)},
          {"status bar", GE3DPoint(0.0f, 0.0f, 2.1f)},
          {"weapon_mount", GE3DPoint(0.3f, 0.2f, 1.0f)}},
         {kSkin, kBrown, kIron}},
        {"fig_archer",
         {Box(-0.16f, -0.1f, 0.0f, 0.16f, 0.1f, 0.75f, 1),
          Box(-0.22f, -0.14f, 0.75f, 0.22f, 0.14f, 1.3f, kPlayer),
          Box(-0.11f, -0.11f, 1.3f, 0.11f, 0.11f, 1.52f, 0),
          Roof(-0.14f, -0.14f, 1.48f, 0.14f, 0.14f, 1.7f, kPlayer),
          Box(-0.04f, 0.2f, 0.35f, 0.04f, 0.28f, 1.7f, 2),
          Box(0.05f, -0.28f, 0.9f, 0.2f, -0.14f, 1.5f, 1)},
         {{"attack", GE3DPoint(0.0f, 0.0f, 1.1f)},
          {"weapon_mount_left", GE3DPoint(-0.25f, 0.3f, 1.4f)},
          {"weapon_mount_right", GE3DPoint(0.25f, 0.3f, 1.4f)}},
         {kSkin, kBrown, kWood}},
        {"fig_priest",
         {Roof(-0.35f, -0.35f, 0.0f, 0.35f, 0.35f, 1.5f, kPlayer),
          Box(-0.12f, -0.12f, 1.3f, 0.12f, 0.12f, 1.6f, 0),
          Box(0.4f, 0.1f, 0.0f, 0.46f, 0.16f, 2.0f, 1),
          Box(0.36f, 0.06f, 2.0f, 0.5f, 0.2f, 2.15f, 2)},
         {{"attack", GE3DPoint(0.0f, 0.0f, 1.0f)}},
         {kSkin, kWood, kGold}},
        {"fig_towncentre",
         {Box(-1.5f, -1.5f, 0.0f, 1.5f, 1.5f, 1.8f, 0),
          Box(-0.35f, 1.5f, 0.0f, 0.35f, 1.56f, 0.9f, 1),
          Roof(-1.7f, -1.7f, 1.8f, 1.7f, 1.7f, 3.0f, kPlayer),
          Box(-0.45f, -0.45f, 2.3f, 0.45f, 0.45f, 3.5f, 0),
          Roof(-0.6f, -0.6f, 3.5f, 0.6f, 0.6f, 4.2f, kPlayer)},
         {},
         {kStone, kWood, kIron}},
        {"fig_goldmine",
         {Roof(-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.2f, 0),
          Box(0.15f, 0.55f, 0.0f, 0.6f, 0.95f, 0.35f, 1),
          Box(-0.75f, 0.3f, 0.0f, -0.4f, 0.65f, 0.28f, 1),
          Box(0.5f, -0.7f, 0.0f, 0.8f, -0.4f, 0.22f, 1)},
         {},
         {kRock, kGold, kIron}},
        {"fig_tree",
         {Box(-0.12f, -0.12f, 0.0f, 0.12f, 0.12f, 1.2f, 0),
          Roof(-0.8f, -0.8f, 1.0f, 0.8f, 0.8f, 2.3f, 1),
          Roof(-0.55f, -0.55f, 1.9f, 0.55f, 0.55f, 3.1f, 1)},
         {},
         {kBrown, kLeaves, kLeaves}},
        // The buildings, on their footprints (tiles of one unit, about the middle).
        {"fig_barracks",
         {Box(-1.4f, -1.0f, 0.0f, 1.4f, 1.0f, 1.2f, 1),
          Roof(-1.5f, -1.1f, 1.2f, 1.5f, 1.1f, 2.0f, kPlayer),
          Box(1.2f, 1.0f, 0.0f, 1.28f, 1.08f, 2.8f, 0),
          Box(1.28f, 1.02f, 2.3f, 1.8f, 1.06f, 2.75f, kPlayer)},
         {},
         {kIron, kWood, kStone}},
        {"fig_archeryrange",
         {Box(-1.4f, -1.4f, 0.0f, 1.4f, -1.15f, 1.0f, 0),
          Box(-1.4f, -1.15f, 0.0f, -1.2f, 1.4f, 0.6f, 0),
          Box(1.2f, -1.15f, 0.0f, 1.4f, 1.4f, 0.6f, 0),
          Box(-1.1f, -1.1f, 0.0f, 0.0f, -0.3f, 1.2f, 0),
          Roof(-1.2f, -1.2f, 1.2f, 0.1f, -0.2f, 1.8f, kPlayer),
          Box(0.3f, 0.8f, 0.2f, 0.9f, 0.9f, 0.9f, 1),
          Box(0.5f, 0.9f, 0.4f, 0.7f, 0.95f, 0.7f, kPlayer)},
         {},
         {kWood, kStraw, kIron}},
        {"fig_shrine",
         {Box(-0.9f, -0.9f, 0.0f, 0.9f, 0.9f, 0.3f, 0),
          Box(-0.6f, -0.6f, 0.3f, 0.6f, 0.6f, 1.3f, 1),
          Roof(-0.8f, -0.8f, 1.3f, 0.8f, 0.8f, 2.8f, kPlayer)},
         {},
         {kStone, kPale, kGold}},
        {"fig_university",
         {Box(-1.3f, -1.0f, 0.0f, 1.3f, 1.0f, 1.6f, 0),
          Roof(-1.35f, -1.05f, 1.6f, 1.35f, 1.05f, 2.3f, kPlayer),
          Box(-1.45f, -1.25f, 0.0f, -0.95f, -0.75f, 2.4f, 1),
          Roof(-1.5f, -1.3f, 2.4f, -0.9f, -0.7f, 3.0f, kPlayer),
          Box(0.95f, -1.25f, 0.0f, 1.45f, -0.75f, 2.4f, 1),
          Roof(0.9f, -1.3f, 2.4f, 1.5f, -0.7f, 3.0f, kPlayer)},
         {},
         {kStone, kPale, kWood}},
        {"fig_hospital",
         {Box(-0.9f, -0.9f, 0.0f, 0.9f, 0.9f, 1.3f, 0),
          Roof(-0.95f, -0.95f, 1.3f, 0.95f, 0.95f, 1.7f, 1),
          Box(-0.1f, 0.9f, 0.3f, 0.1f, 0.95f, 1.1f, kPlayer),
          Box(-0.35f, 0.9f, 0.6f, 0.35f, 0.95f, 0.8f, kPlayer)},
         {},
         {kPale, kStone, kWood}},
        {"fig_watchtower",
         {Box(-0.35f, -0.35f, 0.0f, 0.35f, 0.35f, 3.0f, 0),
          Box(-0.5f, -0.5f, 3.0f, 0.5f, 0.5f, 3.3f, 1),
          Roof(-0.55f, -0.55f, 3.3f, 0.55f, 0.55f, 4.2f, kPlayer)},
         {},
         {kWood, kStone, kIron}},
        {"fig_settlement",
         {Box(-0.8f, -0.8f, 0.0f, 0.8f, 0.8f, 1.0f, 0),
          Box(-0.2f, 0.8f, 0.0f, 0.2f, 0.85f, 0.7f, 1),
          Roof(-0.95f, -0.95f, 1.0f, 0.95f, 0.95f, 2.0f, kPlayer)},
         {},
         {kWood, kBrown, kStraw}},
        {"fig_granary",
         {Box(-0.7f, -0.7f, 0.0f, 0.7f, 0.7f, 2.2f, 0),
          Roof(-0.8f, -0.8f, 2.2f, 0.8f, 0.8f, 3.0f, kPlayer)},
         {},
         {kStraw, kWood, kStone}},
    };
}

std::string FigureModel(const Figure& figure)
{
    // Both counts are needed before the model exists, since its constructor takes the totals. The
    // body's counts then serve as the starting offsets of the player's part.
    const Counts body = CountOf(figure.mSolids, false);
    const Counts player = CountOf(figure.mSolids, true);
    // A figure without player-coloured solids, such as the tree, gets one material instead of an
    // empty second one.
    const unsigned long materials = player.polygons > 0 ? 2 : 1;
    GEModel* const model = new GEModel(
        body.polygons + player.polygons, body.vertices + player.vertices, materials,
        static_cast<unsigned long>(figure.mTags.size()), 1, 0, UString(figure.mName), 0, nullptr);
    // Must match the name under which DemoFigureFiles stores the texture.
    const std::string texture = std::string(figure.mName) + ".tga";
    Fill(*model, figure.mSolids, false, 0, 0);
    SetMaterial(*model, 0, "body", 0, 0, body, texture);
    if (materials == 2) {
        Fill(*model, figure.mSolids, true, body.vertices, body.polygons);
        SetMaterial(*model, 1, "player color", body.vertices, body.polygons, player, texture);
    }
    for (unsigned long i = 0; i < figure.mTags.size(); ++i) {
        model->mTagPointNames[i] = figure.mTags[i].mName;
        (*model->mTagPoints[0])[i] = figure.mTags[i].mPosition;
    }
    FSMemoryFile file(1000, true, 1);
    model->Save(file);
    // Gives up the reference held since creation. This comes after Save, when the bytes are
    // already in the memory file.
    model->Dereference();
    // The length is passed explicitly because the data is binary and may contain zero bytes, at
    // which a plain C string would end.
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetDataLength());
}

std::string FigureTexture(const Figure& figure)
{
    // An uncompressed true-colour Targa image, bottom row first.
    std::string bytes(18, '\0');
    // Type 2 is uncompressed true colour. The descriptor in byte 17 stays zero, which puts the
    // origin at the bottom left and so requires the bottom row first.
    bytes[2] = 2;
    bytes[12] = static_cast<char>(kTextureSide);
    bytes[14] = static_cast<char>(kTextureSide);
    bytes[16] = 24;
    // Runs from 7 down to 0; testing before the decrement lets the unsigned counter stop after row
    // 0.
    for (unsigned row = kTextureSide; row-- > 0;)
        for (unsigned x = 0; x < kTextureSide; ++x) {
            const long quarter = FigureQuarter(x, row);
            // The player's quarter is 3, while mColours has only the entries 0 to 2, so it has to
            // be handled before the lookup.
            const uint32_t colour =
                quarter == kFigurePlayerColour ? kWhite : figure.mColours[quarter];
            // Targa stores blue, green, red: 0xE0B090 is written as 90, B0, E0.
            bytes += static_cast<char>(colour & 0xFF);
            bytes += static_cast<char>((colour >> 8) & 0xFF);
            bytes += static_cast<char>((colour >> 16) & 0xFF);
        }
    return bytes;
}

std::vector<std::pair<std::string, std::string>> DemoFigureFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const Figure& figure : DemoFigures()) {
        files.emplace_back(std::string(figure.mName) + ".cem", FigureModel(figure));
        files.emplace_back(std::string(figure.mName) + ".tga", FigureTexture(figure));
    }
    return files;
}

} // namespace VHDemoRoot
