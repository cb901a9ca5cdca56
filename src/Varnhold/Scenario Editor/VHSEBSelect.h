// The four arrows between the players page's two technology lists: ">" and "<" move the selected
// technology into the list of those the editor made obsolete or back, repeating while held (once
// at the press, again after 500 ms, then every 200 ms); ">>" and "<<" move every entry on
// release. Each move is a VHSEATechTree action, so the tech tree changes under the world's write
// lock.
#pragma once

#include <cstdint>

#include "GE2DPoint.h"
#include "UIButton.h"
#include "VHAction.h"

class GEFont;

constexpr unsigned long kVHSEMoveOneID = 342;
constexpr unsigned long kVHSEMoveOneBackID = 343;
constexpr unsigned long kVHSEMoveAllID = 344;
constexpr unsigned long kVHSEMoveAllBackID = 345;
constexpr unsigned long kVHSERepeatDelay = 500;
constexpr unsigned long kVHSERepeatRate = 200;

// The players page's two technology lists as the arrows see them: the available list and the
// list of technologies the editor made obsolete. The players page answers them.
class VHSETechLists
{
public:
    virtual ~VHSETechLists() = default;
    // The selected entry of a list; false when it has none.
    virtual bool GetSelectedEntry(bool obsoletedList, int64_t& index) = 0;
    virtual int64_t GetEntryCount(bool obsoletedList) = 0;
    // The player the page shows (its combo box's selection + 1).
    virtual long GetChosenPlayer() = 0;
    // Entries first to last of the available list (toObsolete) or of the obsoleted list move to
    // the other list, with the technologies that depend on them; both lists are filled again.
    virtual void MoveTechnologies(int64_t first, int64_t last, bool toObsolete) = 0;
};

// The move: run on the user-interface thread under the world's write lock; not undoable.
class VHSEATechTree : public VHAction
{
public:
    VHSEATechTree(UIForm* editor, int64_t first, int64_t last, long player, bool toObsolete)
        : mEditor(editor), mFirst(first), mLast(last), mPlayer(player), mToObsolete(toObsolete)
    {}
    void Virtual4() override;
    void Virtual8() override {}

    UIForm* const mEditor;
    const int64_t mFirst;
    const int64_t mLast;
    const long mPlayer;
    const bool mToObsolete;
};

class VHSEBSelect : public UIButton
{
public:
    VHSEBSelect(unsigned long id, const GE2DPoint& position, UIForm* form, GEFont* font,
                unsigned long formIndex);

    void ButtonDown() override;
    void ButtonUp() override;
    // While held, the repeat of ">" and "<".
    void CopyData() override;
    // Posts the move of this arrow's range (nothing without an entry to move).
    void Select();

    // The lists the arrows read: the players page when it answers them, else none.
    static VHSETechLists* GetLists(UIForm* form);

private:
    void Repeat();

    bool mHeld = false;
};
