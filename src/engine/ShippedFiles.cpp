// The shipped-file door: root search, name checks, and the plain-file reader for programs without a platform.
#include "engine/ShippedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorvel::engine {

namespace {

struct State {
    ShippedFiles::Reader reader;
    std::vector<std::string> roots = DefaultRoots();

    static std::vector<std::string> DefaultRoots() {
        // A build run from its own tree finds its assets without being told; Startup names the real ones.
#if defined(QUORVEL_SOURCE_ASSETS_DIR) && defined(QUORVEL_BUILT_ASSETS_DIR)
        return {QUORVEL_SOURCE_ASSETS_DIR, QUORVEL_BUILT_ASSETS_DIR};
#else
        return {"assets"};
#endif
    }
};

State& S() {
    static State s;
    return s;
}

bool SafeRelative(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    // No part of the name may be "..": "a..b" is a plain name, "../x" and "a/../b" are not.
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = name.find('/', start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace

void ShippedFiles::SetReader(Reader reader) { S().reader = std::move(reader); }
void ShippedFiles::SetRoots(std::vector<std::string> roots) { S().roots = std::move(roots); }
const std::vector<std::string>& ShippedFiles::Roots() { return S().roots; }

void ShippedFiles::SetAssetsRoot(std::string root) {
    auto& roots = S().roots;
    if (roots.empty())
        roots.push_back(std::move(root));
    else
        roots.front() = std::move(root);
}

std::optional<std::string> ShippedFiles::Read(const std::string& relative, std::size_t maxBytes, std::string* error) {
    std::string why;
    if (!SafeRelative(relative)) {
        why = "'" + relative + "' is not a name inside the game's assets";
        if (error) *error = why;
        return std::nullopt;
    }
    std::string first;
    for (const std::string& root : S().roots) {
        const std::string path = root.empty() ? relative : root + "/" + relative;
        auto bytes = S().reader ? S().reader(path, maxBytes, &why) : ReadPlainFile(path, maxBytes, &why);
        if (bytes) return bytes;
        if (first.empty()) first = why;
    }
    if (error) *error = first.empty() ? "no assets folder to read '" + relative + "' from" : first;
    return std::nullopt;
}

std::optional<std::string> ShippedFiles::ReadPlainFile(const std::string& path, std::size_t maxBytes, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = path + " " + why;
        return std::nullopt;
    };
    // Opened without following a FIFO's wait, then checked on the open file itself, so that nothing swapped
    // in between the check and the read is read.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(std::string("cannot be opened (") + std::strerror(errno) + ")");
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return fail("is not a regular file");
    }
    if (std::size_t(st.st_size) > maxBytes) {
        close(fd);
        return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string bytes(std::size_t(st.st_size), '\0');
    std::size_t have = 0;
    // One byte more than allowed is asked for, so a file that grew since fstat is still caught.
    for (;;) {
        if (have == bytes.size()) {
            // Full as fstat said: a byte more tells whether it grew, so that a file read whole is held in a
            // buffer of its own size, not one grown for more.
            char more = 0;
            const ssize_t m = have > maxBytes ? 0 : read(fd, &more, 1);
            if (m < 0 && errno == EINTR) continue;
            if (m < 0) {
                const int e = errno;
                close(fd);
                return fail(std::string("cannot be read (") + std::strerror(e) + ")");
            }
            if (m == 0) break;
            bytes.resize(std::min(maxBytes + 1, bytes.size() + 4096));
            bytes[have++] = more;
            if (have == bytes.size()) continue;
        }
        const ssize_t n = read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            close(fd);
            return fail(std::string("cannot be read (") + std::strerror(e) + ")");
        }
        if (n == 0) break;
        have += std::size_t(n);
    }
    close(fd);
    if (have > maxBytes) return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    bytes.resize(have);
    return bytes;
}

}  // namespace quorvel::engine
