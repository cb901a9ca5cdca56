#include "VHSEPanelBackground.h"

#include <algorithm>

#include "GEColor.h"
#include "GERasterizer.h"
#include "GERhombus.h"
#include "GEVertexArray.h"
#include "UIAnchor.h"
#include "UIForm.h"
#include "UILayoutUtility.h"
#include "UIManager.h"

VHSEPanelBackground::VHSEPanelBackground(UIForm* form, const float top, const float width,
                                         const float height)
    : UIBackground(0, UILayoutUtility(), form, 0, true),
      mBand(GERectangle::FromEdges(0.0f, top, width - 1.0f, height - 1.0f))
{
    SetRectangle(mBand);
}

void VHSEPanelBackground::DrawBackground(const GERectangle& clip)
{
    UIForm* const form = GetForm();
    UIManager* const manager = form != nullptr ? form->GetManager() : nullptr;
    GERasterizer* const rasterizer = manager != nullptr ? manager->GetRasterizer() : nullptr;
    const GERectangle& band = mBand;
    const GERectangle part = GERectangle::FromEdges(
        std::max(clip.left, band.left), std::max(clip.top, band.top),
        std::min(clip.right, band.right), std::min(clip.bottom, band.bottom));
    if (rasterizer == nullptr || part.right < part.left || part.bottom < part.top)
        return;
    GERhombus fill;
    fill.mBounds = GERectangle::FromEdges(part.left - 0.5f, part.top - 0.5f, part.right + 0.5f,
                                          part.bottom + 0.5f);
    fill.ComputeRotation();
    GEVertexArray* const vertices = fill.GetVertices();
    for (unsigned long corner = 0; corner < 4; ++corner) {
        vertices->SetColor(GEColor{0.0f, 0.0f, 0.0f}, corner);
        vertices->SetOpacity(1.0f, corner);
    }
    UIAnchor::BeginMapping(form, 1);
    rasterizer->Draw(&fill, manager->GetScreen());
    UIAnchor::EndMapping();
}
