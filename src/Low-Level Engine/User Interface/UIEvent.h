// Event handlers: counted objects with one operation, ProcessEvent(form, entity), bound to control
// triggers, form events and hot keys. Every owner that binds a handler takes a reference and calls
// Initialize; unbinding calls Uninitialize and releases it, so that InitializeEvent runs when the
// first owner binds it and UninitializeEvent when the last one lets it go. An owner binds no
// handler whose initialisation failed, and an uninitialisation of a handler that no owner holds
// initialised changes nothing (the count never wraps below 0).
//
// The two event tables name handlers by event id; CreateControlEvents and CreateFormEvents read
// them into the bindings of the controls-table rows and of the forms.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "UReferenceCounter.h"
#include "UString.h"

class FSFileSpec;
class UIEntity;
class UIForm;
class UIManager;

// One binding read from an event table: the handler's event id and, for a control, the trigger
// id; for a form, the form event type.
struct UIEventData
{
    uint64_t mEventID = 0;
    uint64_t mEventType = 0;
};

class UIEvent : public UReferenceCounter
{
public:
    UIEvent() = default;
    ~UIEvent() override = default;

    // Runs the handler; `entity` is the control or hot key that fired, null for form events.
    virtual ESResult ProcessEvent(UIForm* form, UIEntity* entity) = 0;
    virtual ESResult InitializeEvent() { return keseOK; }
    virtual ESResult UninitializeEvent() { return keseOK; }

    // The first initialisation runs InitializeEvent; its failure is returned and the count stays.
    ESResult Initialize();
    // The last uninitialisation runs UninitializeEvent; its failure is returned and the count
    // stays. With no initialisation held it does nothing and answers keseOK.
    ESResult Uninitialize();
    uint64_t GetInitializeCount() const { return mInitializeCount; }

    // How an owner takes a handler: one reference, then Initialize. keseOK and the handler bound,
    // or the initialisation's failure with the reference given back (the owner keeps nothing).
    static ESResult Bind(UIEvent* event);
    // How an owner lets a handler go: Uninitialize, then the owner's reference is released.
    static void Unbind(UIEvent* event);

    // Reads the control-events table into the bindings of UIControlsTable::sUIControlsArray: rows
    // with a negative event id and rows naming no existing controls-table row bind nothing. The
    // result of the table's read; `error` names the fault of a damaged table.
    static ESResult CreateControlEvents(FSFileSpec& file, UString* error = nullptr);
    // The same for the form-events table into the forms of `manager`, by form id.
    static ESResult CreateFormEvents(FSFileSpec& file, UIManager* manager,
                                     UString* error = nullptr);

private:
    uint64_t mInitializeCount = 0;
};
