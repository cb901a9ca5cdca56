/*
 * Gives a line its two-vertex array and fills in the end values. The line owns the array from
 * construction to destruction, while textures are left to the slot object.
 */
#include "GELine.h"

#include "GEDrawRequestVertices.h"
#include "GEVertexArray.h"

GELine::GELine() : mVertices(GEMakeRequestVertices(2))
{
    // The reset comes first, so the texture coordinates set below are the last values written.
    GEResetRequestVertices(*mVertices);
    mVertices->SetTextureCoordinate(GETextureCoordinate(0.0f, 0.0f), 0);
    mVertices->SetTextureCoordinate(GETextureCoordinate(1.0f, 1.0f), 1);
}

GELine::GELine(const GE2DPoint& p1, const GE2DPoint& p2, const GEColor& c1, const GEColor& c2,
               const float opacity)
    : mVertices(GEMakeRequestVertices(2))
{
    mVertices->SetPoint(GE3DPoint(p1.x, p1.y, 0.0f), 0);
    mVertices->SetPoint(GE3DPoint(p2.x, p2.y, 0.0f), 1);
    mVertices->SetColor(c1, 0);
    mVertices->SetColor(c2, 1);
    mVertices->SetOpacity(opacity, 0);
    mVertices->SetOpacity(opacity, 1);
    mVertices->SetTextureCoordinate(GETextureCoordinate(0.0f, 0.0f), 0);
    mVertices->SetTextureCoordinate(GETextureCoordinate(1.0f, 1.0f), 1);
}

GELine::~GELine()
{
    // Lines can't be copied, so no second line deletes this array.
    delete mVertices;
}

void GELine::SetTexture(GETexture* const texture, const unsigned long screen)
{
    mTextures.Set(texture, screen);
}
