// A real HTTPS file host on loopback for one test program: fresh certificates made with openssl, the
// python3 server of feed_server.py on free ports, stopped (by its own pid) when the program's tests end.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/TempFolder.h"

namespace quorvel::test {

class HttpsServer {
public:
    HttpsServer() {
        const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
        std::filesystem::create_directories(Root());
        const std::string certs = "sh '" + (here / "make_certs.sh").string() + "' '" + folder_.Path() + "'";
        if (std::system(certs.c_str()) != 0) {
            problem_ = "openssl could not make the test certificates";
            return;
        }
        int toServer[2], fromServer[2];
        if (pipe(toServer) != 0 || pipe(fromServer) != 0) {
            problem_ = "no pipes";
            return;
        }
        const std::string script = (here / "feed_server.py").string();
        std::vector<std::string> args = {"python3", script, "--root", Root(), "--cert", CertFile(), "--key",
                                         folder_.File("key.pem"), "--bad-cert", folder_.File("bad-cert.pem"),
                                         "--bad-key", folder_.File("bad-key.pem"), "--log", LogFile()};
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toServer[0], 0);
            dup2(fromServer[1], 1);
            close(toServer[1]);
            close(fromServer[0]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp("python3", argv.data());
            _exit(127);
        }
        close(toServer[0]);
        close(fromServer[1]);
        input_ = toServer[1];
        // The first line names the ports; the server is listening once it is written.
        std::string line;
        char c = 0;
        while (read(fromServer[0], &c, 1) == 1 && c != '\n') line += c;
        close(fromServer[0]);
        const auto ports = nlohmann::json::parse(line, nullptr, false);
        if (ports.is_discarded() || !ports.contains("https")) {
            problem_ = "the python3 test server did not start";
            return;
        }
        httpsPort_ = ports["https"].get<int>();
        badPort_ = ports["bad"].get<int>();
        httpPort_ = ports["http"].get<int>();
    }
    ~HttpsServer() {
        if (input_ >= 0) close(input_);  // the server ends when its input closes
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    // Empty when the server runs.
    const std::string& Problem() const { return problem_; }

    std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(httpsPort_) + path; }
    std::string UntrustedUrl(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(badPort_) + path;
    }
    std::string PlainUrl(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(httpPort_) + path; }

    // Files under /files/ come from here.
    std::string Root() const { return folder_.File("root"); }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(std::filesystem::path(Root()) / name, std::ios::binary) << bytes;
    }
    std::string CertFile() const { return folder_.File("cert.pem"); }

    // Request paths in arrival order; ForgetRequests starts a fresh list.
    std::vector<std::string> Requests() const {
        std::ifstream in(LogFile());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    void ForgetRequests() const { std::ofstream(LogFile(), std::ios::trunc); }

private:
    std::string LogFile() const { return folder_.File("requests.log"); }

    TempFolder folder_;
    std::string problem_;
    pid_t pid_ = -1;
    int input_ = -1;
    int httpsPort_ = 0, badPort_ = 0, httpPort_ = 0;
};

}  // namespace quorvel::test
