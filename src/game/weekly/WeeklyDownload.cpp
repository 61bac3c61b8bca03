// Temporary file, check, then rename: the stored file is either the old one or a good new one.
#include "game/weekly/WeeklyDownload.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Files.h"
#include "leveldoc/Level.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// Makes a fresh empty file beside path; empty when the folder cannot take one.
std::string MakeTempFile(const std::string& path) {
    const fs::path target(path);
    std::string pattern = (target.parent_path() / (std::string(WeeklyDownload::kTempPrefix) + "XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return {};
    ::close(fd);
    return pattern;
}

// The body is already capped by the transfer; the bounded reader catches a file that grew anyway.
bool ReadCapped(const std::string& path, std::size_t cap, std::string& out) {
    auto text = ReadRegularFile(path, cap == 0 ? MaxLevelBytes : cap, nullptr);
    if (!text) return false;
    out = std::move(*text);
    return true;
}

}  // namespace

WeeklyDownload::WeeklyDownload(engine::IHttpClient* client, const std::string& url, std::string path,
                               std::size_t maxBytes, Check check)
    : path_(std::move(path)), maxBytes_(maxBytes), check_(std::move(check)) {
    if (!client) {
        outcome_ = Outcome::NetworkError;
        error_ = "cannot fetch " + url + ": this run has no network client";
        return;
    }
    tempPath_ = MakeTempFile(path_);
    if (tempPath_.empty()) {
        outcome_ = Outcome::NetworkError;
        error_ = "cannot fetch " + url + ": no temporary file can be made beside " + path_;
        return;
    }
    request_ = client->Get(url, tempPath_, engine::HttpGetOptions{maxBytes_});
}

WeeklyDownload::~WeeklyDownload() {
    request_.reset();
    if (!tempPath_.empty()) std::remove(tempPath_.c_str());
}

WeeklyDownload::Outcome WeeklyDownload::Update() {
    if (outcome_ == Outcome::Pending && request_ && request_->IsDone()) Settle();
    return outcome_;
}

void WeeklyDownload::Settle() {
    if (request_->IsNetworkError() || request_->IsHttpError()) {
        outcome_ = request_->IsHttpError() ? Outcome::HttpError : Outcome::NetworkError;
        error_ = request_->Error().empty() ? "the download of " + path_ + " failed" : request_->Error();
    } else {
        std::string body, why;
        if (!ReadCapped(tempPath_, maxBytes_, body)) {
            outcome_ = Outcome::Refused;
            error_ = "the download for " + path_ + " cannot be read back or is too large";
        } else if (check_ && !check_(body, &why)) {
            outcome_ = Outcome::Refused;
            error_ = "the download for " + path_ + " is not usable: " + why;
        } else if (std::string why; !engine::WriteFileAtomically(path_, body, &why)) {
            // Written whole and synced, and never over a link or a device planted at the name.
            outcome_ = Outcome::NetworkError;
            error_ = "cannot put the download in place: " + why;
        } else {
            outcome_ = Outcome::Saved;
        }
    }
    request_.reset();
    if (!tempPath_.empty()) {
        std::remove(tempPath_.c_str());
        tempPath_.clear();
    }
}

void WeeklyDownload::RemoveLeftovers(const std::string& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kTempPrefix, 0) == 0 && it->is_regular_file(ec)) fs::remove(it->path(), ec);
    }
}

}  // namespace quorvel
