// The skinned look's source: one configured prototype of each skinned control, handed out as
// independent copies that share the prototypes' images, and catalogues of named button types.
// QORMSSkin is the built-in skin that draws the plain look with program images at any size; the
// skin in force is made as one on first use, so skinned controls work before (or without) a
// layout's skin block.
#pragma once

#include "GUIString.h"
#include "Image.h"
#include "MSGraphicsUtil.h"
#include "QORButton.h"
#include "QORComboBox.h"
#include "QORFrame.h"
#include "QORInputBox.h"
#include "QORListCtrl.h"
#include "QORScrollContainer.h"
#include "QORSimpleButton.h"
#include "QORTabCtrl.h"
#include "RefCount.h"

#include <cstdint>
#include <map>

namespace QORAPI {

// Orders names without regard to letter case.
struct GUIStringLessNoCase
{
    bool operator()(const GUIString& a, const GUIString& b) const { return a.CompareNoCase(b) < 0; }
};

class QORSkin : public RefCount
{
public:
    QORSkin();
    ~QORSkin() override;

    // Getters: each returns a new control that nobody holds yet; the prototype must be set.
    QORButton* GetPushButton();
    QORButton* GetCheckbox();
    QORButton* GetRadioButton();
    QORHeaderButton* GetHeaderButton();
    QORButton* GetTabButton();
    QORSimpleButton* GetCloseButton();
    // Its desired size is 0 x 0, so a layout does not size it from its images.
    QORSimpleButton* GetArrowButton(Direction d);
    QORSimpleButton* GetScrollThumb(bool vertical);
    QORSimpleButton* GetScrollGutter(bool vertical);
    QORSimpleButton* GetComboButton();
    // A bar with the prototype's attributes, skinned thumb, track and arrows, as thick as its
    // first arrow.
    QORScrollbar* GetScrollbar(bool vertical);
    QORScrollContainer* GetScrollContainer();
    QORInputBox* GetInputBox();
    // A drop button and a drop-down container with a dark outline, no horizontal bar and a
    // vertical bar only when the list is longer than the container.
    QORComboBox* GetComboBox();
    // The scroll container's frame and corner, a header of this skin's buttons over a new
    // multi-column list and skinned bars.
    QORListCtrl* GetListCtrl();
    QORTabCtrl* GetTabCtrl();
    QORFrameComponent* GetPopupBack();
    QORFrameComponent* GetDialogBack();

    // Prototype setters for the skin block's keys.
    void SetPushButton(QORButton* b) { mPushButton = b; }
    void SetCheckbox(QORButton* b) { mCheckbox = b; }
    // Also makes the prototype a radio button.
    void SetRadioButton(QORButton* b);
    void SetHeaderButton(QORHeaderButton* b) { mHeaderButton = b; }
    void SetTabButton(QORButton* b) { mTabButton = b; }
    void SetCloseButton(QORSimpleButton* b) { mCloseButton = b; }
    void SetComboButton(QORSimpleButton* b) { mComboButton = b; }
    void SetScrollThumb(bool vertical, QORSimpleButton* b) { mScrollThumb[vertical ? 1 : 0] = b; }
    void SetScrollGutter(bool vertical, QORSimpleButton* b) { mScrollGutter[vertical ? 1 : 0] = b; }
    // Out-of-range directions are ignored.
    void SetArrowButton(Direction d, QORSimpleButton* b);
    void SetScrollbar(bool vertical, QORScrollbar* bar) { mScrollbar[vertical ? 1 : 0] = bar; }
    void SetScrollContainer(QORScrollContainer* c) { mScrollContainer = c; }
    void SetInputBox(QORInputBox* b) { mInputBox = b; }
    void SetComboBox(QORComboBox* c) { mComboBox = c; }
    void SetListCtrl(QORListCtrl* l) { mListCtrl = l; }
    // Clears the new prototype's skin reference.
    void SetTabCtrl(QORTabCtrl* t);
    void SetPopupBack(QORFrameComponent* c) { mPopupBack = c; }
    void SetDialogBack(QORFrameComponent* c) { mDialogBack = c; }
    // "BUTTONCLICKSOUND": the push, check-box, radio, header, tab, close and drop-down button
    // prototypes and every named button type take the sound (simple-button types, arrows, thumbs
    // and tracks keep theirs).
    void SetButtonClickSound(Sound* sound);
    // "ADDBUTTONTYPE"; a name added again replaces the type.
    void AddButtonType(const GUIString& name, QORButton* b);
    // Gives b the type's look (QORButton::CopyAttributes); false and b unchanged when no type has
    // the name (letter case does not matter).
    bool CopyButtonType(const GUIString& name, QORButton* b) const;
    // "ADDSIMPLEBUTTONTYPE"; a name added again replaces the type.
    void AddSimpleButtonType(const GUIString& name, QORSimpleButton* b);
    // Copies the type's button attributes (flags and click sound) onto b, not its images; false
    // and b unchanged when no type has the name (letter case does not matter).
    bool CopySimpleButtonType(const GUIString& name, QORSimpleButton* b) const;

