/*
 * Owns the one-vertex array that represents a point, created by both constructors and deleted by
 * the destructor, while textures are kept per screen in a separate slot container.
 */
#include "GEPoint.h"

#include "GEDrawRequestVertices.h"
#include "GEVertexArray.h"

GEPoint::GEPoint() : mVertices(GEMakeRequestVertices(1))
{
    mVertices->SetOpacity(1.0f, 0);
    mVertices->SetTextureCoordinate(GETextureCoordinate(0.0f, 0.0f), 0);
}

GEPoint::GEPoint(const GE2DPoint& p, const GEColor& colour, const float opacity)
    : mVertices(GEMakeRequestVertices(1))
{
    mVertices->SetPoint(GE3DPoint(p.x, p.y, 0.0f), 0);
    mVertices->SetColor(colour, 0);
    mVertices->SetOpacity(opacity, 0);
    mVertices->SetTextureCoordinate(GETextureCoordinate(0.0f, 0.0f), 0);
}

GEPoint::~GEPoint()
{
    // Pointers obtained from GetVertices are invalid after this.
    delete mVertices;
}

void GEPoint::SetTexture(GETexture* const texture, const unsigned long screen)
{
    mTextures.Set(texture, screen);
}
