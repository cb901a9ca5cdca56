// vhlobbyserver: the project's loopback lobby server. Each service listens at --<service> PORT
// (0: the system's choice) on 127.0.0.1 only; the ports of a --config file are the defaults. Once
// ready it prints "vhlobbyserver <service> 127.0.0.1:<port>" for each service, then
// "vhlobbyserver ready". It stops on SIGINT or SIGTERM, when its standard input closes, and after
// --time-limit seconds. --faults FILE loads a fault script. --documents DIR (or a "documents DIR"
// line of the configuration, relative to its folder) is the folder the HTTP service serves.
//
// The directory's tree comes from the --config file: "dir <path>" and "entry <directory> <name>
// <listener>" lines; a "ping-sockets N" line there is the default of --ping-sockets.
// --dir-split N splits the directory's replies into messages of N entities.
// Authentication: "auth-key <file>" names the committed pair's private half and
// "auth-service-key <file>" the service key (both relative to the configuration's folder), and "account <name> <password> <community> <trust>" lines the accounts;
// --auth-challenge 1 sends challenges, --auth-fault <name> scripts a fault of the login (none,
// no-certificate2, bad-signature, replaced-key-block, challenge-then-refuse).
// The database proxy ("dbproxy", after "authentication", whose keys sign its certificate):
// "version <product> <latest>", "patch <product> <from-version> <text>" and "module <number>
// <version>" lines; --dbproxy-parts
// N splits every reply into N parts.
// --state DIR keeps the accounts (those of the configuration and those made through the database
// proxy) in DIR/accounts, so that they survive a restart; without it they live as long as the
// process. A state file that cannot be read stops the server with the reason.
// Routing ("routing", after "authentication" for peer-authenticated connections): --routing-trace
// 1 prints every request body it receives; "chat-room <name>" lines are the standing chat rooms,
// there from the start and kept when empty.
// Contest calls ("contest", after "authentication", whose keys sign its certificate).
// FTP ("ftp"): --ftp-root DIR is the folder it serves, --ftp-fault NAME scripts one of its faults.
// File push ("filepush", after "authentication"): --push-root DIR receives the files,
// --push-fault NAME scripts one of its faults.
// --ping-sockets N adds N ping services (their own ports, printed as "ping"); of those, the last
// --ping-silent K never answer a datagram and the --ping-wrong-nonce K before them answer with a
// wrong nonce.
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "HTTPService.h"
#include "AuthenticationService.h"
#include "ContestService.h"
#include "DBProxyService.h"
#include "FTPService.h"
#include "FilePushService.h"
#include "RoutingService.h"
#include "PeerAuthClient.h"
#include "DirectoryService.h"
#include "LobbyServer.h"

namespace {

constexpr int kExitRefused = 2;

VHLobby::LobbyServer* gServer = nullptr;

void OnSignal(int)
{
    if (gServer != nullptr)
        gServer->RequestStop();
}

int Refuse(const std::string& why)
{
    std::fprintf(stderr, "vhlobbyserver: %s\n", why.c_str());
    return kExitRefused;
}

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::stringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

// "PORT" or "127.0.0.1:PORT"; false for any other address or a bad port.
bool ParsePort(const std::string& text, uint16_t& port, std::string& error)
{
    std::string number = text;
    const size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        const std::string host = text.substr(0, colon);
        if (host != "127.0.0.1") {
            error = "only 127.0.0.1 is served, not " + host;
            return false;
        }
        number = text.substr(colon + 1);
    }
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0' || value < 0 || value > 65535) {
        error = "bad port " + text;
        return false;
    }
    port = static_cast<uint16_t>(value);
    return true;
}