    QORSimpleButton* GetArrowPrototype(Direction d) const;
    QORScrollContainer* GetScrollContainerPrototype() const { return mScrollContainer.get(); }
    QORTabCtrl* GetTabCtrlPrototype() const { return mTabCtrl.get(); }

    QORButton* GetPushButtonPrototype() const { return mPushButton.get(); }
    QORButton* GetTabButtonPrototype() const { return mTabButton.get(); }

protected:
    SmartPtr<QORButton> mPushButton;
    SmartPtr<QORButton> mCheckbox;
    SmartPtr<QORButton> mRadioButton;
    SmartPtr<QORHeaderButton> mHeaderButton;
    SmartPtr<QORButton> mTabButton;
    SmartPtr<QORSimpleButton> mCloseButton;
    SmartPtr<QORSimpleButton> mComboButton;
    SmartPtr<QORSimpleButton> mScrollThumb[2];
    SmartPtr<QORSimpleButton> mScrollGutter[2];
    SmartPtr<QORSimpleButton> mArrowButton[4];
    SmartPtr<QORScrollbar> mScrollbar[2];
    SmartPtr<QORInputBox> mInputBox;
    SmartPtr<QORComboBox> mComboBox;
    SmartPtr<QORScrollContainer> mScrollContainer;
    SmartPtr<QORListCtrl> mListCtrl;
    SmartPtr<QORTabCtrl> mTabCtrl;
    SmartPtr<QORFrameComponent> mPopupBack;
    SmartPtr<QORFrameComponent> mDialogBack;
    std::map<GUIString, SmartPtr<QORButton>, GUIStringLessNoCase> mButtonTypes;
    std::map<GUIString, SmartPtr<QORSimpleButton>, GUIStringLessNoCase> mSimpleButtonTypes;
};

class QORMSSkin : public QORSkin
{
public:
    // A program image that paints one part of the plain look at whatever size it has.
    class MSImage : public ProgramImage
    {
    public:
        enum Flag : uint8_t
        {
            kPressed = 0x1,
            kDefault = 0x2,
            kDisabled = 0x4,
            kChecked = 0x8,
        };

        // value: the type in the low byte, the flags in the high byte.
        MSImage(int width, int height, uint16_t value);

        SmartPtr<Image> Duplicate() override;
        void Paint(Graphics& g) override;

        uint8_t GetType() const { return mType; }
        uint8_t GetFlags() const { return mFlags; }

    protected:
        uint8_t mType;
        uint8_t mFlags;
    };

    QORMSSkin();
};

// The error text a layout reader prefixes to a "TYPE" no catalogue of the skin holds.
extern const char* const kButtonTypeNotFoundText;

// The skin in force: a QORMSSkin made on first use until SetSkin replaces it.
QORSkin* GetSkin();
// The layout language's skin block; null goes back to a new built-in skin on the next GetSkin.
void SetSkin(QORSkin* skin);

} // namespace QORAPI
