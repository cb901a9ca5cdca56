#include "VHUIBWholePicture.h"

#include "GETexture.h"
#include "GETextureManager.h"
#include "UIBFull.h"
#include "UIManager.h"

namespace {

constexpr long kMainScreenForm = 12;
constexpr uint64_t kTitleBackgroundID = 1000;
constexpr const char* kTitlePicture = "textures\\mainmenu_logo";
constexpr uint64_t kTitleDrawPriority = 2;

} // namespace

void VHUIBWholePicture::LoadBackground()
{
    UIBitmapBackground::LoadBackground();
    if (const GETexture* const texture = GetTexture())
        mTextureRectangle =
            GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(texture->GetWidth()),
                                   static_cast<float>(texture->GetHeight()));
}

void VHAddMainMenuTitle(UIManager& manager)
{
    UIForm* const form = manager.GetFormByID(kMainScreenForm);
    if (form == nullptr || !UIBFull::HasSinglePicture(&manager, UString(kTitlePicture)))
        return;
    // Across the middle of the screen's widest 4:3 area, near its top (fractions of that area's
    // width and of the screen's height).
    UILayoutUtility layout;
    layout.mLeftOffset = 0.2863099f;
    layout.mRightOffset = 0.7129951f;
    layout.mTopOffset = 0.0463392f;
    layout.mBottomOffset = 0.2354032f;
    layout.mLeftOffsetType = kUIOffsetCentredArea;
    layout.mRightOffsetType = kUIOffsetCentredArea;
    layout.mTopOffsetType = kUIOffsetFraction;
    layout.mBottomOffsetType = kUIOffsetFraction;
    GETextureDescription description;
    description.mBitDepth = gTexturePixelDepth;
    // The background joins the form as it is made; the form owns it from then on.
    new VHUIBWholePicture(kTitleBackgroundID, UString(kTitlePicture), description,
                          GERectangle::FromEdges(0.0f, 0.0f, 1.0f, 1.0f), layout, form,
                          kTitleDrawPriority, true);
}
