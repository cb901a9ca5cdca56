// The toolkit's form manager: the stack of open forms (top last), each known by its id. Forms
// with controls come with the interface; the manager here holds forms by id only.
#pragma once

#include <vector>

#include "GEColor.h"

class UIForm
{
public:
    explicit UIForm(long id) : mID(id) {}
    virtual ~UIForm() = default;
    long GetID() const { return mID; }

    // What the layout reads of a form: the height of the screen it was designed for, the size it
    // is drawn mapped from (0 high: not mapped) and the size in pixels of its manager's screen.
    unsigned long GetDesignedHeight() const { return mDesignedHeight; }
    unsigned long GetMappedWidth() const { return mMappedWidth; }
    unsigned long GetMappedHeight() const { return mMappedHeight; }
    unsigned long GetScreenWidth() const { return mScreenWidth; }
    unsigned long GetScreenHeight() const { return mScreenHeight; }
    void SetDesignedHeight(unsigned long height) { mDesignedHeight = height; }
    void SetMappedSize(unsigned long width, unsigned long height)
    {
        mMappedWidth = width;
        mMappedHeight = height;
    }
    void SetScreenSize(unsigned long width, unsigned long height)
    {
        mScreenWidth = width;
        mScreenHeight = height;
    }

private:
    long mID;
    unsigned long mDesignedHeight = 0;
    unsigned long mMappedWidth = 0;
    unsigned long mMappedHeight = 0;
    unsigned long mScreenWidth = 0;
    unsigned long mScreenHeight = 0;
};

class UIManager
{
public:
    virtual ~UIManager() = default;

    // The open form of that id nearest the top, or null.
    UIForm* GetFormByID(long id) const
    {
        for (auto form = mForms.rbegin(); form != mForms.rend(); ++form)
            if ((*form)->GetID() == id)
                return *form;
        return nullptr;
    }
    // Opens a form on top (the manager does not own it).
    void Push(UIForm* form) { mForms.push_back(form); }
    // Replaces the top form (or opens the form when none is open).
    void SwapForm(UIForm* form)
    {
        if (!mForms.empty())
            mForms.pop_back();
        mForms.push_back(form);
    }
    // Closes the top form (nothing when none is open).
    void Pop()
    {
        if (!mForms.empty())
            mForms.pop_back();
    }
    UIForm* GetTopForm() const { return mForms.empty() ? nullptr : mForms.back(); }
    // The open forms from the bottom of the stack.
    const std::vector<UIForm*>& GetForms() const { return mForms; }

    static void SetMouseLeftHanded(bool leftHanded) { sMouseLeftHanded = leftHanded; }
    static inline bool sMouseLeftHanded = false;

private:
    std::vector<UIForm*> mForms;
};

// The border colours of the control family.
struct UIControl
{
    static inline GEColor sDarkBorder;
    static inline GEColor sLightBorder;
};