bool IsService(const std::string& name)
{
    for (const std::string& known : VHLobby::ServiceNames())
        if (known == name)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, uint16_t> ports;
    std::vector<std::string> order;
    std::string faultsPath;
    std::string ftpRoot;
    std::string ftpFault;
    std::string pushRoot;
    std::string pushFault;
    uint64_t timeLimitMs = 0;
    // The directory's tree and the ping sockets.
    VHLobby::DirectoryService tree;
    long dirSplit = 0;
    long pingSockets = 0;
    long pingSilent = 0;
    long pingWrongNonce = 0;
    // Authentication.
    std::string authKey;
    std::string authServiceKey;
    std::vector<std::vector<std::string>> accounts;
    long authChallenge = 0;
    // The database proxy.
    std::vector<std::pair<std::string, std::string>> latestVersions;
    std::vector<std::pair<unsigned, unsigned>> modules;
    std::vector<VHLobby::DBProxyService::Patch> patches;
    long dbproxyParts = 1;
    // Routing: --routing-trace 1 prints every request body it receives.
    long routingTrace = 0;
    // The standing chat rooms ("chat-room <name>", the rest of the line).
    std::vector<std::wstring> standingRooms;
    VHLobby::AuthenticationService::Fault authFault = VHLobby::AuthenticationService::Fault::None;
    // The account store.
    std::string stateFolder;
    auto readCount = [](const std::string& text, long& out) {
        char* end = nullptr;
        out = std::strtol(text.c_str(), &end, 10);
        return !text.empty() && *end == '\0' && out >= 0 && out <= 1000;
    };
    auto setPort = [&](const std::string& service, uint16_t port) {
        if (ports.find(service) == ports.end())
            order.push_back(service);
        ports[service] = port;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option.rfind("--", 0) != 0 || i + 1 >= argc)
            return Refuse("usage: vhlobbyserver [--config FILE] [--<service> PORT]... "
                          "[--time-limit SECONDS] [--faults FILE] [--documents DIR]");
        const std::string value = argv[++i];
        const std::string name = option.substr(2);
        std::string error;
        if (name == "address") {
            if (value != "127.0.0.1")
                return Refuse("only 127.0.0.1 is served, not " + value);
        } else if (name == "config") {
            std::string text;
            if (!ReadText(value, text))
                return Refuse("cannot read " + value);
            std::istringstream lines(text);
            std::string line;
            while (std::getline(lines, line)) {
                const size_t hash = line.find('#');
                if (hash != std::string::npos)
                    line.erase(hash);
                std::istringstream words(line);
                std::string service, portText;
                if (!(words >> service))
                    continue;
                if (service == "documents") {
                    std::string folder;
                    if (!(words >> folder))
                        return Refuse(value + ": bad line: " + line);
                    const size_t slash = value.rfind('/');
                    if (folder[0] != '/' && slash != std::string::npos)
                        folder = value.substr(0, slash + 1) + folder;
                    VHLobby::HTTPService::SetDocuments(folder);
                    continue;
                }
                if (service == "auth-key" || service == "auth-service-key" ||
                    service == "account") {
                    std::vector<std::string> fields;
                    std::string field;
                    while (words >> field)
                        fields.push_back(field);
                    if (service != "account" && fields.size() == 1) {
                        // Relative to the configuration's folder.
                        const size_t slash = value.rfind('/');
                        (service == "auth-key" ? authKey : authServiceKey) =
                            fields[0][0] == '/' || slash == std::string::npos
                                ? fields[0]
                                : value.substr(0, slash + 1) + fields[0];
                        continue;
                    }
                    if (service == "account" && fields.size() == 4) {
                        accounts.push_back(fields);
                        continue;
                    }
                    return Refuse(value + ": bad line: " + line);
                }
                if (service == "version" || service == "patch") {
                    std::vector<std::string> fields;
                    std::string field;
                    while (words >> field)
                        fields.push_back(field);
                    if (service == "version" && fields.size() == 2) {
                        latestVersions.emplace_back(fields[0], fields[1]);
                        continue;
                    }
                    if (service == "patch" && fields.size() == 3) {
                        patches.push_back({fields[0], fields[1], std::string(), fields[2]});
                        continue;
                    }
                    return Refuse(value + ": bad line: " + line);
                }
                if (service == "chat-room") {
                    std::string room;
                    std::getline(words >> std::ws, room);
                    while (!room.empty() && std::isspace(static_cast<unsigned char>(room.back())))
                        room.pop_back();
                    if (room.empty())
                        return Refuse(value + ": bad line: " + line);
                    standingRooms.push_back(std::wstring(room.begin(), room.end()));
                    continue;
                }
                // "module <number> <version>": a module of the patch server.
                if (service == "module") {
                    unsigned module = 0;
                    unsigned version = 0;
                    std::string extra;
                    if (!(words >> module >> version) || (words >> extra) || module > 0xFFFF ||
                        version > 0xFFFF)
                        return Refuse(value + ": bad line: " + line);
                    modules.emplace_back(module, version);
                    continue;
                }
                if (service == "ping-sockets") {
                    std::string count, extra;
                    if (!(words >> count) || !readCount(count, pingSockets) || (words >> extra))
                        return Refuse(value + ": bad line: " + line);
                    continue;
                }
                if (service == "dir" || service == "entry") {
                    std::string path, entryName, listener, extra;
                    const bool good =
                        service == "dir"
                            ? static_cast<bool>(words >> path) && path[0] == '/'
                            : static_cast<bool>(words >> path >> entryName >> listener) &&
                                  path[0] == '/';
                    if (!good || (words >> extra))
                        return Refuse(value + ": bad line: " + line);
                    if (service == "dir")
                        tree.AddDirectory(path);
                    else
                        tree.AddEntry(path, entryName, listener);
                    continue;
                }
                uint16_t port = 0;
                if (!(words >> portText) || !IsService(service) ||
                    !ParsePort(portText, port, error))
                    return Refuse(value + ": bad line: " + line);
                setPort(service, port);
            }
        } else if (name == "time-limit") {
            char* end = nullptr;
            const double seconds = std::strtod(value.c_str(), &end);
            if (*end != '\0' || seconds <= 0)
                return Refuse("bad time limit " + value);
            timeLimitMs = static_cast<uint64_t>(seconds * 1000);
        } else if (name == "faults") {
            faultsPath = value;
        } else if (name == "documents") {
            VHLobby::HTTPService::SetDocuments(value);
        } else if (name == "ftp-root") {
            ftpRoot = value;
        } else if (name == "ftp-fault") {
            if (!VHLobby::FTPService().SetFault(value))
                return Refuse("unknown fault " + value + " for " + option);
            ftpFault = value;
        } else if (name == "push-root") {
            pushRoot = value;
        } else if (name == "push-fault") {
            if (!VHLobby::FilePushService(nullptr).SetFault(value))
                return Refuse("unknown fault " + value + " for " + option);
            pushFault = value;
        } else if (name == "state") {
            stateFolder = value;
        } else if (name == "dbproxy-parts") {
            if (!readCount(value, dbproxyParts) || dbproxyParts == 0)
                return Refuse("bad --dbproxy-parts " + value);
        } else if (name == "routing-trace") {
            if (!readCount(value, routingTrace))
                return Refuse("bad value " + value + " for " + option);
        } else if (name == "auth-challenge") {
            if (!readCount(value, authChallenge))
                return Refuse("bad value " + value + " for " + option);
        } else if (name == "auth-fault") {
            if (!VHLobby::AuthenticationService::ParseFault(value, authFault))
                return Refuse("unknown fault " + value + " for " + option);
        } else if (name == "dir-split" || name == "ping-sockets" || name == "ping-silent" ||
                   name == "ping-wrong-nonce") {
            long& count = name == "dir-split"      ? dirSplit
                          : name == "ping-sockets" ? pingSockets
                          : name == "ping-silent"  ? pingSilent
                                                   : pingWrongNonce;
            if (!readCount(value, count))
                return Refuse("bad count " + value + " for " + option);
        } else if (IsService(name)) {
            uint16_t port = 0;
            if (!ParsePort(value, port, error))
                return Refuse(error);
            setPort(name, port);
        } else {
            return Refuse("unknown option " + option);
        }
    }
    if (order.empty() && pingSockets == 0)
        return Refuse("no service to serve");
    if (pingSilent + pingWrongNonce > pingSockets)
        return Refuse("more silent and wrong-nonce ping sockets than ping sockets");

    VHLobby::LobbyServer server;
    if (!faultsPath.empty()) {
        std::string text;
        std::string error;
        std::vector<VHLobby::FaultRule> rules;
        if (!ReadText(faultsPath, text))
            return Refuse("cannot read " + faultsPath);
        if (!VHLobby::ParseFaultScript(text, rules, error))
            return Refuse(error);
        for (const VHLobby::FaultRule& rule : rules)
            server.AddFault(rule);
    }
    VHLobby::AuthenticationService* authenticationService = nullptr;
    auto store = std::make_shared<VHLobby::AccountStore>();
    if (!stateFolder.empty()) {
        std::string stateError;
        if (!store->Open(stateFolder, stateError))
            return Refuse(stateError);
    }
    for (const std::string& service : order) {
        if (service == "dbproxy") {
            if (authenticationService == nullptr)
                return Refuse("dbproxy needs the authentication service before it");
            auto proxy = std::make_unique<VHLobby::DBProxyService>(
                authenticationService
                    ->MakeServerPeerData(1, "dbproxy", QORAPI::PeerAuthClient::kDefaultServerTrust)
                    .get());
            for (const auto& latest : latestVersions)
                proxy->SetLatestVersion(latest.first, latest.second);
            for (VHLobby::DBProxyService::Patch& patch : patches) {
                const auto latest =
                    std::find_if(latestVersions.begin(), latestVersions.end(),
                                 [&](const auto& entry) { return entry.first == patch.mProduct; });
                if (latest != latestVersions.end())
                    patch.mNewVersion = latest->second;
                proxy->AddPatch(patch);
            }
            for (const auto& module : modules)
                proxy->AddModule(static_cast<uint16_t>(module.first),
                                 static_cast<uint16_t>(module.second));
            proxy->SetParts(static_cast<uint32_t>(dbproxyParts));
            proxy->SetAccounts(authenticationService->Store(), authenticationService->ServiceKey());
            server.AddService(std::move(proxy), ports[service]);
            continue;
        }
        if (service == "routing" || service == "routing2") {
            // With authentication before it, routing accepts type-2 peer authentication.
            auto routing = std::make_unique<VHLobby::RoutingService>(
                authenticationService == nullptr
                    ? nullptr
                    : authenticationService
                          ->MakeServerPeerData(1, service.c_str(),
                                               QORAPI::PeerAuthClient::kDefaultServerTrust)
                          .get());
            routing->SetName(service == "routing2" ? "routing2" : "routing");
            routing->SetTrace(routingTrace != 0);
            for (const std::wstring& room : standingRooms)
                routing->AddStandingRoom(room);
            server.AddService(std::move(routing), ports[service]);
            continue;
        }
        if (service == "ftp") {
            auto ftp = std::make_unique<VHLobby::FTPService>();
            ftp->SetRoot(ftpRoot);
            ftp->SetFault(ftpFault);
            server.AddService(std::move(ftp), ports[service]);
            continue;
        }
        if (service == "filepush") {
            if (authenticationService == nullptr)
                return Refuse("filepush needs the authentication service before it");
            auto push = std::make_unique<VHLobby::FilePushService>(
                authenticationService
                    ->MakeServerPeerData(1, "filepush", QORAPI::PeerAuthClient::kDefaultServerTrust)
                    .get());
            push->SetRoot(pushRoot);
            push->SetFault(pushFault);
            server.AddService(std::move(push), ports[service]);
            continue;
        }
        if (service == "contest") {
            if (authenticationService == nullptr)
                return Refuse("contest needs the authentication service before it");
            server.AddService(std::make_unique<VHLobby::ContestService>(
                                  authenticationService
                                      ->MakeServerPeerData(
                                          1, "contest", QORAPI::PeerAuthClient::kDefaultServerTrust)
                                      .get()),
                              ports[service]);
            continue;
        }
        if (service == "directory") {
            auto directory = std::make_unique<VHLobby::DirectoryService>(tree);
            directory->SetSplit(static_cast<uint32_t>(dirSplit));
            server.AddService(std::move(directory), ports[service]);
            continue;
        }
        if (service == "authentication") {
            auto authentication = std::make_unique<VHLobby::AuthenticationService>(store);
            for (const std::vector<std::string>& account : accounts)
                authentication->AddAccount(account[0], account[1], account[2],
                                           static_cast<uint16_t>(std::atoi(account[3].c_str())));
            std::string keyError;
            if (!authentication->LoadPairKey(authKey, authServiceKey, keyError))
                return Refuse(keyError);
            std::string saveError;
            if (!store->Save(saveError))
                return Refuse(saveError);
            authentication->SetChallenges(authChallenge != 0);
            authentication->SetFault(authFault);
            authenticationService = authentication.get();
            server.AddService(std::move(authentication), ports[service]);
            continue;
        }
        server.AddService(VHLobby::MakeService(service), ports[service]);
    }
    for (long i = 0; i < pingSockets; ++i) {
        using Mode = VHLobby::CommonService::PingMode;
        const Mode mode = i >= pingSockets - pingSilent                    ? Mode::Silent
                          : i >= pingSockets - pingSilent - pingWrongNonce ? Mode::WrongNonce
                                                                           : Mode::Answer;
        server.AddService(std::make_unique<VHLobby::CommonService>("ping", mode), 0);
    }
    std::string error;
    if (!server.Open(error)) {
        std::fprintf(stderr, "vhlobbyserver: %s\n", error.c_str());
        return 1;
    }

    gServer = &server;
    struct sigaction action = {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    server.WatchInput(STDIN_FILENO);

    for (size_t i = 0; i < server.GetServiceCount(); ++i)
        std::printf("vhlobbyserver %s 127.0.0.1:%u\n", server.GetServiceName(i),
                    static_cast<unsigned>(server.GetServicePort(i)));
    std::printf("vhlobbyserver ready\n");
    std::fflush(stdout);
    server.Run(timeLimitMs);
    gServer = nullptr;
    return 0;
}
