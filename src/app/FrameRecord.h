// --frame-stats: every frame's update, draw and present times as CSV, for finding stalls.
#pragma once

#include <cstdio>
#include <string>

namespace quorvel::app {

class FrameRecord {
public:
    FrameRecord() = default;
    ~FrameRecord() { Close(); }
    FrameRecord(const FrameRecord&) = delete;
    FrameRecord& operator=(const FrameRecord&) = delete;

    // Creates (or empties) the file and writes the header line. False with a one-line reason.
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return file_ != nullptr; }
    // One line "frame,update_ms,draw_ms,present_ms,presented", frames counted from 0, presented 1 or 0 (a frame
    // that changed nothing on screen is not). Nothing when not open.
    void Add(int frame, double updateMs, double drawMs, double presentMs, bool presented = true);
    // False when anything failed to reach the file (a full disk); the reason then names the file.
    bool Close(std::string* error = nullptr);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
};

}  // namespace quorvel::app
