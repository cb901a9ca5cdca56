/*
 * Carries out the lobby's account work: login and logout, creating, changing and reading an
 * account, and asking for mails about a lost password or user name. Events and controls enter
 * through HandleEvent and HandleControl; the account methods build an operation and pass it to
 * RunWithStatus, which starts it and shows a status dialog until OpDone or a cancel ends the wait.
 * The outcome becomes a message box, a broadcast event or a change of screen. The logged-in user's
 * context is mAuth, which Login sets, Logout clears, and the routing logic is given as well. One
 * operation is tracked at a time, in mWaiting.
 */
#include "AccountLogic.h"

#include "AccountOps.h"
#include "GetCertOp.h"
#include "LobbyCompletion.h"
#include "LobbyDialogs.h"
#include "LobbyEvents.h"
#include "LobbyInitChecks.h"
#include "LobbyPrefs.h"
#include "LobbySounds.h"
#include "ProfileData.h"
#include "QORLobby.h"
#include "RoutingLogic.h"
#include "ServerContext.h"

#include <algorithm>
#include <cstdio>

namespace QORAPI {

namespace {

// How long one account request may take before it counts as failed.
constexpr uint64_t kAccountTimeoutMs = 20000;

// A plain pointer without ownership, set by the constructor and cleared by Shutdown or the
// destructor. The free functions below test it, so they return null or do nothing when no account
// logic exists.
AccountLogic* gAccountLogic = nullptr;

// Overwrites the characters before clearing, because clear alone only sets the length to 0 and can
// leave the old text in the buffer.
void Wipe(std::wstring& text)
{
    std::fill(text.begin(), text.end(), L'\0');
    text.clear();
}

// The community name that goes with the user name in a login: the product name, or "Varnhold" when
// that is empty.
std::wstring Community()
{
    const std::string& product = LobbyGetProductName();
    return GUIString(product.empty() ? std::string("Varnhold") : product).GetWString();
}

// Returns the dialog's result, or -1 when there is no dialog logic to show it.
int ShowError(const GUIString& title, const GUIString& text)
{
    DialogLogic* const dialogs = LobbyGetDialogLogic();
    return dialogs != nullptr ? dialogs->ShowError(title, text) : -1;
}

// A context that holds no user, for the key block the account creation checks the proxy with.
SmartPtr<AuthContext> KeyContext(const SmartPtr<ServerContext>& authentication)
{
    SmartPtr<AuthContext> keys(new AuthContext());
    if (authentication)
        keys->SetServerContext(authentication.get());
    return keys;
}

} // namespace

AccountLogic::AccountLogic()
{
    gAccountLogic = this;
}

// Clears the global only while it still points here, so destroying an older instance does not
// unregister a newer one.
AccountLogic::~AccountLogic()
{
    if (gAccountLogic == this)
        gAccountLogic = nullptr;
}

AccountLogic* LobbyGetAccountLogic()
{
    return gAccountLogic;
}

AuthContext* GetLobbyAuthContext()
{
    return gAccountLogic != nullptr ? gAccountLogic->GetAuthContext() : nullptr;
}

void LobbyLogout()
{
    if (gAccountLogic != nullptr)
        gAccountLogic->Logout();
}

void AccountLogic::BindDialogs(ComponentConfig* const top)
{
    mTOU = LobbyBindDialog<TOUDialog>(top, "TOUDialog");
}

// The waiting request is killed before the logout, so that it does not go on running with a
// context whose password has been erased.
void AccountLogic::Shutdown()
{
    if (mWaiting)
        mWaiting->Kill();
    mWaiting = nullptr;
    Logout();
    if (gAccountLogic == this)
        gAccountLogic = nullptr;
}

bool AccountLogic::HandleEvent(ComponentEvent* const event)
{
    const int type = event->mEventType;
    // This event is tested before the cast because it needs none of the account fields and may be
    // of another class.
    if (type == LobbyEvent_QueryAccount) {
        QueryAccount();
        return true;
    }
    auto* const account = dynamic_cast<AccountEvent*>(event);
    if (account == nullptr)
        return false;
    // The event leaves the password behind: the request (and, after a login, the context) holds
    // it from here.
    const GUIString password = account->mPassword;
    // The local copy must be taken before this line; the cases below pass that copy on, not the
    // event's field.
    account->mPassword = GUIString();
    switch (type) {
    case LobbyEvent_Login: Login(account->mUserName, password); return true;
    case LobbyEvent_CreateAccount:
        CreateAccount(account->mUserName, password, account->mEmail, account->mNewsletter);
        return true;
    case LobbyEvent_UpdateAccount:
        UpdateAccount(password, account->mEmail, account->mNewsletter);
        return true;
    case LobbyEvent_GetLostPassword: RequestLostPassword(account->mUserName); return true;
    case LobbyEvent_GetLostUserName: RequestLostUserName(account->mEmail); return true;
    default: return false;
    }
}

bool AccountLogic::HandleControl(const int controlId, ComponentEvent*)
{
    switch (controlId) {
    // These three leave the switch to share the version check below. The terms and logout controls
    // return from inside the switch, so they work in an outdated game too.
    case LobbyControl_ShowCreateAccount:
    case LobbyControl_ShowLostPassword:
    case LobbyControl_ShowLostUserName: break;
    case LobbyControl_ShowTOU:
        // A Reset result of 0 or more is enough to open the terms on request, while AcceptTerms
        // opens them only for exactly 1.
        if (mTOU && mTOU->Reset() >= 0 && LobbyDoDialog(mTOU.get()) == 1)
            mTOU->mAccepted = true;
        return true;
    case LobbyControl_Logout:
        // The routing logic leaves its server on the same control.
        Logout();
        // False reports the control as not handled, so that it travels on to the routing logic.
        return false;
    default: return false;
    }
    const LobbyInitChecks* const checks = LobbyGetInitChecks();
    // An outdated game gets the offer to update in place of the requested form. The control counts
    // as handled whether or not the user agrees.
    if (checks != nullptr && checks->IsOutOfDate()) {
        if (LobbyMessageBoxYesNo(
                LobbyText("AccountLogic_OutOfDateTitle_String", "Update"),
                LobbyText("AccountLogic_OutOfDateAskUpdate_String",
                          "This version of the game is out of date. Update it now?"),
                true) == kLobbyYes)
            LobbyExit(LobbyExit_Update);
        return true;
    }
    if (controlId == LobbyControl_ShowCreateAccount)
        LobbyShowCreateAccount();
    else if (controlId == LobbyControl_ShowLostPassword)
        LobbyShowLostPassword();
    else
        LobbyShowLostUsername();
    return true;
}

// Starts the operation and waits in the status dialog for it to end. mWaiting tells the outcomes
// apart: OpDone clears it when the operation completes, so if it still holds op after the dialog,
// the wait ended some other way and the result is QS_Killed. Callers treat QS_Killed as a silent
// end and show no error.
QORStatus AccountLogic::RunWithStatus(AsyncOp* const op, const char* const textHolder,
                                      const char* const textFallback)
{
    // OpDone drops the reference in mWaiting, so this one keeps the operation alive until its
    // status has been read.
    const SmartPtr<AsyncOp> hold(op);
    // This must be set before RunAsync, because OpDone ignores an operation that is not the
    // waiting one.
    mWaiting = op;
    op->SetCompletion(new LobbyCompletion<AccountLogic>(this, &AccountLogic::OpDone));
    op->RunAsync(kAccountTimeoutMs);
    DialogLogic* const dialogs = LobbyGetDialogLogic();
    // If the operation completed during RunAsync, OpDone has already cleared mWaiting. Opening the
    // dialog then would leave it with nothing to close it.
    if (dialogs != nullptr && mWaiting) {
        dialogs->ShowStatus(LobbyText("AccountLogic_StatusTitle_String", "Online service"),
                            LobbyText(textHolder, textFallback), true);
    }
    if (mWaiting.get() == op) {
        // Cancelled, or the lobby ended while the request ran.
        mWaiting = nullptr;
        op->Kill();
        return QS_Killed;
    }
    return op->GetStatus();
}

void AccountLogic::OpDone(AsyncOp* const op)
{
    // A late completion, from an operation that was cancelled or replaced, stops here and cannot
    // close the dialog of a newer request.
    if (op == nullptr || op != mWaiting.get())
        return;
    mWaiting = nullptr;
    DialogLogic* const dialogs = LobbyGetDialogLogic();
    if (dialogs != nullptr && dialogs->GetStatusDialog() != nullptr)
        dialogs->GetStatusDialog()->EndDialog(kLobbyOk);
}

// Shows one error built from the server's own text, or the fallback when there is none, followed
// by the status in brackets. The same text goes to stderr, where the title is the fallback wording
// and not the localized one.
void AccountLogic::ShowFailure(const char* const titleHolder, const char* const titleFallback,
                               const std::string& server, const GUIString& fallback,
                               const QORStatus status)
{
    const GUIString reason = server.empty() ? fallback : GUIString(server);
    const std::wstring text =
        reason.GetWString() + L" (" + GUIString(QORStatusToString(status)).GetWString() + L")";
    std::fprintf(stderr, "Lobby: %s: %s\n", titleFallback, GUIString(text).GetString().c_str());
    ShowError(LobbyText(titleHolder, titleFallback), GUIString(text));
}

void AccountLogic::ShowDone(const char* const holder, const char* const fallback)
{
    LobbyMessageBox(LobbyText("AccountLogic_StatusTitle_String", "Online service"),
                    LobbyText(holder, fallback));
}

// Login and CreateAccount call this before they build a request, so without a key they end with an
// error and send no password.
bool AccountLogic::HaveVerifierKey(const char* const titleHolder, const char* const titleFallback)
{
    if (AuthContext::HaveVerifierKey())
        return true;
    ShowFailure(titleHolder, titleFallback, std::string(),
                LobbyText("AccountLogic_NoVerifierKey_String",
                          "No verifier key is configured for the online service, so its servers "
                          "cannot be trusted and nothing was sent."),
                QS_GetCert_NeedVerifierKey);
    return false;
}

// Logs in and, on success, installs the new context in mAuth and the routing logic. It returns
// false for empty input, a failed check, a cancel, a refused login or declined terms. Empty input
// and a cancel show no message.
bool AccountLogic::Login(const GUIString& name, const GUIString& password)
{
    if (name.empty() || password.empty())
        return false;
    const char* const title = "AccountLogic_LoginFailedTitle_String";
    if (!HaveVerifierKey(title, "Login failed"))
        return false;
    const SmartPtr<ServerContext> servers = LobbyGetServiceContext(L"Authentication");
    if (!servers) {
        ShowFailure(title, "Login failed", std::string(),
                    LobbyText("AccountLogic_NoAuthServer_String",
                              "The online service lists no login server."),
                    QS_ServerReq_NoServersSpecified);
        return false;
    }
    // The previous login ends only after the key and server checks, so a failure in those leaves
    // it in place. From here on, a failed or cancelled attempt leaves nobody logged in.
    Logout();
    SmartPtr<AuthContext> context(
        new AuthContext(name.GetWString(), Community(), password.GetWString()));
    context->SetLoginSecretFile(LobbyDataPath("_qorlogin.ks"));
    context->SetServerContext(servers.get());
    SmartPtr<GetCertOp> op(new GetCertOp(context.get()));
    const QORStatus status =
        RunWithStatus(op.get(), "AccountLogic_LoggingIn_String", "Logging in...");
    if (status == QS_Killed)
        return false;
    if (status != QS_Success) {
        std::string server;
        // Joins the server's messages with single spaces: "a" and "b" become "a b". With no
        // messages the string stays empty, and ShowFailure uses the fallback text.
        for (const std::string& text : op->GetErrorTexts())
            server += server.empty() ? text : " " + text;
        ShowFailure(title, "Login failed", server,
                    status == QS_AuthServ_BadPassword
                        ? LobbyText("AccountLogic_BadPassword_String",
                                    "The user name or the password is wrong.")
                        : LobbyText("AccountLogic_LoginFailed_String",
                                    "The login at the online service failed."),
                    status);
        return false;
    }
    // The context is stored before the terms are shown, so that declining them can go through
    // Logout, which kills the context and erases its password.
    mAuth = context;
    if (!AcceptTerms()) {
        Logout();
        return false;
    }
    // The user is recorded only after the terms are accepted. With remembering turned off, an
    // empty password is passed on in place of the real one.
    LobbySetCurrentUser(name);
    LobbyAddUser(name, LobbyGetRememberPassword() ? password : GUIString(), false);
    std::fprintf(stderr, "Lobby: logged in as %s\n", name.GetString().c_str());
    LobbyPlaySound(LobbySound_Logon);
    // The routing servers take the same login.
    if (RoutingLogic* const routing = LobbyGetRoutingLogic())
        routing->SetAuthContext(mAuth.get());
    LobbyShowInternetScreen();
    return true;
}

bool AccountLogic::AcceptTerms()
{
    // No terms dialog, or a Reset result other than 1, means there is nothing to ask, and the
    // login goes on.
    if (!mTOU || mTOU->Reset() != 1)
        return true;
    // The terms dialog ends with 1 when the user agreed.
    if (LobbyDoDialog(mTOU.get()) != 1)
        return false;
    mTOU->mAccepted = true;
    return true;
}

// Detaches the routing logic first, then kills the context and drops it. Without a login it
// changes nothing, so Login and Shutdown can call it at any time.
void AccountLogic::Logout()
{
    if (RoutingLogic* const routing = LobbyGetRoutingLogic(); routing != nullptr && mAuth)
        routing->SetAuthContext(nullptr);
    if (mAuth) {
        mAuth->Kill();
        // The context may outlive the logic in a request that still holds it: the password goes
        // now.
        mAuth->SetPassword(std::wstring());
    }
    mAuth = nullptr;
}

// Runs an account operation and reports its end with the given texts. A null first entry in mDone
// suppresses the success message, for callers that have more to do first or nothing to announce.
bool AccountLogic::RunRequest(DBProxyOp* const op, const RequestTexts& texts)
{
    const QORStatus status = RunWithStatus(op, texts.mRunning[0], texts.mRunning[1]);
    if (status == QS_Killed)
        return false;
    if (status != QS_Success) {
        ShowFailure(texts.mTitle[0], texts.mTitle[1], op->GetReplyText(),
                    LobbyText(texts.mFailed[0], texts.mFailed[1]), status);
        return false;
    }
    if (texts.mDone[0] != nullptr)
        ShowDone(texts.mDone[0], texts.mDone[1]);
    return true;
}

// Returns the account servers, or null after showing an error. The caller passes ready as false
// when a needed login is missing; if the servers are missing too, the message about the servers is
// the one shown.
SmartPtr<ServerContext> AccountLogic::AccountServers(const RequestTexts& texts, const bool ready)
{
    SmartPtr<ServerContext> proxies = LobbyGetServiceContext(L"DBProxy");
    if (!proxies || !ready) {
        ShowFailure(
            texts.mTitle[0], texts.mTitle[1], std::string(),
            proxies ? LobbyText("AccountLogic_NotLoggedIn_String", "Log in to change the account.")
                    : LobbyText("AccountLogic_NoAccountServer_String",
                                "The online service lists no account server."),
            QS_ServerReq_NoServersSpecified);
        return nullptr;
    }
    return proxies;
}

// Creates the account, then opens the login form filled with the new name and password. It does
// not log in by itself and leaves mAuth alone, so a separate key context without a user is built
// for the request.
bool AccountLogic::CreateAccount(const GUIString& name, const GUIString& password,
                                 const GUIString& email, const bool newsletter)
{
    static const RequestTexts kTexts = {
        {"AccountLogic_CreateFailedTitle_String", "Account not created"},
        {"AccountLogic_CreatingAccount_String", "Creating the account..."},
        {"AccountLogic_CreateFailed_String", "The account could not be created."},
        {"AccountLogic_AccountCreated_String", "The account was created; you can log in now."}};
    if (name.empty() || password.empty() || !HaveVerifierKey(kTexts.mTitle[0], kTexts.mTitle[1]))
        return false;
    const SmartPtr<ServerContext> proxies = AccountServers(kTexts, true);
    if (!proxies)
        return false;
    const SmartPtr<AuthContext> keys = KeyContext(LobbyGetServiceContext(L"Authentication"));
    SmartPtr<CreateAccountOp> op(new CreateAccountOp(proxies.get(), keys.get()));
    op->mUserName = name.GetWString();
    op->mPassword = password.GetWString();
    op->mEmail = email.GetString();
    op->mProfile = new ProfileData();
    op->mProfile->AddNewsletterSub(kLobbyNewsletterId, newsletter);
    RequestTexts texts = kTexts;
    // Holds back the success message so that the password is wiped and the login screen is up
    // before the box appears. The static texts stay intact, and ShowDone takes the message from
    // them at the end.
    texts.mDone[0] = nullptr;
    const bool made = RunRequest(op.get(), texts);
    // Runs before the result is tested, so the operation's copy is overwritten after a failure or
    // a cancel too.
    Wipe(op->mPassword);
    if (!made)
        return false;
    std::fprintf(stderr, "Lobby: account %s created\n", name.GetString().c_str());
    // The login form takes the new name and password.
    LobbyShowLoginScreen();
    // Sent after the login screen is shown, so that the form is there to receive the fields.
    LobbyBroadcastEvent(new SetLoginFieldsEvent(name, password));
    ShowDone(kTexts.mDone[0], kTexts.mDone[1]);
    return true;
}

// Changes the logged-in user's account. Once the server has accepted a new password, the context
// and any remembered copy follow it; an empty new password leaves both as they were.
bool AccountLogic::UpdateAccount(const GUIString& newPassword, const GUIString& email,
                                 const bool newsletter)
{
    static const RequestTexts kTexts = {
        {"AccountLogic_UpdateFailedTitle_String", "Account not changed"},
        {"AccountLogic_UpdatingAccount_String", "Changing the account..."},
        {"AccountLogic_UpdateFailed_String", "The account could not be changed."},
        {"AccountLogic_AccountUpdated_String", "The account was changed."}};
    const SmartPtr<ServerContext> proxies = AccountServers(kTexts, mAuth.get() != nullptr);
    if (!proxies)
        return false;
    SmartPtr<UpdateAccountOp> op(new UpdateAccountOp(proxies.get(), mAuth.get()));
    op->mNewPassword = newPassword.GetWString();
    op->mEmail = email.GetString();
    op->mProfile = new ProfileData();
    op->mProfile->AddNewsletterSub(kLobbyNewsletterId, newsletter);
    RequestTexts texts = kTexts;
    texts.mDone[0] = nullptr;
    const bool changed = RunRequest(op.get(), texts);
    Wipe(op->mNewPassword);
    if (!changed)
        return false;
    // mAuth is tested again because a logout may have cleared it while the request was running.
    if (!newPassword.empty() && mAuth) {
        mAuth->SetPassword(newPassword.GetWString());
        // A remembered password follows the change; a forgotten one stays forgotten.
        const GUIString user(mAuth->GetUserName());
        // An empty stored password means that none was remembered for this user, so the new one is
        // not stored either.
        if (!LobbyGetUserPassword(user).empty())
            LobbyAddUser(user, newPassword, true);
    }
    ShowDone(kTexts.mDone[0], kTexts.mDone[1]);
    return true;
}

// Reads the mail address and newsletter choice and broadcasts them for the account page. Without a
// login it returns false silently, and on success it shows no message, since its mDone texts are
// null.
bool AccountLogic::QueryAccount()
{
    static const RequestTexts kTexts = {
        {"AccountLogic_QueryFailedTitle_String", "Account not read"},
        {"AccountLogic_QueryingAccount_String", "Reading the account..."},
        {"AccountLogic_QueryFailed_String", "The account could not be read."},
        {nullptr, nullptr}};
    // The account page asks only for a logged-in user.
    if (!mAuth)
        return false;
    const SmartPtr<ServerContext> proxies = AccountServers(kTexts, true);
    if (!proxies)
        return false;
    SmartPtr<GetAccountOp> op(new GetAccountOp(proxies.get(), mAuth.get()));
    op->mProfile = new ProfileData();
    op->mProfile->AddNewsletterSub(kLobbyNewsletterId, false);
    if (!RunRequest(op.get(), kTexts))
        return false;
    // The operation may come back without a profile; the newsletter choice is then reported as
    // false.
    LobbyBroadcastEvent(new QueryAccountResultEvent(
        GUIString(op->mEmail), op->mProfile && op->mProfile->GetNewsletterSub(kLobbyNewsletterId)));
    return true;
}

// Needs no login: the user name alone identifies the account, and the request carries no context.
bool AccountLogic::RequestLostPassword(const GUIString& name)
{
    static const RequestTexts kTexts = {
        {"AccountLogic_LostPasswordFailedTitle_String", "No password mail"},
        {"AccountLogic_SendingMail_String", "Asking for the mail..."},
        {"AccountLogic_LostPasswordFailed_String", "No mail could be sent for that user name."},
        {"AccountLogic_PasswordMailSent_String",
         "A mail with the password is on its way to the account's address."}};
    const SmartPtr<ServerContext> proxies = AccountServers(kTexts, true);
    if (name.empty() || !proxies)
        return false;
    SmartPtr<RequestPasswordEmailOp> op(new RequestPasswordEmailOp(proxies.get()));
    op->mUserName = name.GetWString();
    return RunRequest(op.get(), kTexts);
}

// The counterpart for a forgotten name, which identifies the account by its mail address and also
// works without a login.
bool AccountLogic::RequestLostUserName(const GUIString& email)
{
    static const RequestTexts kTexts = {
        {"AccountLogic_LostNameFailedTitle_String", "No account mail"},
        {"AccountLogic_SendingMail_String", "Asking for the mail..."},
        {"AccountLogic_LostNameFailed_String", "No account uses that address."},
        {"AccountLogic_NameMailSent_String",
         "A mail with the user name is on its way to that address."}};
    const SmartPtr<ServerContext> proxies = AccountServers(kTexts, true);
    if (email.empty() || !proxies)
        return false;
    SmartPtr<RequestAccountInfoEmailOp> op(new RequestAccountInfoEmailOp(proxies.get()));
    op->mEmail = email.GetString();
    return RunRequest(op.get(), kTexts);
}

} // namespace QORAPI
