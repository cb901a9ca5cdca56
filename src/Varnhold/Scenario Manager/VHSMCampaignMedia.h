// The files that a campaign packs for one of its scenarios, read from the scenario's file: the
// sound and picture named by its media texts, and the sounds of its "Play Sound" and "Send
// Dialogue" effects.
#pragma once

#include <vector>

#include "ESResult.h"
#include "UString.h"
#include "UWideString.h"
#include "VHScenarioHost.h"

// Appends the scenario's files to `files` with their archive member names: the media under
// "Sounds\" or "Scenarios\" with the campaign member prefix in front of the file name, as the
// scenario intro finds them; the effect sounds under "Sounds\" + campaign + "\", as the
// campaign's game plays them. A file already listed (letter case aside) is not listed again.
// keseOK; keseNotFound when the scenario file is missing or its header or trigger system cannot
// be read; keseBadData with one line per missing file (or a name that is more than one path
// component) in `missing`, the files found being listed all the same.
ESResult VHSMListCampaignMedia(const UString& scenario, const UWideString& campaign,
                               std::vector<VHScenarioMediaFile>& files, UWideString& missing);
