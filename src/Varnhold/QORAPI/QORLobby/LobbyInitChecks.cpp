/*
 * Runs the start-up checks as a chain of asynchronous requests in which each finished request
 * decides the next step. Restart leads to QueryDirectory, DirectoryDone, CheckVersion and
 * VersionDone, and the chain ends in Complete or Fail. mCurrent and mStep record the request being
 * waited for, so a completion that matches neither is dropped. The directory kept by the checks is
 * also what LobbyGetServiceContext reads through gChecks, so service lookups find addresses once
 * DirectoryDone has stored the answer.
 */
#include "LobbyInitChecks.h"

#include "CheckValidVersionOp.h"
#include "DetectFirewallOp.h"
#include "GetDirOp.h"
#include "LobbyCompletion.h"
#include "LobbyConfig.h"
#include "LobbyDocuments.h"
#include "LobbyEvents.h"
#include "LobbyPrefs.h"
#include "QORAPICore.h"
#include "QORLobby.h"
#include "ServerContext.h"

#include <cstdio>
#include <list>
#include <memory>

namespace QORAPI {

namespace {

// How long one request of the checks may take.
constexpr uint64_t kCheckTimeoutMs = 15000;

LobbyTextSource gTextSource = nullptr;
bool gStartupChecks = true;
std::string gLanguage;
// Not owned: the constructor sets it, and Shutdown or the destructor clears it.
LobbyInitChecks* gChecks = nullptr;
// Filled when the lobby had to start the core itself. While it is empty, LobbyStopOnlineCore
// leaves a core started elsewhere alone.
std::unique_ptr<QORAPICoreEx> gOwnCore;

// The name used for the directory path and for the version request, so both ask about the same
// product.
std::string Product()
{
    const std::string& product = LobbyGetProductName();
    return product.empty() ? std::string("Varnhold") : product;
}

// A status text with a detail of the library's status: its name, for the player to report.
GUIString WithStatus(const GUIString& text, const QORStatus status)
{
    // A text "Failed." with a status named X becomes "Failed. (X)".
    return GUIString(text.GetWString() + L" (" + GUIString(QORStatusToString(status)).GetWString() +
                     L")");
}

} // namespace

void LobbySetTextSource(const LobbyTextSource source)
{
    gTextSource = source;
}

// The fallback is used when no source is installed, when holder is null and when the source
// returns false. A null fallback gives an empty text instead of reaching the GUIString
// constructor.
GUIString LobbyText(const char* const holder, const char* const fallback)
{
    GUIString text;
    if (gTextSource != nullptr && holder != nullptr && gTextSource(holder, text))
        return text;
    return GUIString(fallback != nullptr ? fallback : "");
}

void LobbySetStartupChecks(const bool on)
{
    gStartupChecks = on;
}

bool LobbyGetStartupChecks()
{
    return gStartupChecks;
}

void LobbySetLanguage(const std::string& language)
{
    gLanguage = language;
}

const std::string& LobbyGetLanguage()
{
    return gLanguage;
}

LobbyInitChecks* LobbyGetInitChecks()
{
    return gChecks;
}

void LobbyStartOnlineCore()
{
    // Restart calls this at every run, so a core that is already running must make it a no-op.
    if (QORAPICore::IsStarted())
        return;
    gOwnCore = std::make_unique<QORAPICoreEx>();
    // The pump thread and the file directory are set before Startup, so the core has them when it
    // begins.
    gOwnCore->SetDoPumpThread(true);
    gOwnCore->SetDefaultFileDirectory(LobbyDataPath(""));
    gOwnCore->Startup();
}

void LobbyStopOnlineCore()
{
    if (!gOwnCore)
        return;
    gOwnCore->Shutdown();
    gOwnCore.reset();
}

// Returns null both when no checks object is registered and when the directory holds no addresses
// for the name, so callers test one result. Each call builds a new context from the directory as
// it stands.
SmartPtr<ServerContext> LobbyGetServiceContext(const wchar_t* const name)
{
    const LobbyInitChecks* const checks = gChecks;
    if (checks == nullptr)
        return nullptr;
    SmartPtr<ServerContext> context(new ServerContext());
    if (!context->AddAddressesFromDir(checks->GetDirectory(), checks->GetServicesPath(), name))
        return nullptr;
    return context;
}

LobbyInitChecks::LobbyInitChecks()
{
    gChecks = this;
    mDocuments = new LobbyDocuments();
}

LobbyInitChecks::~LobbyInitChecks()
{
    // The comparison keeps an older object from clearing the pointer of one constructed after it.
    if (gChecks == this)
        gChecks = nullptr;
}

std::wstring LobbyInitChecks::GetServicesPath() const
{
    // For the product "Varnhold" this gives "/Varnhold/Services".
    return L"/" + GUIString(Product()).GetWString() + L"/Services";
}

void LobbyInitChecks::Start()
{
    // The ignored checks are forgotten here and not in Restart, because Ignore relies on them
    // surviving the restart it triggers.
    mIgnored = 0;
    if (gStartupChecks)
        Restart();
}

// The requests are killed and their pointers cleared before the core is stopped. A completion
// arriving after that no longer matches mCurrent or mFirewall and is dropped by its handler.
void LobbyInitChecks::Shutdown()
{
    if (mCurrent)
        mCurrent->Kill();
    mCurrent = nullptr;
    if (mFirewall)
        mFirewall->Kill();
    mFirewall = nullptr;
    if (mDocuments)
        mDocuments->Cancel();
    mStep = Step::Idle;
    if (gChecks == this)
        gChecks = nullptr;
    LobbyStopOnlineCore();
}

void LobbyInitChecks::Status(const char* const holder, const char* const fallback, const int state)
{
    LobbyBroadcastEvent(
        new LoginInitStatusEvent(LobbyText(holder, fallback), GUIString(), false, state));
}

// Clears the results of the previous run but keeps mIgnored. A firewall test still running is left
// alone, and DetectFirewall then does not start a second one.
void LobbyInitChecks::Restart()
{
    if (mCurrent)
        mCurrent->Kill();
    mCurrent = nullptr;
    mFailed = 0;
    mIgnorable = 0;
    mComplete = false;
    mOutOfDate = false;
    LobbySetVersionOutOfDate(false);
    Status("LobbyContainer_InitStart_String", "Starting...", InitStatus_Starting);
    LobbyStartOnlineCore();
    QueryDirectory();
}

void LobbyInitChecks::Ignore()
{
    // With the directory check failed and ignorable this is 0 | (1 & 1) = 1, so the next run skips
    // it. For an out-of-date version it is 2 & 0 = 0, so nothing is added and the next run checks
    // the version again.
    mIgnored |= mFailed & mIgnorable;
    Restart();
}

void LobbyInitChecks::QueryDirectory()
{
    if ((mIgnored & LobbyInitCheck_Directory) != 0) {
        // Without the directory there is nothing to check the version at.
        mDirectory.clear();
        Complete();
        return;
    }
    const LobbyConfig* const config = GetLobbyConfig();
    const IPAddr directory(config != nullptr ? config->mDirServer : std::string());
    // Without a usable address no request is made; the failure is reported at once, and the player
    // may ignore it.
    if (!directory.IsValid()) {
        Fail(LobbyInitCheck_Directory,
             LobbyText("LobbyContainer_NoDirServer_String",
                       "The lobby settings name no directory server (DirServer)."),
             true);
        return;
    }
    mStep = Step::Directory;
    Status("LobbyContainer_QueryingServers_String", "Querying servers...", InitStatus_Working);
    SmartPtr<ServerContext> context(new ServerContext());
    context->AddAddress(directory);
    SmartPtr<GetDirOp> op(new GetDirOp(context.get()));
    op->GetRequestData()->mPath = L"/" + GUIString(Product()).GetWString();
    op->GetRequestData()->mGetFlags |= DirGet_Recursive;
    op->SetCompletion(new LobbyCompletion<LobbyInitChecks>(this, &LobbyInitChecks::DirectoryDone));
    // Set before RunAsync, since DirectoryDone accepts a completion only if it matches mCurrent.
    mCurrent = op.get();
    op->RunAsync(kCheckTimeoutMs);
}

void LobbyInitChecks::DirectoryDone(AsyncOp* const finished)
{
    // Drops the completion of a request that Restart or Shutdown has since replaced or cleared.
    if (finished == nullptr || finished != mCurrent.get() || mStep != Step::Directory)
        return;
    mCurrent = nullptr;
    auto* const op = static_cast<GetDirOp*>(finished);
    if (op->GetStatus() != QS_Success) {
        Fail(LobbyInitCheck_Directory,
             WithStatus(LobbyText("LobbyContainer_DirectoryFailed_String",
                                  "The online service's directory could not be reached."),
                        op->GetStatus()),
             true);
        return;
    }
    // Must be stored before CheckVersion, which looks up the version server in it.
    mDirectory = op->GetRequestData()->GetDirEntityMap();
    CheckVersion();
}

// A directory that lists no "DBProxy" service does not count as a failure: it is logged and the
// checks complete. An ignored version check completes the same way, without the log line.
void LobbyInitChecks::CheckVersion()
{
    const SmartPtr<ServerContext> proxies = LobbyGetServiceContext(L"DBProxy");
    if ((mIgnored & LobbyInitCheck_Version) != 0 || !proxies) {
        if (!proxies && (mIgnored & LobbyInitCheck_Version) == 0)
            std::fprintf(stderr, "Lobby: the directory lists no version server\n");
        Complete();
        return;
    }
    mStep = Step::Version;
    Status("LobbyContainer_CheckingVersion_String", "Checking version...", InitStatus_Working);
    SmartPtr<CheckValidVersionOp> op(new CheckValidVersionOp(Product(), proxies.get()));
    op->Init();
    // An unset language is sent as "en".
    op->mVersion->mConfiguration = LobbyGetLanguage().empty() ? "en" : LobbyGetLanguage();
    op->mVersion->mVersion = kLobbyProductVersion;
    op->SetCompletion(new LobbyCompletion<LobbyInitChecks>(this, &LobbyInitChecks::VersionDone));
    mCurrent = op.get();
    op->RunAsync(kCheckTimeoutMs);
}

// Sorts the answer into three cases: accepted, out of date (cannot be ignored) and check not
// possible (can be ignored).
void LobbyInitChecks::VersionDone(AsyncOp* const finished)
{
    if (finished == nullptr || finished != mCurrent.get() || mStep != Step::Version)
        return;
    mCurrent = nullptr;
    auto* const op = static_cast<CheckValidVersionOp*>(finished);
    const QORStatus status = op->GetStatus();
    mLatestVersion = op->mReplyTextA;
    // An older version that the server still accepts passes like the latest one.
    if (status == QS_Success || status == QS_DBProxyServ_ValidNotLatest) {
        Complete();
        return;
    }
    if (status == QS_DBProxyServ_OutOfDate || status == QS_DBProxyServ_OutOfDateNoUpdate) {
        // The account pages stay shut and the failure cannot be passed over.
        mOutOfDate = true;
        LobbySetVersionOutOfDate(true);
        const GUIString detail =
            status == QS_DBProxyServ_OutOfDate
                ? LobbyText("LobbyContainer_VersionOutOfDate_String",
                            "This version of the game is out of date; an update is available.")
                : LobbyText("LobbyContainer_VersionOutOfDateNoUpdate_String",
                            "This version of the game is out of date and no update is available.");
        // A latest version of "1.3" is appended to the detail as " 1.3"; without one the detail
        // stays as it is.
        const std::wstring latest =
            mLatestVersion.empty() ? std::wstring() : L" " + GUIString(mLatestVersion).GetWString();
        Fail(LobbyInitCheck_Version, GUIString(detail.GetWString() + latest), false);
        return;
    }
    Fail(LobbyInitCheck_Version,
         WithStatus(LobbyText("LobbyContainer_VersionCheckFailed_String",
                              "The version of the game could not be checked."),
                    status),
         true);
}

// Reached after an accepted version and also when a check is skipped. The firewall test and the
// documents start only now, and their outcome does not change mComplete.
void LobbyInitChecks::Complete()
{
    mStep = Step::Idle;
    mComplete = true;
    Status("LobbyContainer_InitComplete_String", "Ready.", InitStatus_Complete);
    DetectFirewall();
    const SmartPtr<ServerContext> http = LobbyGetServiceContext(L"HTTP");
    std::list<IPAddr> addresses;
    if (http)
        http->CopyAddresses(addresses);
    // Only the first listed HTTP address is used, passed on as host:port.
    if (!addresses.empty())
        mDocuments->Fetch(addresses.front().GetHostString(false) + ":" +
                          std::to_string(addresses.front().GetPort()));
}

// Ends the run: the step goes back to idle and the check's bit is recorded. mIgnorable gets the
// bit only if canIgnore is set, which is what Ignore later goes by.
void LobbyInitChecks::Fail(const LobbyInitCheck check, const GUIString& detail,
                           const bool canIgnore)
{
    mStep = Step::Idle;
    mFailed |= check;
    if (canIgnore)
        mIgnorable |= check;
    std::fprintf(stderr, "Lobby: start-up check %u failed: %s\n", static_cast<unsigned>(check),
                 detail.GetString().c_str());
    LobbyBroadcastEvent(new LoginInitStatusEvent(
        LobbyText("LobbyContainer_InitFailed_String", "The online service could not be started."),
        detail, canIgnore, InitStatus_Failed));
}

void LobbyInitChecks::DetectFirewall()
{
    const SmartPtr<ServerContext> firewall = LobbyGetServiceContext(L"Firewall");
    // At most one test runs at a time, and a directory without a "Firewall" service means no test.
    if (mFirewall || !firewall)
        return;
    mFirewall = new DetectFirewallOp(firewall.get());
    mFirewall->SetCompletion(
        new LobbyCompletion<LobbyInitChecks>(this, &LobbyInitChecks::FirewallDone));
    // The state is reset to not done before the event, so a listener that reads it on the event
    // does not see an earlier result.
    LobbySetFirewallState(false, false, IPAddr());
    LobbyBroadcastLobbyEvent(LobbyEvent_FirewallTest);
    mFirewall->RunAsync(kCheckTimeoutMs);
}

void LobbyInitChecks::FirewallDone(AsyncOp* const finished)
{
    if (finished == nullptr || finished != mFirewall.get())
        return;
    // This reference keeps the op alive after the member is cleared, as its status and address are
    // still read below. Clearing the member lets a later run start a new test.
    const SmartPtr<DetectFirewallOp> op = mFirewall;
    mFirewall = nullptr;
    const QORStatus status = op->GetStatus();
    // A negative status is the server's answer that it could not reach this machine; any other
    // failure leaves the question open, which the lobby treats as reachable.
    const bool behind = status < 0;
    if (status != QS_Success && !behind)
        std::fprintf(stderr, "Lobby: the firewall test ended with %s\n", QORStatusToString(status));
    // Success records behind as false, a negative status as true, and a positive failure as false.
    // The state is stored before the event so that listeners read the new result.
    LobbySetFirewallState(true, behind, op->GetPublicAddress());
    LobbyBroadcastLobbyEvent(LobbyEvent_FirewallTest);
}

} // namespace QORAPI
