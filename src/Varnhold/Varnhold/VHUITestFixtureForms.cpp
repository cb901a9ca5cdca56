#include "VHGhostUnit.h"
#include "VHUITestFixtureForms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string>

#include "FSPath.h"
#include "GE3DPoint.h"
#include "GEText.h"
#include "GEViewport.h"
#include "GETransformation.h"
#include "GEWindow.h"
#include "PlatInput.h"
#include "PlatTime.h"
#include "PlatWindow.h"
#include "TSReadWriteLock.h"
#include "UIButton.h"
#include "UIEntityGroup.h"
#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UILBString.h"
#include "UISlider.h"
#include "UIEditBox.h"
#include "UIManager.h"
#include "UIRadioButton.h"
#include "UITextLabel.h"
#include "VHAction.h"
#include "VHCameraControl.h"
#include "NESynchronousCommunications.h"
#include "TSCriticalSection.h"
#include "VHMap.h"
#include "VHMouse.h"
#include "VHUIFMainGame.h"
#include "VHPresentationHost.h"
#include "SESoundManager.h"
#include "VHGraphics.h"
#include "VHHeadlessForm.h"
#include "VHLighting.h"
#include "VHROUnits.h"
#include "VHRendererPresentation.h"
#include "VHTestFrameWriter.h"
#include "VHHeadlessScreens.h"
#include "VHUIBSavedGroup.h"
#include "VHUICPortrait.h"
#include "VHUICUnitIconBar.h"
#include "VHUIFError.h"
#include "VHUIManager.h"
#include "VHUITestFixture.h"
#include "VHUnit.h"
#include "VHUnitPicker.h"
#include "VHWorld.h"
#include "VHUserInterface.h"

