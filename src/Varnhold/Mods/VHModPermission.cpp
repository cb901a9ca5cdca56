/*
 * A kept answer settles the matter at once; the player is asked only when there is none, the
 * caller permits asking and a question can be shown. Either answer is then stored, so a No lasts
 * as long as a Yes.
 */
#include "VHModManager.h"

#include "VHModPermission.h"

#include <set>

#include "PlatMessage.h"
#include "VHModIniFile.h"

bool VHModIsAllowedNetwork(const VHMod& mod, const bool mayAsk)
{
    // Mods told No for this start because nobody could be asked; they are not told again.
    static std::set<std::string> sUnasked;
    const std::string stored = VHModManager::GetPermission(mod);
    // Only an empty text means never asked; a kept text other than "1" counts as No.
    if (!stored.empty())
        return stored == "1";
    if (!mayAsk)
        return false;
    if (!PlatMessageCanAsk()) {
        if (sUnasked.insert(mod.mID).second)
            gModManager.Log("%s: nobody can be asked whether it may use the network: not allowed "
                            "for this start",
                            mod.mFolder.c_str());
        // Nothing is stored on this path, so a later start that can ask still puts the question.
        return false;
    }
    VHModIniFile ini;
    ini.Read(mod.mPath + "mod.ini");
    const std::string reason = VHModTrim(ini.Get("Permissions", "Reason", ""));
    std::string question =
        "The mod \"" + mod.mName + "\" asks to send data over the internet from this computer.\n\n";
    if (!reason.empty())
        question += "What the mod says it is for: " + reason + "\n\n";
    question += "Allow it? Your answer is kept; nothing is asked again.";
    const bool allowed = PlatMessageAsk("Varnhold: mod", question.c_str()) == 1;
    VHModManager::SetPermission(mod, allowed ? "1" : "0");
    gModManager.Log("%s: the player %s the mod the network", mod.mFolder.c_str(),
                    allowed ? "allows" : "does not allow");
    return allowed;
}
