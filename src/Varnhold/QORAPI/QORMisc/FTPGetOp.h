// One file fetched by FTP (the RFC 959 subset of a passive download): USER, PASS when the server
// asks for it (331), CWD to the remote directory when there is one, TYPE, PASV, REST when resuming
// a local file, RETR; then the data connection's bytes up to its close go to the local file or to
// memory, and the transfer's final reply (226 or 250) ends the op. Every reply line is outside
// input: its code must be an accepted one and the PASV port six numbers in range. The data
// connection goes to the control connection's server at the PASV port, whatever address the
// reply names, so a reply cannot send the client elsewhere. A reply spanning several lines
// ("code-") runs to the line that starts with the same code and a blank. Nothing is logged.
#pragma once

#include <cstdint>
#include <string>

#include "AsyncOpTracker.h"
#include "AsyncSocket.h"
#include "ChildSteps.h"
#include "IPAddr.h"
#include "SocketOps.h"

namespace QORAPI {

class FTPGetOp : public AsyncOpWithTracker
{
public:
    enum State : int32_t
    {
        State_Greeting = 0,
        State_User = 1,
        State_Pass = 2,
        State_Cwd = 3,
        State_Type = 4,
        State_Pasv = 5,
        State_Rest = 6,
        State_Retr = 7,
        // After the data connection's close: the transfer's final reply.
        State_Done = 8,
    };

    FTPGetOp(const std::string& host, const std::string& remotePath);
    // A literal path is a path, never the credentials flag of the location form.
    FTPGetOp(const std::string& host, const char* remotePath)
        : FTPGetOp(host, std::string(remotePath))
    {}
    // "ftp://[user[:password]@]host[:port]/path"; with takeCredentials the user and password come
    // from before the authority's '@'.
    FTPGetOp(const std::string& url, bool takeCredentials);

    void SetRemotePath(const std::string& path);
    void SetRecvChunkCompletion(AsyncOpCompletion* completion, uint32_t chunkSize);
    // Takes "user[:password]@" off the front of the authority of text (up to its first '/').
    void ExtractUserNameAndPasswordFromURL(std::string& text);

    // The code of a reply line (its three leading digits); -1 when it does not start with them.
    static int32_t ReplyCode(const std::string& line);
    static bool IsAcceptedCode(int32_t code);
    // The port of a PASV reply's "(h1,h2,h3,h4,p1,p2)": false unless six numbers of 0 to 255.
    static bool ParsePasvPort(const std::string& line, unsigned short& port);

    std::string mHost;
    std::string mRemotePath;
    std::string mRemoteDir;
    std::string mRemoteFile;
    std::string mLocalPath;
    std::string mUserName = "anonymous";
    std::string mPassword = "anonymous";
    bool mImageMode = true;
    bool mResume = false;

    const ConstSmartPtr<ByteBuffer>& GetContent() const { return mContent; }
    int32_t GetLastReplyCode() const { return mLastReplyCode; }
    State GetState() const { return mState; }
    const IPAddr& GetDataAddress() const { return mDataAddress; }
    int64_t GetRestartOffset() const { return mRestartOffset; }

protected:
    void RunHook() override;
    void CleanupHook() override;
    void CallbackHook(AsyncOp* child, int32_t identifier) override;

private:
    enum Kind : int32_t
    {
        Kind_Send = 0,
        Kind_ControlConnected = 1,
        Kind_Line = 2,
        Kind_DataConnected = 3,
        Kind_Content = 4,
    };

    void Launch(SocketOp* op, Kind kind);
    void Handle(AsyncOp* op, Kind kind);
    void HandleLine(const std::string& line);
    void Send(State state, const std::string& command);
    void RecvLine();
    void Next(State after);
    void StartContent();

    SmartPtr<AsyncSocket> mControl;
    SmartPtr<AsyncSocket> mData;
    ConstSmartPtr<ByteBuffer> mContent;
    SmartPtr<AsyncOpCompletion> mProgress;
    uint32_t mChunkSize = 0;
    int32_t mLastReplyCode = 0;
    IPAddr mServer;
    IPAddr mDataAddress;
    int64_t mRestartOffset = 0;
    State mState = State_Greeting;
    // The code of a multi-line reply being read; -1 none.
    int32_t mMultiLineCode = -1;
    bool mContentDone = false;
    QORStatus mContentStatus = QS_Success;
    bool mFinalReply = false;
    ChildSteps mSteps;
};

} // namespace QORAPI