namespace {

// The camera's zoom in thousandths, and its modes.
constexpr long kZoomThousandths = 1000;
constexpr long kCameraModes = 4;
// Reads of the frame's light before the fixture gives up on one pass.
constexpr int kLightReadAttempts = 8;
// Tries at the form manager's lock in one pass, and the wait between two.
constexpr int kLockAttempts = 50;
constexpr uint32_t kLockRetryMilliseconds = 2;

// The top form of the stack when it has that id, else null.
UIForm* TopFormWithID(unsigned long id)
{
    UIForm* const form = gUIManager != nullptr ? gUIManager->GetTopForm() : nullptr;
    return form != nullptr && static_cast<unsigned long>(form->GetID()) == id ? form : nullptr;
}

// The form manager with the interface tables loaded (the first time), or null without one; the
// caller holds the stack's lock.
VHUIManager* LoadedManager()
{
    VHUIManager* const manager = gUIManager;
    if (manager != nullptr && manager->GetAllForms().empty())
        manager->LoadDatabase(gDataPath, UString(""));
    return manager;
}

// Opens a form of the interface tables on the interface thread.
class OpenFormAction final : public VHAction
{
public:
    explicit OpenFormAction(unsigned long id) : mID(id) {}
    void Virtual4() override
    {
        const VHFormStackHold hold;
        VHUIManager* const manager = LoadedManager();
        if (manager == nullptr)
            return;
        if (UIForm* const form = manager->GetFormByID(static_cast<long>(mID)))
            manager->Push(form);
    }
    void Virtual8() override {}

private:
    unsigned long mID;
};

// Runs a click event of the game's factories by its id on the interface thread, as a control of
// the top form (or of the main game form when no form is on top) would.
class FireEventAction final : public VHAction
{
public:
    explicit FireEventAction(unsigned long id) : mID(id) {}
    void Virtual4() override
    {
        const VHFormStackHold hold;
        VHUIManager* const manager = LoadedManager();
        if (manager == nullptr)
            return;
        UIForm* const form = manager->GetTopForm();
        if (UIEvent* const event = manager->CreateControlEvent(form, mID)) {
            event->ProcessEvent(form, nullptr);
            event->Dereference();
        }
    }
    void Virtual8() override {}

private:
    unsigned long mID;
};

// Types a text into the edit box of a slot of the top form on the interface thread, one
// character (of the interface's multibyte text) at a time as the keyboard's text input gives
// them; nothing when the form is no longer on top.
class TypeAction final : public VHAction
{
public:
    TypeAction(unsigned long form, unsigned long slot, std::string text)
        : mForm(form), mSlot(slot), mText(std::move(text))
    {}
    void Virtual4() override
    {
        const VHFormStackHold hold;
        UIForm* const form = TopFormWithID(mForm);
        UIEditBox* const box =
            form != nullptr ? dynamic_cast<UIEditBox*>(form->GetControl(mSlot)) : nullptr;
        if (box == nullptr)
            return;
        // A character is its lead byte and the continuation bytes after it.
        for (std::size_t at = 0; at < mText.size();) {
            std::size_t end = at + 1;
            while (end < mText.size() && (static_cast<unsigned char>(mText[end]) & 0xC0) == 0x80)
                ++end;
            const std::string character = mText.substr(at, end - at);
            box->UpdateTranslatedKey(character.c_str(), 1);
            at = end;
        }
    }
    void Virtual8() override {}

private:
    unsigned long mForm;
    unsigned long mSlot;
    std::string mText;
};

// Presses a button of the message box on top (controls 1, 2 and 3: OK or Yes, No, Cancel) on the
// interface thread, as the player's click on it does; nothing when the box is no longer on top.
class PressMessageButtonAction final : public VHAction
{
public:
    PressMessageButtonAction(unsigned long form, unsigned long slot) : mForm(form), mSlot(slot) {}
    void Virtual4() override
    {
        const VHFormStackHold hold;
        if (auto* const box = dynamic_cast<VHUIFError*>(TopFormWithID(mForm)))
            box->Press(mSlot - 1);
    }
    void Virtual8() override {}

private:
    unsigned long mForm;
    unsigned long mSlot;
};

// Posts an action to the interface thread; false when there is no interface.
bool Post(VHAction* action)
{
    if (gUserInterface == nullptr) {
        action->Dereference();
        return false;
    }
    gUserInterface->PostAction(action);
    action->Dereference();
    return true;
}

// A control of a form made from the interface tables, read in place. Its click queues its click
// handler on the manager's trigger queue, which the interface thread runs in its next pass.
class ToolkitControl final : public VHUITestControl
{
public:
    ToolkitControl(UIControl& control, unsigned long form, unsigned long slot)
        : mControl(control), mForm(form), mSlot(slot)
    {}
    bool IsShown() const override
    {
        const UIForm* const form = mControl.GetForm();
        const UIEntityGroup* const group =
            form != nullptr ? form->GetEntityGroupById(mControl.GetID()) : nullptr;
        return mControl.GetDisplayMode() == 1 && (group == nullptr || !group->GetDisabled());
    }
    VHUITestControlKind GetKind() const override
    {
        switch (mControl.GetType()) {
        case kUIKindRadioButton: return VHUITestControlKind::kRadioButton;
        case kUIKindCheckBox: return VHUITestControlKind::kCheckBox;
        case kUIKindEditBox: return VHUITestControlKind::kEditBox;
        case kUIKindComboBox: return VHUITestControlKind::kComboBox;
        case kUIKindTextLabel: return VHUITestControlKind::kTextLabel;
        case kUIKindListBox:
            return dynamic_cast<const UILBString*>(&mControl) != nullptr
                       ? VHUITestControlKind::kTextList
                       : VHUITestControlKind::kOther;
        default: return VHUITestControlKind::kOther;
        }
    }
    std::vector<std::string> GetEntries() const override
    {
        std::vector<std::string> entries;
        const UILBString* list = dynamic_cast<const UILBString*>(&mControl);
        if (const UIComboBox* const combo = dynamic_cast<const UIComboBox*>(&mControl))
            list = combo->GetListBox();
        if (list != nullptr)
            for (const UWideString& line : list->GetDataArray())
                entries.emplace_back(line.GetText() != nullptr ? line.GetText() : "");
        return entries;
    }
    long GetSelection() const override
    {
        if (const UIComboBox* const combo = dynamic_cast<const UIComboBox*>(&mControl))
            return static_cast<long>(combo->GetCurrentSelection());
        uint64_t index = 0;
        const auto* const list = dynamic_cast<const UILBString*>(&mControl);
        return list != nullptr && list->GetCurrentSelection(index) == keseOK
                   ? static_cast<long>(index)
                   : -1;
    }
    // The player's choice: the selection and its change event, which the interface thread runs.
    void Select(unsigned long index) override
    {
        if (UIComboBox* const combo = dynamic_cast<UIComboBox*>(&mControl))
            combo->SetCurrentSelection(static_cast<int64_t>(index));
        else if (UILBString* const list = dynamic_cast<UILBString*>(&mControl))
            list->ChangeSelectionIndex(index, true, true);
    }
    bool GetSliderRange(long& value, long& minimum, long& maximum) const override
    {
        const UISlider* const slider = dynamic_cast<const UISlider*>(&mControl);
        if (slider == nullptr)
            return false;
        value = static_cast<long>(slider->GetCurrentValue());
        minimum = static_cast<long>(slider->GetMinimum());
        maximum = static_cast<long>(slider->GetMaximum());
        return true;
    }
    bool GetDropList(DropList& drop) const override
    {
        const UIComboBox* const combo = dynamic_cast<const UIComboBox*>(&mControl);
        if (combo == nullptr)
            return false;
        const GERectangle text = combo->GetTextControl()->GetRectangle();
        const GERectangle button = combo->GetDropButton()->GetRectangle();
        const GERectangle list = combo->GetListBoxRectangle();
        const float box[4] = {text.left, text.top, button.right,
                              std::max(text.bottom, button.bottom)};
        const float shown[4] = {list.left, list.top, list.right, list.bottom};
        for (int i = 0; i < 4; ++i) {
            drop.mBox[i] = static_cast<long>(box[i]);
            drop.mList[i] = static_cast<long>(shown[i]);
        }
        drop.mOpen = combo->GetListBoxOpen();
        drop.mLineHeight = static_cast<long>(combo->GetListBox()->GetLineHeight());
        return true;
    }
    unsigned long GetID() const override { return static_cast<unsigned long>(mControl.GetID()); }
    bool GetBounds(long& left, long& top, long& right, long& bottom) const override
    {
        const GERectangle& rectangle = mControl.GetRectangle();
        left = static_cast<long>(rectangle.left);
        top = static_cast<long>(rectangle.top);
        right = static_cast<long>(rectangle.right);
        bottom = static_cast<long>(rectangle.bottom);
        return true;
    }
    unsigned long GetToolkitKind() const override
    {
        return static_cast<unsigned long>(mControl.GetType());
    }
    bool HasClickTrigger() const override
    {
        return mControl.GetTriggerEvent(kUITriggerClicked) != nullptr || IsMessageButton();
    }
    void FireClick() override
    {
        // A message box's buttons answer through the box, not through click events.
        if (mControl.GetTriggerEvent(kUITriggerClicked) == nullptr && IsMessageButton()) {
            Post(new PressMessageButtonAction(mForm, mSlot));
            return;
        }
        mControl.FireTriggerEvent(kUITriggerClicked);
    }
    void CheckRadio() override
    {
        if (UIRadioButton* const radio = dynamic_cast<UIRadioButton*>(&mControl))
            radio->Check();
    }
    bool ButtonUp() override
    {
        if (UIButton* const button = dynamic_cast<UIButton*>(&mControl)) {
            button->ButtonUp();
            return true;
        }
        if (UILBString* const list = dynamic_cast<UILBString*>(&mControl)) {
            list->ButtonUp();
            return true;
        }
        return false;
    }
    bool Slide(unsigned long value) override
    {
        UISlider* const slider = dynamic_cast<UISlider*>(&mControl);
        if (slider == nullptr || static_cast<int64_t>(value) < slider->GetMinimum() ||
            static_cast<int64_t>(value) > slider->GetMaximum())
            return false;
        slider->SetCurrentRangeValue(static_cast<long>(value));
        slider->ChangeRange(value);
        return true;
    }
    bool IsChecked() const override { return mControl.GetChecked(); }
    void SetChecked(bool checked) override
    {
        if (UICheckBox* const box = dynamic_cast<UICheckBox*>(&mControl))
            box->SetChecked(checked);
    }
    std::string GetText() const override
    {
        if (const auto* const label = dynamic_cast<const UITextLabel*>(&mControl)) {
            const UWideString text = label->GetText();
            return text.GetText() != nullptr ? std::string(text.GetText()) : std::string();
        }
        const UIEditBox* const box = dynamic_cast<const UIEditBox*>(&mControl);
        return box != nullptr ? std::string(box->GetText().GetText()) : std::string();
    }
    bool Type(const std::string& text) override { return Post(new TypeAction(mForm, mSlot, text)); }
    bool GetCaption(std::string& text, long& width, long& room, bool& shown) const override
    {
        const GEText* drawn = nullptr;
        GERectangle box;
        GEText measured;
        if (const auto* const button = dynamic_cast<const UIButton*>(&mControl)) {
            drawn = button->GetText();
            box = button->GetTextRectangle();
        } else if (const auto* const label = dynamic_cast<const UITextLabel*>(&mControl);
                   label != nullptr && !label->GetMultiLine() && label->GetFont() != nullptr) {
            measured.SetFont(label->GetFont());
            measured.mText = label->GetText();
            measured.ComputeTextExtent();
            drawn = &measured;
            box = label->GetTextRectangle();
        }
        if (drawn == nullptr)
            return false;
        text = drawn->mText.GetText() != nullptr ? drawn->mText.GetText() : "";
        width = static_cast<long>(std::ceil(drawn->mExtent.right - drawn->mExtent.left));
        room = static_cast<long>(box.right - box.left);
        shown = mControl.GetDisplayMode() != 0;
        return true;
    }
    bool GetShownUnits(std::vector<unsigned long long>& units) const override
    {
        if (const auto* const bar = dynamic_cast<const VHUICUnitIconBar*>(&mControl)) {
            for (const int64_t id : bar->GetIconUnitIDs())
                units.push_back(static_cast<unsigned long long>(id));
            return true;
        }
        if (const auto* const portrait = dynamic_cast<const VHUICPortrait*>(&mControl)) {
            // The portrait holds a reference on its unit, whose id never changes.
            if (const VHUnit* const unit = portrait->GetUnit();
                unit != nullptr && mControl.GetDisplayMode() != 0)
                units.push_back(static_cast<unsigned long long>(unit->mUnitID));
            return true;
        }
        if (const auto* const group = dynamic_cast<const VHUIBSavedGroup*>(&mControl)) {
            // The unit whose picture the button shows.
            if (group->GetShownUnitID() >= 0)
                units.push_back(static_cast<unsigned long long>(group->GetShownUnitID()));
            return true;
        }
        return false;
    }

private:
    bool IsMessageButton() const
    {
        return mSlot >= 1 && mSlot <= 3 &&
               dynamic_cast<const VHUIFError*>(mControl.GetForm()) != nullptr &&
               mControl.GetType() == kUIKindButton;
    }

