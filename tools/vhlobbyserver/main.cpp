// vhlobbyserver: the project's loopback lobby server. Each service listens at --<service> PORT
// (0: the system's choice) on 127.0.0.1 only; the ports of a --config file are the defaults. Once
// ready it prints "vhlobbyserver <service> 127.0.0.1:<port>" for each service, then
// "vhlobbyserver ready". It stops on SIGINT or SIGTERM, when its standard input closes, and after
// --time-limit seconds. --faults FILE loads a fault script. --documents DIR (or a "documents DIR"
// line of the configuration, relative to its folder) is the folder the HTTP service serves.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include "HTTPService.h"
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
    uint64_t timeLimitMs = 0;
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
        } else if (IsService(name)) {
            uint16_t port = 0;
            if (!ParsePort(value, port, error))
                return Refuse(error);
            setPort(name, port);
        } else {
            return Refuse("unknown option " + option);
        }
    }
    if (order.empty())
        return Refuse("no service to serve");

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
    for (const std::string& service : order)
        server.AddService(VHLobby::MakeService(service), ports[service]);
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
