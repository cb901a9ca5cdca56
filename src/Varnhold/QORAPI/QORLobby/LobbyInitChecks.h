// The lobby's start-up checks on the online service: the directory named by the settings'
// DirServer is read for the product's services, the installed version is checked at the database
// proxy, the firewall test runs and the service's documents are fetched. Each step is announced
// with a LoginInitStatusEvent broadcast (1 starting, 0 working, 2 complete, 3 failed); a failure
// that may be ignored offers ignore (100025: the failed checks are skipped from then on) beside
// retry (100045: the checks start again). The lobby's own online-library core (with its pump
// thread) is made here when the program has started none.
#pragma once

#include "DirEntity.h"
#include "GUIString.h"
#include "IPAddr.h"
#include "LobbyLogic.h"
#include "QORStatus.h"
#include "RefCount.h"

#include <cstdint>
#include <string>

namespace QORAPI {

class AsyncOp;
class DetectFirewallOp;
class LobbyDocuments;
class ServerContext;

// The version this program reports to the version check.
constexpr const char* kLobbyProductVersion = "1.2";

// The checks a failure names; ignored ones are skipped at the next start.
enum LobbyInitCheck : uint32_t
{
    LobbyInitCheck_Directory = 1,
    LobbyInitCheck_Version = 2,
};

// The texts the online logics show, by the catalogue holder's name (group, name, "String"); the
// catalogue installs the source. Without one, or for a holder it lacks, the given default.
using LobbyTextSource = bool (*)(const char* holder, GUIString& text);
void LobbySetTextSource(LobbyTextSource source);
GUIString LobbyText(const char* holder, const char* fallback);

class LobbyInitChecks : public LobbyLogic
{
public:
    LobbyInitChecks();
    ~LobbyInitChecks() override;
    void Start() override;
    void Shutdown() override;
    // The initialisation logic hands 100045 (retry) and 100025 (ignore) here.
    // Starts the checks again from the directory (status 1 first).
    void Restart();
    // Adds the failed checks that may be ignored to the ignored ones and starts again.
    void Ignore();

    bool IsRunning() const { return mStep != Step::Idle; }
    bool IsComplete() const { return mComplete; }
    // The version check said this version is out of date.
    bool IsOutOfDate() const { return mOutOfDate; }
    uint32_t GetFailed() const { return mFailed; }
    uint32_t GetIgnored() const { return mIgnored; }
    // The latest version the version check named (empty when none).
    const std::string& GetLatestVersion() const { return mLatestVersion; }
    // The services the directory listed under the product (empty before it answered).
    const DirEntityMap& GetDirectory() const { return mDirectory; }
    std::wstring GetServicesPath() const;
    LobbyDocuments* GetDocuments() const { return mDocuments.get(); }

private:
    enum class Step
    {
        Idle,
        Directory,
        Version,
    };
    void QueryDirectory();
    void DirectoryDone(AsyncOp* op);
    void CheckVersion();
    void VersionDone(AsyncOp* op);
    void Complete();
    void Fail(LobbyInitCheck check, const GUIString& detail, bool canIgnore);
    void DetectFirewall();
    void FirewallDone(AsyncOp* op);
    void Status(const char* holder, const char* fallback, int state);

    Step mStep = Step::Idle;
    bool mComplete = false;
    bool mOutOfDate = false;
    uint32_t mFailed = 0;
    uint32_t mIgnored = 0;
    // The failed checks that may be passed over (an out-of-date version may not).
    uint32_t mIgnorable = 0;
    std::string mLatestVersion;
    SmartPtr<AsyncOp> mCurrent;
    SmartPtr<DetectFirewallOp> mFirewall;
    DirEntityMap mDirectory;
    SmartPtr<LobbyDocuments> mDocuments;
};

// Whether LobbyStart runs the checks (on unless turned off; the lobby's offline tests turn them
// off).
void LobbySetStartupChecks(bool on);
bool LobbyGetStartupChecks();
// The player's language for the documents ("de"; empty or "en" for the default texts).
void LobbySetLanguage(const std::string& language);
const std::string& LobbyGetLanguage();

// The running lobby's start-up checks, null when none.
LobbyInitChecks* LobbyGetInitChecks();
// A new context of the product's service of that directory name ("Authentication", "DBProxy",
// "Routing", "Firewall", "HTTP"), holding the addresses the directory gave; null when it gave
// none.
SmartPtr<ServerContext> LobbyGetServiceContext(const wchar_t* name);
// The online library's core for the lobby: started when none runs (with its pump thread and the
// lobby's data folder for its files); stopped at the lobby's shutdown when it was made here.
void LobbyStartOnlineCore();
void LobbyStopOnlineCore();
// The firewall state the checks record (QORLobby.cpp keeps it).
void LobbySetFirewallState(bool done, bool behind, const IPAddr& publicAddress);

} // namespace QORAPI