    UIControl& mControl;
    unsigned long mForm;
    unsigned long mSlot;
};

// The form manager's stack as the screens keep it, under the stack's lock: the ids of its forms
// and the numbered buttons of a headless top form, or the controls of a form of the tables.
// The game window and its point for the game view's point x, y (null when there is no window or
// the point lies outside the game view).
PlatWindow* WindowPoint(long x, long y, int32_t& windowX, int32_t& windowY)
{
    const GEWindow* const game = gGameWindow;
    PlatWindow* const window = game != nullptr ? game->GetNativeHandle() : nullptr;
    if (window == nullptr || x < 0 || y < 0 || x >= static_cast<long>(game->GetWidth()) ||
        y >= static_cast<long>(game->GetHeight()))
        return nullptr;
    VHGameViewToWindow(window, game->GetWidth(), game->GetHeight(), x, y, windowX, windowY);
    return window;
}

class FormManagerView final : public VHUITestForms
{
public:
    bool Exists() const override { return gUIManager != nullptr; }
    // The stack's lock, then the form manager's own: the interface thread changes the forms'
    // controls (a combo box refilled as its form opens) under the manager's lock alone. That
    // thread also waits on the stack's lock while it holds the manager's (an action that opens
    // a form), so the manager's is only tried: when it is busy both are let go, which lets the
    // interface thread finish, and tried again a little later.
    bool Lock() override
    {
        for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
            if (attempt > 0)
                PlatSleep(kLockRetryMilliseconds);
            VHFormStackLock().lock();
            mManagerLock = gUIManager != nullptr ? &gUIManager->GetLock() : nullptr;
            if (mManagerLock == nullptr || mManagerLock->TryEnter())
                return true;
            mManagerLock = nullptr;
            VHFormStackLock().unlock();
        }
        return false;
    }
    void Unlock() override
    {
        if (mManagerLock != nullptr)
            mManagerLock->Leave();
        mManagerLock = nullptr;
        VHFormStackLock().unlock();
    }
    std::vector<unsigned long> GetStack() const override
    {
        std::vector<unsigned long> stack;
        if (gUIManager == nullptr)
            return stack;
        for (const UIForm* const form : gUIManager->GetForms())
            stack.push_back(static_cast<unsigned long>(form->GetID()));
        return stack;
    }
    unsigned long GetControlCount() const override
    {
        const UIForm* const top = gUIManager != nullptr ? gUIManager->GetTopForm() : nullptr;
        return top != nullptr ? top->GetControlCount() : 0;
    }
    VHUITestControl* GetControl(unsigned long index) override
    {
        UIForm* const top = gUIManager != nullptr ? gUIManager->GetTopForm() : nullptr;
        if (top == nullptr)
            return nullptr;
        UIControl* const control = top->GetControl(index);
        if (control == nullptr)
            return nullptr;
        mControls.clear();
        mControls.emplace_back(*control, static_cast<unsigned long>(top->GetID()), index);
        return &mControls.back();
    }
    bool OpenForm(unsigned long id) override { return Post(new OpenFormAction(id)); }
    bool PushButton(bool right, bool down, long x, long y) override
    {
        int32_t windowX = 0;
        int32_t windowY = 0;
        PlatWindow* const window = WindowPoint(x, y, windowX, windowY);
        if (window == nullptr)
            return false;
        PlatWindowPushMouseButton(window, right ? 3 : 1, down ? 1 : 0, windowX, windowY);
        return true;
    }
    bool MovePointer(long x, long y) override
    {
        int32_t windowX = 0;
        int32_t windowY = 0;
        PlatWindow* const window = WindowPoint(x, y, windowX, windowY);
        if (window == nullptr)
            return false;
        PlatWindowPushMouseMotion(window, windowX, windowY);
        return true;
    }
    bool PushKey(unsigned long code, bool down, unsigned long modifiers) override
    {
        const GEWindow* const game = gGameWindow;
        PlatWindow* const window = game != nullptr ? game->GetNativeHandle() : nullptr;
        return window != nullptr &&
               PlatWindowPushKey(window, static_cast<uint32_t>(code), down ? 1 : 0,
                                 static_cast<uint32_t>(modifiers)) != 0;
    }
    bool Camera(const std::string& verb, long a, long b) override
    {
        VHCameraControl& camera = VHCamera();
        if (verb == "zoom") {
            if (a < 0 || a > kZoomThousandths)
                return false;
            VHPresentation().SetCameraZoom(static_cast<float>(a) / kZoomThousandths);
            return true;
        }
        if (verb == "mode") {
            if (a < 0 || a >= kCameraModes)
                return false;
            camera.SetMode(a);
            return true;
        }
        if (verb == "look") {
            VHPresentation().MoveCamera(
                GE3DPoint(static_cast<float>(a) + 0.5f, static_cast<float>(b) + 0.5f, 0.0f));
            return true;
        }
        if (verb == "scroll") {
            camera.Scroll(static_cast<float>(a), static_cast<float>(b));
            return true;
        }
        if (verb == "follow") {
            // The unit is looked up and handed to the camera under the world's read lock.
            VHWorld* const world = gWorld;
            if (world == nullptr || world->mLock == nullptr)
                return false;
            world->mLock->ReadLock();
            VHUnit* found = nullptr;
            for (RTSUnit* unit = world->GetFirstSortedUnit(); unit != nullptr && found == nullptr;
                 unit = unit->mSortLink != nullptr ? unit->mSortLink->next : nullptr) {
                if (unit->mUnitID == static_cast<uint64_t>(a))
                    found = dynamic_cast<VHUnit*>(unit);
            }
            if (found != nullptr)
                camera.Follow(found, false, 1.0f, 0.0f, 0.0f);
            world->mLock->ReadUnlock();
            return found != nullptr;
        }
        return false;
    }
    void ReadPresentation(VHUITestGameState& state) override
    {
        if (const VHGraphics* const graphics = gGraphics)
            state.mFramesDrawn = static_cast<long>(graphics->GetFramesDrawn());
        if (const SESoundManager* const sound = gSoundManager) {
            state.mSoundsStarted = static_cast<long long>(sound->GetStartedCount());
            for (const auto& [name, count] : sound->GetStartedSounds())
                state.mSoundStarts.emplace_back(name.GetText(), count);
        }
        state.mOrderMarkers = VHRendererPresentation::GetOrderMarkersMade();
        ReadLight(state);
        ReadPauseAndPointer(state);
        // Without a map the camera has neither a place nor a view.
        VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
        if (map == nullptr)
            return;
        VHCameraControl& camera = VHCamera();
        const GE3DPoint focus = VHPresentation().GetCameraLocation();
        const GETransformation view = camera.GetView();
        const GE3DPoint eye = view.GetPosition();
        state.mHasCamera = true;
        state.mFocus[0] = focus.x;
        state.mFocus[1] = focus.y;
        state.mFocus[2] = focus.z;
        state.mEye[0] = eye.x;
        state.mEye[1] = eye.y;
        state.mEye[2] = eye.z;
        state.mZoom = camera.GetZoom();
        state.mMode = camera.GetMode();
        state.mPitch = static_cast<float>(view.GetPitch());
        const auto onMap = [map](float x, float y) {
            return map->GetTile(static_cast<long>(std::floor(x)),
                                static_cast<long>(std::floor(y))) != nullptr;
        };
        state.mFocusInside = VHCameraControl::IsInsideMap(focus) ? 1 : 0;
        state.mGround = onMap(eye.x, eye.y) ? map->mTerrainMesh.GetMeshZ(eye.x, eye.y) : 0.0f;
    }
    // The host's pause and the player's, and the main game form's pointer mode with its ghosts.
    static void ReadPauseAndPointer(VHUITestGameState& state)
    {
        if (const NESynchronousCommunications* const communications = gCommunications)
            state.mPaused = communications->mPaused != 0 ? 1 : 0;
        VHWorld* const world = gWorld;
        state.mUserPaused = world != nullptr && world->mUserPaused ? 1 : 0;
        // The ghosts of every form (the editor's pages make them too).
        if (world != nullptr && world->mGhostLock != nullptr) {
            world->mGhostLock->Enter();
            state.mGhosts = static_cast<unsigned long>(world->mGhostUnits.size());
            state.mWorldGhosts = static_cast<long>(state.mGhosts);
            for (const VHGhostUnit* const ghost : world->mGhostUnits) {
                if (ghost != nullptr && ghost->mCanPlace)
                    ++state.mLegalGhosts;
            }
            if (!world->mGhostUnits.empty() && world->mGhostUnits.front() != nullptr) {
                state.mGhostTileX = static_cast<long>(world->mGhostUnits.front()->mTileX);
                state.mGhostTileY = static_cast<long>(world->mGhostUnits.front()->mTileY);
            }
            world->mGhostLock->Leave();
        }
        const auto* const game = gUIManager != nullptr
                                     ? dynamic_cast<VHUIFMainGame*>(gUIManager->GetMainGameForm())
                                     : nullptr;
        if (game == nullptr)
            return;
        state.mPointerState = game->GetUIState();
        state.mPanelGroup = game->GetCurrentPanelGroup();
        if (const VHMouse* const mouse = gMouse)
            state.mPointerKind = static_cast<unsigned long>(mouse->mKind);
    }
    // The render environment's light of the last frame. The graphics thread recomputes it when
    // the time of day changes; the fixture takes it only when two reads in a row agree, so that
    // the time and the colours are those of one frame.
    static void ReadLight(VHUITestGameState& state)
    {
        const auto read = [] {
            const VHRenderEnvironment& e = gRenderEnvironment;
            return std::array<float, 9>{e.mLitTimeOfDay,
                                        e.mSunColor.red,
                                        e.mSunColor.green,
                                        e.mSunColor.blue,
                                        e.mLightIntensity * sLightFade,
                                        e.mAmbientColor.red,
                                        e.mAmbientColor.green,
                                        e.mAmbientColor.blue,
                                        e.mAmbientIntensity * sLightFade};
        };
        for (int attempt = 0; attempt < kLightReadAttempts; ++attempt) {
            const std::array<float, 9> light = read();
            if (light != read())
                continue;
            // Before the first frame after a scene set-up nothing was lit.
            if (light[0] < 0.0f)
                return;
            state.mHasLight = true;
            state.mLitTimeOfDay = light[0];
            std::copy(light.begin() + 1, light.begin() + 4, state.mSun);
            state.mSunIntensity = light[4];
            std::copy(light.begin() + 5, light.begin() + 8, state.mAmbient);
            state.mAmbientIntensity = light[8];
            return;
        }
    }
    bool GetUnitViewPoint(const VHUnit& unit, long& x, long& y) override
    {
        const VHUnitPicker* const picker = gUnitPicker;
        const GEWindow* const game = gGameWindow;
        GE3DPoint middle;
        if (picker == nullptr || game == nullptr || !VHUnitModelMiddle(unit, middle))
            return false;
        const GEViewport view = const_cast<VHUnitPicker*>(picker)->GetViewport();
        const auto& m = view.mWorldToCamera.m;
        const float forward =
            m[1][0] * middle.x + m[1][1] * middle.y + m[1][2] * middle.z + m[1][3];
        GE2DPoint screen;
        GetScreenPoint(view, gOrthographicView, middle, screen);
        const long pointX = std::lround(screen.x);
        const long pointY = std::lround(screen.y);
        if ((!gOrthographicView && !(forward > 0.0f)) || pointX < 0 || pointY < 0 ||
            pointX >= static_cast<long>(game->GetWidth()) ||
            pointY >= static_cast<long>(game->GetHeight()))
            return false;
        x = pointX;
        y = pointY;
        return true;
    }
    bool FireEvent(unsigned long id) override { return Post(new FireEventAction(id)); }
    bool WriteFrame(const std::string& path, unsigned long& width, unsigned long& height) override
    {
        // A frame takes at most this long to come (else the graphics thread is paused or ended).
        constexpr unsigned long kFrameWaitMilliseconds = 20000;
        VHGraphics* const graphics = gGraphics;
        VHFrameCapture frame;
        if (graphics == nullptr || !graphics->CaptureFrame(frame, kFrameWaitMilliseconds) ||
            !VHWriteFramePNG(frame, path))
            return false;
        width = frame.mWidth;
        height = frame.mHeight;
        return true;
    }

private:
    std::vector<ToolkitControl> mControls;
    // The form manager's lock while a pass holds it.
    TSCriticalSection* mManagerLock = nullptr;
};

