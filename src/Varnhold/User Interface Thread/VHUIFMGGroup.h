// The panel groups of the main game form's lower panel: one object per kind that knows which of
// the form's controls it fills and when it must refresh. The form keeps them by kind (0 main,
// 1 statistics, 2 chat, 3 diplomacy, 4 options, 5 civilization builder) and shows one at a time.
#pragma once

class VHUIFMainGame;

constexpr long kVHPanelGroupCount = 6;

class VHUIFMGGroup
{
public:
    explicit VHUIFMGGroup(VHUIFMainGame* form) : mForm(form) {}
    virtual ~VHUIFMGGroup() = default;
    VHUIFMGGroup(const VHUIFMGGroup&) = delete;
    VHUIFMGGroup& operator=(const VHUIFMGGroup&) = delete;

    // Brings the panel up to date.
    virtual void Refresh() = 0;
    virtual void Virtual08() = 0;
    // The form shows the group's entity group.
    virtual void Select() = 0;
    // Marks the panel for a full refresh.
    virtual void Reset() {}
    // Polled every frame: true asks the form for a Refresh.
    virtual bool WantsRefresh() { return false; }

    VHUIFMainGame* GetForm() const { return mForm; }

protected:
    VHUIFMainGame* mForm;
};

// The groups whose controls work by their own events: nothing of their own.
class VHUIFMGGEmpty : public VHUIFMGGroup
{
public:
    using VHUIFMGGroup::VHUIFMGGroup;
    void Refresh() override {}
    void Virtual08() override {}
    void Select() override {}
};

class VHUIFMGGChat : public VHUIFMGGEmpty
{
public:
    using VHUIFMGGEmpty::VHUIFMGGEmpty;
};

class VHUIFMGGDiplomacy : public VHUIFMGGEmpty
{
public:
    using VHUIFMGGEmpty::VHUIFMGGEmpty;
};

class VHUIFMGGOptions : public VHUIFMGGEmpty
{
public:
    using VHUIFMGGEmpty::VHUIFMGGEmpty;
};

class VHUIFMGGCivBuilder : public VHUIFMGGEmpty
{
public:
    using VHUIFMGGEmpty::VHUIFMGGEmpty;
};
