// Runs a shell command line for a test and hands back what it printed and its exit status.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace quorvel::test {

// Output (stdout; add 2>&1 to the line for stderr too) and exit status, -1 when it did not exit normally.
inline std::pair<std::string, int> RunCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (pipe && fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    const int status = pipe ? pclose(pipe) : -1;
    return {out, status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace quorvel::test
