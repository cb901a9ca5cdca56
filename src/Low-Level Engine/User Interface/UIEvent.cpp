/*
 * Counts the initialisations of shared event handlers, so that their hooks run at the steps from 0
 * to 1 and from 1 to 0, and ties an owner's initialisation to a reference. The two table readers
 * only store event ids and types on controls-table rows and forms; they bind no handler
 * themselves.
 */
#include "UIEvent.h"

#include <vector>

#include "UIControlsTable.h"
#include "UIDbTables.h"
#include "UIManager.h"

ESResult UIEvent::Initialize()
{
    if (mInitializeCount == 0) {
        const ESResult result = InitializeEvent();
        if (result != keseOK)
            return result;
    }
    // Reached only when the hook succeeded or had already run, so after a failed first attempt the
    // next owner runs InitializeEvent again.
    ++mInitializeCount;
    return keseOK;
}

ESResult UIEvent::Uninitialize()
{
    if (mInitializeCount == 0)
        return keseOK;
    if (mInitializeCount == 1) {
        const ESResult result = UninitializeEvent();
        if (result != keseOK)
            return result;
    }
    --mInitializeCount;
    return keseOK;
}

ESResult UIEvent::Bind(UIEvent* const event)
{
    event->Reference();
    const ESResult result = event->Initialize();
    if (result != keseOK)
        event->Dereference();
    return result;
}

void UIEvent::Unbind(UIEvent* const event)
{
    event->Uninitialize();
    event->Dereference();
}

ESResult UIEvent::CreateControlEvents(FSFileSpec& file, UString* const error)
{
    std::vector<UIDbDataEvents> rows;
    const ESResult result = UIReadRecords(file, kUIControlEventsFile, rows, error);
    // The loop runs whatever the read answered: rows it left in the vector are bound even when an
    // error is returned.
    for (const UIDbDataEvents& row : rows) {
        // Tested before the cast to unsigned, where -1 would become 18446744073709551615.
        if (row.mEventID < 0)
            continue;
        UIControlsTable* const control = UIControlsTable::GetRow(row.mOwnerID);
        if (control != nullptr)
            control->mEvents.push_back(
                UIEventData{static_cast<uint64_t>(row.mEventID), row.mEventType});
    }
    return result;
}

ESResult UIEvent::CreateFormEvents(FSFileSpec& file, UIManager* const manager, UString* const error)
{
    std::vector<UIDbDataEvents> rows;
    const ESResult result = UIReadRecords(file, kUIFormEventsFile, rows, error);
    for (const UIDbDataEvents& row : rows) {
        if (row.mEventID < 0 || manager == nullptr)
            continue;
        UIForm* const form = manager->GetFormByID(static_cast<long>(row.mOwnerID));
        if (form != nullptr)
            form->mFormEventData.push_back(
                UIEventData{static_cast<uint64_t>(row.mEventID), row.mEventType});
    }
    return result;
}
