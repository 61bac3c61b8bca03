// Exclusive temporary file, fsync, rename, fsync of the folder.
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace quorvel::engine {

namespace {

std::string RandomSuffix() {
    static std::random_device device;
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Both ends are included: 0 to 35 covers all 36 characters of digits.
    std::uniform_int_distribution<int> pick(0, 35);
    std::string out;
    for (int i = 0; i < 12; ++i) out += digits[pick(device)];
    return out;
}

// Loops because write may take fewer bytes than asked: with 10 bytes left and 4 taken, the next
// call starts at the fifth. An interrupted call is retried, and a result of 0 counts as failure so
// the loop cannot spin.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    const auto fail = [&](const std::string& why) {
        *error = "cannot write " + path + ": " + why;
        return false;
    };
    struct stat target {};
    // lstat looks at a link itself rather than at what it points to. A path that does not exist
    // yet passes.
    if (lstat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
        return fail("it exists and is not a regular file");
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const std::string base = std::filesystem::path(path).filename().string();
    if (base.empty()) return fail("it names a folder");

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        // Staying in the same folder keeps both names on one file system, which rename needs.
        temp = (folder / ("." + base + "." + RandomSuffix() + ".tmp")).string();
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name that is already taken earns another try, up to 16 in all.
        if (fd < 0 && errno != EEXIST) return fail(std::strerror(errno));
    }
    if (fd < 0) return fail("no free temporary name");
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    // Saved before close, which may change errno.
    const int writeErrno = errno;
    // close stands first in the test so that it runs even after a failed write.
    if (close(fd) != 0 || !written) {
        unlink(temp.c_str());
        return fail(std::strerror(written ? errno : writeErrno));
    }
    // Checked again just before the rename: a link planted meanwhile is not replaced either.
    if (lstat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        unlink(temp.c_str());
        return fail("it exists and is not a regular file");
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        unlink(temp.c_str());
        return fail(std::strerror(e));
    }
    // The new name itself must survive a crash too.
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // Best effort: the rename has already happened, so a failure here still returns true.
        fsync(dir);
        close(dir);
    }
    return true;
}

}  // namespace quorvel::engine
