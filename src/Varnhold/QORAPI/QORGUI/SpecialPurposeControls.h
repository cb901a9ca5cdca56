// Four special controls: the column header that shows and switches a multi-column list's sort
// order, a check button drawn from four images that can swap between two control ids, an image
// button whose per-state pictures are components, and a container that pairs splitter bars with
// minimise and maximise check buttons.
#pragma once

#include "BorderComponent.h"
#include "Button.h"
#include "Container.h"
#include "Font.h"
#include "Image.h"
#include "MultiListArea.h"

#include <cstdint>
#include <string>

namespace QORAPI {

class ColHeaderButton : public Button
{
public:
    // A radio button: the headers of one list form a group and the sorting one is checked.
    ColHeaderButton();
    ~ColHeaderButton() override;

    // The owner's click: a second one on the checked header reverses the order; the list sorts
    // by the header's column, then the header becomes the checked radio and fires event 15.
    virtual void Activate();
    void Paint(Graphics& g) override;
    void DrawButtonText(Graphics& g, int x, int y);
    // Where the sort arrow is centred.
    int ArrowX() const;

    SmartPtr<Font> mHeaderFont;
    std::string mHeaderText;
    uint32_t mBackColor = 0xFFFFFF;
    bool mAscending = true;
    SmartPtr<MultiListArea> mSortList;
    int32_t mSortColumn = -1;
};

class ImageCheckButton : public Button
{
public:
    enum ImageKind : int
    {
        kUnchecked = 0,
        kUncheckedOver = 1,
        kChecked = 2,
        kCheckedOver = 3,
    };

    ImageCheckButton(int controlId, int alternateId);
    ~ImageCheckButton() override;

    void Paint(Graphics& g) override;
    void AlternateControlIDs();
    // The image Paint draws now (null: nothing).
    Image* ChooseImage() const;

    SmartPtr<Image> mImages[4];
    int32_t mAlternateId;
};

class BorderImageButton : public ImageButton
{
public:
    BorderImageButton();
    ~BorderImageButton() override;

    void Virtual08() override;
    void Paint(Graphics& g) override;
    // Chosen as an image button chooses its image; null when none is set.
    Component* ChooseComponent() const;

    SmartPtr<Component> mComponents[kImageButtonKinds];
};

class CheckButtonSplitterContainer : public Container
{
public:
    enum SplitState : int32_t
    {
        kMinimised = 0,
        kNormal = 1,
        kMaximised = 2,
    };

    CheckButtonSplitterContainer();
    ~CheckButtonSplitterContainer() override;

    void MouseDown(int x, int y, int button) override;
    void HandleComponentEvent(ComponentEvent* event) override;

    void AddSplitterBars(BorderComponent* bar, BorderComponent* alternateBar);
    void AddMinButtons(ImageCheckButton* button1, ImageCheckButton* button2);
    void AddMaxButtons(ImageCheckButton* button1, ImageCheckButton* button2);
    void ChangeAlternateButtonState();

    BorderComponent* mSplitterBar = nullptr;
    BorderComponent* mAlternateBar = nullptr;
    ImageCheckButton* mMinButton1 = nullptr;
    ImageCheckButton* mMinButton2 = nullptr;
    ImageCheckButton* mMaxButton1 = nullptr;
    ImageCheckButton* mMaxButton2 = nullptr;
    int32_t mSplitState = kNormal;

private:
    void AddCheckButton(ImageCheckButton* button, ImageCheckButton*& slot);
};

} // namespace QORAPI
