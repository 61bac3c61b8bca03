// The frame record: one CSV line per frame, written through the C library's buffer so a frame pays no sync.
#include "app/FrameRecord.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvel::app {

bool FrameRecord::Open(const std::string& path, std::string* error) {
    Close();
    // Streamed as the run goes (a watcher reads it through a pipe as it grows), so it does not go through the
    // atomic writer; a link planted at the name is still refused rather than written through.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    file_ = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (!file_) {
        *error = "cannot write the frame record " + path + ": " + std::strerror(errno);
        if (fd >= 0) close(fd);
        return false;
    }
    path_ = path;
    failed_ = std::fputs("frame,update_ms,draw_ms,present_ms,presented\n", file_) < 0;
    return true;
}

void FrameRecord::Add(int frame, double updateMs, double drawMs, double presentMs, bool presented) {
    if (!file_) return;
    if (std::fprintf(file_, "%d,%.3f,%.3f,%.3f,%d\n", frame, updateMs, drawMs, presentMs, presented ? 1 : 0) < 0)
        failed_ = true;
    // The first picture is out at once, for whoever watches the file (start-up is timed by it).
    if (frame == 0 && std::fflush(file_) != 0) failed_ = true;
}

bool FrameRecord::Close(std::string* error) {
    if (!file_) return true;
    const bool ok = std::fclose(file_) == 0 && !failed_;
    file_ = nullptr;
    if (!ok && error) *error = "the frame record " + path_ + " is incomplete";
    return ok;
}

}  // namespace quorvel::app