FormManagerView sView;

} // namespace

void VHGameViewToPicture(long areaWidth, long areaHeight, unsigned long viewWidth,
                         unsigned long viewHeight, long x, long y, long& pictureX, long& pictureY)
{
    // The mouse maps the picture's pixel p to p / (side - 1) of the view's side, cut to a whole
    // pixel: the least p that reaches the view point is taken.
    const auto side = [](long point, long area, unsigned long view) {
        if (area < 2 || view == 0)
            return 0L;
        const long long span = static_cast<long long>(area - 1) * point;
        const long long whole = static_cast<long long>(view);
        return static_cast<long>((span + whole - 1) / whole);
    };
    pictureX = side(x, areaWidth, viewWidth);
    pictureY = side(y, areaHeight, viewHeight);
}

void VHGameViewToWindow(PlatWindow* window, unsigned long viewWidth, unsigned long viewHeight,
                        long x, long y, int32_t& windowX, int32_t& windowY)
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    PlatWindowGetPictureArea(window, &left, &top, &width, &height);
    long pictureX = 0;
    long pictureY = 0;
    VHGameViewToPicture(width, height, viewWidth, viewHeight, x, y, pictureX, pictureY);
    windowX = left + static_cast<int32_t>(pictureX);
    windowY = top + static_cast<int32_t>(pictureY);
}

void VHInstallUITestForms()
{
    gVHUITestForms = &sView;
}
