#include "VHUIBBackdrop.h"

#include "GETexture.h"
#include "UIManager.h"

namespace {

constexpr long kCivilizationBuilderForm = 7;
constexpr uint64_t kBackdropBackgroundID = 1001;
constexpr const char* kBackdropPicture = "textures\\VHBackground";
constexpr unsigned long kBackdropColumns = 3;
constexpr unsigned long kBackdropRows = 2;

} // namespace

void VHUIBBackdrop::Open()
{
    RelayoutBackground();
    LoadBackground();
}

void VHAddBackdrop(UIManager& manager)
{
    UIForm* const form = manager.GetFormByID(kCivilizationBuilderForm);
    if (form == nullptr)
        return;
    // From the screen's left and top edges to its right and bottom ones.
    UILayoutUtility layout;
    layout.mLeftOffsetType = kUIOffsetFromStart;
    layout.mRightOffsetType = kUIOffsetFromEnd;
    layout.mTopOffsetType = kUIOffsetFromStart;
    layout.mBottomOffsetType = kUIOffsetFromEnd;
    GETextureDescription description;
    description.mBitDepth = gTexturePixelDepth;
    // The background joins the form as it is made; the form owns it from then on.
    new VHUIBBackdrop(kBackdropBackgroundID, UString(kBackdropPicture), description,
                      GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f), layout, form, 0, true,
                      kBackdropColumns, kBackdropRows);
}
