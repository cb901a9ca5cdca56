// A button of the unit panel's command and production grid. A command button carries out its
// command at once (stop, patrol, lock, self destruct and the like) or puts the main game form into
// a pointer mode; a production button trains, builds, researches or casts the tech-tree node it
// stands for, or refuses with the refusal sound and, at most once per refusal interval, a chat line
// with the reason.
#pragma once

#include <cstdint>

#include "UIButton.h"
#include "UWideString.h"

class GEText;
class GETexture;
class GETextureManager;
class VHButtonObject;
class VHUIFMainGame;

// The commands of the command buttons.
constexpr long kVHCommandCount = 36;
// The help text of command c is text kVHCommandTextBase + c.
constexpr long kVHCommandTextBase = 6001;
constexpr long kVHTextInsufficientPower = 10062;

class VHUIFMGStatusButton : public UIButton
{
public:
    // The faces are the row's normal and pressed bitmaps (either may be null); the button holds
    // its own references. The count is written in the row's font; the dither texture comes from
    // the form manager's texture manager (none without one).
    VHUIFMGStatusButton(unsigned long id, const GERectangle& rectangle, UIForm* form,
                        unsigned long formIndex, GEBitmap* normal = nullptr,
                        GEBitmap* pressed = nullptr, GEFont* font = nullptr,
                        GETextureManager* textures = nullptr);
    ~VHUIFMGStatusButton() override;
    VHUIFMGStatusButton(const VHUIFMGStatusButton&) = delete;
    VHUIFMGStatusButton& operator=(const VHUIFMGStatusButton&) = delete;

    void SetCommandButton(long command);
    void SetTechButton(long node, long producerType, long producerID);
    // A hidden button holds nothing: no command, no node, no count.
    void ReleaseButton();
    // The number of orders of this button's node queued at the producer; 0 shows none.
    void SetQueuedCount(long count) { mQueued = count; }
    long GetQueuedCount() const { return mQueued; }

    void ButtonUp() override;
    // A right click on a command button acts as a click.
    void MouseRButtonUp() override;
    // The command of a command button.
    virtual void Command();
    // The help text: a command's name; a production node's name and cost.
    bool GetHelpString(UWideString& text) const override;

    // The copy pass: the queued count's text, whether the node can be produced now (a command
    // always can), and the face from the button record: its pressed art while the button is held
    // down, else its face art, fitted to the button.
    void CopyData() override;
    // The face in white with the dither over it when the node cannot be produced, then the
    // toolkit's drawing.
    void DrawPolygons() override;
    // The queued count clipped to the button, then the toolkit's text.
    ESResult DrawTextA() override;
    void ChangeFont(GEFont* font) override;
    // The face moves to the point and the count to 3 right and 1 down from it.
    void SetLocation(const GE2DPoint& point) override;
    void SetRectangle(const GERectangle& rectangle) override;
    // The dither picture stretched over the button from its texture's full extent.
    void StretchDither();

    const VHButtonObject* GetButtonRecord() const { return mButton; }
    bool GetFaceShown() const { return mFaceShown; }
    bool GetAvailable() const { return mAvailable; }
    bool GetCountShown() const { return mCountShown; }
    GEBitmap* GetFace() const { return mFace; }
    GEBitmap* GetDither() const { return mDither; }
    const GEText* GetCountText() const { return mCountText; }

    bool IsCommand() const { return mIsCommand; }
    long GetCommand() const { return mCommand; }
    long GetNode() const { return mNode; }
    long GetProducerType() const { return mProducerType; }
    long GetProducerID() const { return mProducerID; }

    // When the button last wrote a refusal into the chat log (ms of the engine clock).
    uint32_t mRefusalTime = 0;
    bool mRefusedBefore = false;

    // The own bodies of the overridable functions, which their slots call unless a mod replaced
    // them.
    void CopyDataBase();
    bool GetHelpStringBase(UWideString& text) const;
    void CommandBase();

private:
    VHUIFMainGame* MainGame() const;
    void Produce();
    // The refusal sound, and the reason in the chat log unless the last was too recent.
    void Refuse(const UWideString& reason);
    // Enters a pointer mode with the cancel button shown.
    void EnterMode(long state);
    // Gives back the held button record and holds the new one (none when it cannot load).
    void HoldRecord(VHButtonObject* record);
    bool NodeAvailable() const;

    long mNode = 0;
    long mProducerType = 0;
    long mProducerID = 0;
    long mCommand = 0;
    long mQueued = 0;
    bool mIsCommand = true;
    VHButtonObject* mButton = nullptr;
    GEBitmap* mFace;
    GEBitmap* mDither;
    GETexture* mDitherTexture = nullptr;
    GEText* mCountText;
    bool mCountShown = false;
    bool mAvailable = true;
    bool mFaceShown = false;
};
