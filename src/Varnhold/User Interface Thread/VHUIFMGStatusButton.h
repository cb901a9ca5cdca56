// A button of the unit panel's command and production grid. A command button carries out its
// command at once (stop, patrol, lock, self destruct and the like) or puts the main game form into
// a pointer mode; a production button trains, builds, researches or casts the tech-tree node it
// stands for, or refuses with the refusal sound and, at most once per refusal interval, a chat line
// with the reason.
#pragma once

#include <cstdint>

#include "UIButton.h"
#include "UWideString.h"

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
    // its own references.
    VHUIFMGStatusButton(unsigned long id, const GERectangle& rectangle, UIForm* form,
                        unsigned long formIndex, GEBitmap* normal = nullptr,
                        GEBitmap* pressed = nullptr);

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

    bool IsCommand() const { return mIsCommand; }
    long GetCommand() const { return mCommand; }
    long GetNode() const { return mNode; }
    long GetProducerType() const { return mProducerType; }
    long GetProducerID() const { return mProducerID; }

    // When the button last wrote a refusal into the chat log (ms of the engine clock).
    uint32_t mRefusalTime = 0;
    bool mRefusedBefore = false;

private:
    VHUIFMainGame* MainGame() const;
    void Produce();
    // The refusal sound, and the reason in the chat log unless the last was too recent.
    void Refuse(const UWideString& reason);
    // Enters a pointer mode with the cancel button shown.
    void EnterMode(long state);

    long mNode = 0;
    long mProducerType = 0;
    long mProducerID = 0;
    long mCommand = 0;
    long mQueued = 0;
    bool mIsCommand = true;
};
