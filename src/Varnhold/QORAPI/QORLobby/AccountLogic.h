// The account logic: the login at the online service's authentication servers, the known users,
// accounts made, changed and read at the database proxy, the lost name and password mails, and
// the terms of use after a login. Each request runs while the status dialog shows and ends it;
// a failure shows the server's text in the error dialog.
//
// The password: the login's authentication context holds it (as wide text, wiped when the
// context goes or takes another) for as long as the user is logged in; the logic keeps no copy of
// its own, wipes it from the event it came in, and no log line of the lobby ever holds it. Only a
// user who asked for it has it remembered, in memory for the run (LobbyAddUser; never on a
// public machine).
#pragma once

#include "AuthContext.h"
#include "GUIString.h"
#include "LobbyLogic.h"
#include "QORStatus.h"

#include <string>

namespace QORAPI {

class AccountEvent;
class AsyncOp;
class DBProxyOp;
class ServerContext;
class TOUDialog;

// The newsletter the account pages offer.
constexpr unsigned short kLobbyNewsletterId = 1;

class AccountLogic : public LobbyLogic
{
public:
    AccountLogic();
    ~AccountLogic() override;
    void BindDialogs(ComponentConfig* top) override;
    bool HandleEvent(ComponentEvent* event) override;
    // ShowCreateAccount, ShowLostPassword and ShowLostUserName open the login screen's account
    // pages, or, while the version is out of date, ask whether to update instead (yes leaves the
    // lobby with the update code); ShowTOU shows the terms.
    bool HandleControl(int controlId, ComponentEvent* event) override;
    void Shutdown() override;

    // True when the user is logged in and accepted the terms.
    bool Login(const GUIString& name, const GUIString& password);
    bool CreateAccount(const GUIString& name, const GUIString& password, const GUIString& email,
                       bool newsletter);
    bool UpdateAccount(const GUIString& newPassword, const GUIString& email, bool newsletter);
    bool QueryAccount();
    bool RequestLostPassword(const GUIString& name);
    bool RequestLostUserName(const GUIString& email);
    // Forgets the login (its context wipes the password).
    void Logout();

    AuthContext* GetAuthContext() const { return mAuth.get(); }
    TOUDialog* GetTOUDialog() const { return mTOU.get(); }

private:
    // Runs the operation while the status dialog shows; its status, QS_Killed when the user
    // cancelled or the lobby ended first.
    QORStatus RunWithStatus(AsyncOp* op, const char* textHolder, const char* textFallback);
    void OpDone(AsyncOp* op);
    // The server's text when it gave one, else the fallback, with the status's name.
    void ShowFailure(const char* titleHolder, const char* titleFallback, const std::string& server,
                     const GUIString& fallback, QORStatus status);
    void ShowDone(const char* holder, const char* fallback);
    // False with the clear error shown when no verifier key is configured.
    bool HaveVerifierKey(const char* titleHolder, const char* titleFallback);
    bool AcceptTerms();
    // The holder names and default texts of one account request: the failure's title, the
    // status line while it runs, the failure's text and the box after success (none when null).
    struct RequestTexts
    {
        const char* mTitle[2];
        const char* mRunning[2];
        const char* mFailed[2];
        const char* mDone[2];
    };
    // Runs the request with the status dialog; the failure or the success box shown. True on
    // success.
    bool RunRequest(DBProxyOp* op, const RequestTexts& texts);
    // The account servers, or null with the failure shown (ready false: the user must log in
    // first).
    SmartPtr<ServerContext> AccountServers(const RequestTexts& texts, bool ready);

    SmartPtr<AuthContext> mAuth;
    SmartPtr<AsyncOp> mWaiting;
    SmartPtr<TOUDialog> mTOU;
};

// The running lobby's account logic, null when none.
AccountLogic* LobbyGetAccountLogic();
// The logged-in user's authentication context (user name and password as wide text), or null.
AuthContext* GetLobbyAuthContext();
// Logs the user out (nothing when nobody is logged in).
void LobbyLogout();

} // namespace QORAPI
