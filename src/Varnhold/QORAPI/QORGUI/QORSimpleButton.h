// The image-only skinned button: four images (normal, pressed, disabled, over) chosen by state,
// optionally stretched over the button. Arrows, scroll thumbs and tracks, close and drop-down
// buttons of the skinned look are simple buttons.
#pragma once

#include "Button.h"
#include "Image.h"

namespace QORAPI {

class QORSimpleButton : public Button
{
public:
    enum ImageIndex : int
    {
        kNormal = 0,
        kPressed = 1,
        kDisabled = 2,
        kOver = 3,
        kImages = 4,
    };

    QORSimpleButton();
    ~QORSimpleButton() override;

    void GetDesiredSize(int& w, int& h) override;
    void Paint(Graphics& g) override;

    // The layout keys "BUTTONSTATE" and "BUTTONSTATES"; an index out of range is ignored.
    void SetImage(int index, Image* image);
    Image* GetImage(int index) const;
    // The layout keys "SCALEIMAGE" and "CHECKMOUSEBUTTONDOWN".
    void SetScaleImage(const bool scale) { mScaleImage = scale; }
    void SetCheckMouseButtonDown(const bool check) { mCheckMouseButtonDown = check; }
    bool GetScaleImage() const { return mScaleImage; }
    bool GetCheckMouseButtonDown() const { return mCheckMouseButtonDown; }
    // The image Paint draws now (null: nothing).
    Image* ChooseImage() const;
    // A new simple button (also for a scroll thumb) sharing the images, with the same settings,
    // button attributes and size.
    QORSimpleButton* Duplicate();

protected:
    SmartPtr<Image> mImages[kImages];
    bool mScaleImage = false;
    bool mCheckMouseButtonDown = false;
};

// A simple button that stretches its images and shows the pressed image while the mouse holds it,
// also when dragged outside.
class QORScrollThumb : public QORSimpleButton
{
public:
    QORScrollThumb();
    ~QORScrollThumb() override;
};

} // namespace QORAPI
