// The campaign editor screen: its events read the form into the program's campaign editor, ask
// it to open, save, delete or change the scenario list of a campaign, and show it again. Unsaved
// changes are guarded by a save-or-discard question before another campaign is opened, a new one
// started or the editor left. A campaign with a password shows its read-only group until the
// password is typed; the password is kept in the archive readable by anyone, so the lock is only
// advisory.
#pragma once

#include "VHUIEventFactories.h"

class UIForm;

// The campaign editor's form of the interface tables.
constexpr long kVHCampaignEditorForm = 36;
// The form's controls and groups.
constexpr unsigned long kVHCEName = 2;
constexpr unsigned long kVHCEAuthor = 3;
constexpr unsigned long kVHCEEmail = 7;
constexpr unsigned long kVHCECampaigns = 10;
constexpr unsigned long kVHCEDescription = 11;
constexpr unsigned long kVHCEAvailable = 14;
constexpr unsigned long kVHCELockedAuthor = 25;
constexpr unsigned long kVHCELockedEmail = 26;
constexpr unsigned long kVHCELockedDescription = 27;
constexpr unsigned long kVHCEPassword = 35;
constexpr unsigned long kVHCEScenarios = 40;
constexpr unsigned long kVHCERequiredCiv = 47;
constexpr unsigned long kVHCELockedRequiredCiv = 48;
constexpr unsigned long kVHCEEditingGroup = 1;
constexpr unsigned long kVHCELockedGroup = 2;
// The password box's help text, which calls the lock advisory: the archive keeps the password
// where anyone can read it.
constexpr long kVHCEPasswordHelpText = 7163;

// Shows the program's campaign editor on the form: texts, the three lists (keeping their
// selected lines) and the group of the lock.
void VHCampaignEditorRefresh(UIForm* form);

#define VH_CAMPAIGN_EDITOR_EVENT(Name)                                                             \
    class Name : public VHUINamedEvent                                                             \
    {                                                                                              \
    public:                                                                                        \
        const char* GetClassName() const override { return #Name; }                                \
        ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;                            \
    }

// Form open: a new campaign from the data folder's scenarios; the password box gets its help text.
VH_CAMPAIGN_EDITOR_EVENT(VHUIECEOpen);
// 190 add the selected available scenario; 197 remove the selected scenario; 195 and 196 move it.
VH_CAMPAIGN_EDITOR_EVENT(VHUIECEAddScenario);
VH_CAMPAIGN_EDITOR_EVENT(VHUIECERemoveScenario);
VH_CAMPAIGN_EDITOR_EVENT(VHUIECEMoveScenarioUp);
VH_CAMPAIGN_EDITOR_EVENT(VHUIECEMoveScenarioDown);
// 193 save; 194 open the selected campaign; 191 delete it; 202 new; 198 leave; 200 and 201 the
// typed password.
VH_CAMPAIGN_EDITOR_EVENT(VHUIECECampaignSave);
VH_CAMPAIGN_EDITOR_EVENT(VHUIECECampaignSelected);
VH_CAMPAIGN_EDITOR_EVENT(VHUIECECampaignDelete);
VH_CAMPAIGN_EDITOR_EVENT(VHUIECECampaignNew);
VH_CAMPAIGN_EDITOR_EVENT(VHUIECEMainScreen);
VH_CAMPAIGN_EDITOR_EVENT(VHUIECEPasswordEntered);

#undef VH_CAMPAIGN_EDITOR_EVENT
