// GETs over libcurl's multi interface, advanced by Poll() on the game thread; nothing here waits.
#include "platform/http/CurlHttpClient.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace quorvel::platform {

namespace {

// Downloads files over HTTPS, a few at a time. Get makes a Transfer that is shared by the request
// handed to the caller and by Multi, which holds it in its queue, then among the running ones,
// until Finish records the outcome. Poll has to be called again and again for anything to move;
// the caller then reads the result from the request. A request destroyed early cancels its
// transfer, and it holds Multi weakly, so it may outlive the client. A Get refused at the start
// returns a request that is already done and skips the queue.
struct Transfer {
    std::string url;
    std::string path;
    // Zero means no limit, both here and in Begin.
    std::size_t maxBytes = 0;
    CURL* easy = nullptr;
    std::FILE* file = nullptr;
    std::size_t received = 0;
    // This flag and writeFailed remember why WriteBody stopped, since libcurl reports the same
    // write error for both.
    bool tooLarge = false;
    bool writeFailed = false;
    bool done = false;
    bool networkError = false;
    bool httpError = false;
    long code = 0;
    std::string error;
    // libcurl writes into this while the easy handle lives, so the Transfer must outlive its
    // handle; Close cleans up the handle first.
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Counted here rather than trusted to a length header: a server may send no length, or lie.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The check comes before the write, so the file does not pass the limit: with maxBytes 1000
    // and 900 received, a block of 200 is refused whole. Returning 0 for a block that has bytes
    // makes libcurl abort the transfer.
    if (t->maxBytes && t->received + bytes > t->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    if (bytes && std::fwrite(data, 1, bytes, t->file) != bytes) {
        t->writeFailed = true;
        return 0;
    }
    t->received += bytes;
    return bytes;
}

bool StartsWithHttps(const std::string& url) {
    static const std::string scheme = "https://";
    // The bare scheme with nothing after it is refused too. The length check also keeps std::equal
    // within the url.
    if (url.size() <= scheme.size()) return false;
    return std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Every connection verifies against the one store made at start-up.
CURLcode UseSharedStore(CURL*, void* sslContext, void* store) {
    // set1 takes a reference of its own, so a context that is freed gives back its share and
    // leaves the store alive for the next connection.
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<X509_STORE*>(store));
    return CURLE_OK;
}

// True when the folder holds certificates under their subject-hash names ("5ad8a5d6.0"), the form
// OpenSSL's folder lookup finds issuers by.
bool HasHashedCertificates(const std::string& folder) {
    std::error_code ec;
    // A folder that cannot be opened or read on sets ec, which ends the loop without an exception,
    // and the answer is false.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto dot = name.find('.');
        // The dot must stand right after eight characters and have something behind it; a name
        // without a dot gives npos and fails here as well. The fixed offsets below rely on this.
        if (dot != 8 || dot + 1 >= name.size()) continue;
        const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
        const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
        if (std::all_of(name.begin(), name.begin() + 8, isHex) && std::all_of(name.begin() + 9, name.end(), isDigit))
            return true;
    }
    return false;
}

// ok turns false when the file does not open. An empty file counts as read, and the constructor
// then rejects it for holding no certificate header.
std::string ReadWhole(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    *ok = static_cast<bool>(in) || in.eof();
    return text.str();
}

}  // namespace

// The client owns this through a shared_ptr and the requests hold weak ones, so a request can tell
// whether the client still exists.
struct CurlHttpClient::Multi {
    Options options;
    CURLM* handle = nullptr;
    // Set once curl_global_init has succeeded, so the destructor balances that call only when it
    // is due.
    bool globalInit = false;
    std::string setupError;
    // The system's certificates and the extra ones, set up once at start-up and shared by every connection:
    // loading them per connection costs some 20 ms of the frame that opens it.
    X509_STORE* caStore = nullptr;
    // Waiting transfers have neither a file nor a curl handle yet; Begin gives them both.
    std::deque<std::shared_ptr<Transfer>> queued;
    // Transfers added to the multi handle; a transfer stands in at most one of the two lists.
    std::vector<std::shared_ptr<Transfer>> running;

    // The order matters: easy handles leave the multi handle before it is cleaned up, the
    // certificate store goes after the connections that use it, and libcurl's global state goes
    // last.
    ~Multi() {
        for (auto& t : running) Close(*t, false);
        running.clear();
        queued.clear();
        if (handle) curl_multi_cleanup(handle);
        if (caStore) X509_STORE_free(caStore);
        if (globalInit) curl_global_cleanup();
    }

    void Fail(Transfer& t, std::string why) {
        t.done = true;
        t.networkError = true;
        t.error = std::move(why);
    }

    // Detaches the transfer from curl and closes its file; keeps its outcome.
    void Close(Transfer& t, bool keepOutcome) {
        if (t.easy) {
            // An easy handle has to leave the multi handle before it is cleaned up.
            curl_multi_remove_handle(handle, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.file) {
            // fclose writes out what stdio still buffers, so a full disk may show up only here.
            // With keepOutcome set, such a failure turns a success into an error; an earlier error
            // is kept as it is.
            const bool closed = std::fclose(t.file) == 0;
            t.file = nullptr;
            if (keepOutcome && !closed && !t.networkError && !t.httpError) Fail(t, "cannot write " + t.path);
        }
    }

    void Begin(const std::shared_ptr<Transfer>& t) {
        // The file is created, or emptied, when the transfer leaves the queue and not when Get is
        // called.
        t->file = std::fopen(t->path.c_str(), "wb");
        if (!t->file) return Fail(*t, "cannot write " + t->path);
        t->easy = curl_easy_init();
        if (!t->easy) {
            Close(*t, false);
            return Fail(*t, "cannot start a transfer");
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
        // Poll gets this pointer back from a finished handle and uses it to find the owning entry
        // in running.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        // Keeps libcurl from using signals for its timeouts, which do not mix well with threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Cancelling during a name lookup must not wait for the lookup to end.
        curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "quorvel");
        // HTTPS for the first request and for every redirect, with the peer and its name verified.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (caStore) {
            // Clears libcurl's own certificate paths, so it does not load the bundle again for a
            // connection; the callback supplies the shared store.
            curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
            curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
            curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, UseSharedStore);
            curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, caStore);
        }
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
        // An error status ends the transfer at once instead of downloading the error page.
        curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
        // Stops at once a response that announces too great a length; WriteBody catches the ones
        // that do not.
        if (t->maxBytes) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBytes));
        if (curl_multi_add_handle(handle, e) != CURLM_OK) {
            Close(*t, false);
            return Fail(*t, "cannot start a transfer");
        }
        // Added last, so whatever is in running has an open file and a handle known to curl.
        running.push_back(t);
    }

    void Finish(Transfer& t, CURLcode result) {
        long code = 0;
        // Read while the easy handle still exists; it stays 0 when no response came.
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        t.code = code;
        t.done = true;
        if (result == CURLE_OK && code >= 200 && code < 300) {
            // Success, unless closing the file fails below.
        } else if (result == CURLE_OK || result == CURLE_HTTP_RETURNED_ERROR) {
            // FAILONERROR reports statuses of 400 and up as CURLE_HTTP_RETURNED_ERROR. A final
            // status such as 304 ends with CURLE_OK but is outside 200 to 299, so it counts as an
            // error too.
            t.httpError = true;
            t.error = "HTTP " + std::to_string(code) + " from " + t.url;
        } else {
            // Covers whatever is not a status: connection, certificate and timeout errors, but
            // also the size limit and a failed write. The flags are asked before libcurl's text,
            // which would only speak of a write error.
            t.networkError = true;
            if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
                t.error = "the response from " + t.url + " is larger than " + std::to_string(t.maxBytes) + " bytes";
            else if (t.writeFailed)
                t.error = "cannot write " + t.path;
            else
                t.error = (t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(result))) +
                          " (" + t.url + ")";
        }
        // Comes last because the handle was needed above, and because closing the file can still
        // change a success into a failure.
        Close(t, true);
    }

    void StartQueued() {
        // A limit of zero or less still lets one transfer run, or the queue would never move. One
        // that fails in Begin does not enter running, so the loop goes on to the next.
        while (!queued.empty() && static_cast<int>(running.size()) < std::max(1, options.maxTransfers)) {
            auto t = queued.front();
            queued.pop_front();
            Begin(t);
        }
    }

    void Poll() {
        if (!handle) return;
        // Before the perform call, so that a Get made since the last Poll gets going in this one.
        StartQueued();
        if (running.empty()) return;
        int stillRunning = 0;
        curl_multi_perform(handle, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(handle, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Copied now: the message is no longer valid once Finish cleans up the handle.
            const CURLcode result = msg->data.result;
            const auto it = std::find_if(running.begin(), running.end(), [&](const auto& t) { return t.get() == raw; });
            if (it == running.end()) continue;
            // Holds the Transfer alive past the erase while Finish works on it.
            auto keep = *it;
            running.erase(it);
            Finish(*keep, result);
        }
        // Fills the places just freed; these transfers first advance on the next Poll.
        StartQueued();
    }

    // A queued transfer is simply dropped; a running one also gives up its handle and file. One
    // that is in neither list is left alone.
    void Cancel(Transfer* t) {
        const auto q = std::find_if(queued.begin(), queued.end(), [&](const auto& p) { return p.get() == t; });
        if (q != queued.end()) queued.erase(q);
        const auto r = std::find_if(running.begin(), running.end(), [&](const auto& p) { return p.get() == t; });
        if (r != running.end()) {
            auto keep = *r;
            running.erase(r);
            Close(*keep, false);
        }
    }
};

namespace {

class CurlRequest final : public engine::IHttpRequest {
public:
    CurlRequest(std::shared_ptr<Transfer> t, std::weak_ptr<CurlHttpClient::Multi> m) : t_(std::move(t)), m_(std::move(m)) {}
    ~CurlRequest() override {
        // A finished transfer has already left both lists and has nothing to cancel.
        if (t_->done) return;
        // When the client is gone, its destructor has closed the transfer already.
        if (auto multi = m_.lock()) multi->Cancel(t_.get());
    }
    bool IsDone() const override { return t_->done; }
    bool IsNetworkError() const override { return t_->networkError; }
    bool IsHttpError() const override { return t_->httpError; }
    long ResponseCode() const override { return t_->code; }
    const std::string& Error() const override { return t_->error; }

private:
    std::shared_ptr<Transfer> t_;
    std::weak_ptr<CurlHttpClient::Multi> m_;
};

}  // namespace

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

// A failed step does not throw: it leaves a reason in setupError and no multi handle, which Ready
// reports and Get turns into failed requests.
CurlHttpClient::CurlHttpClient(Options options) : multi_(std::make_shared<Multi>()) {
    Multi& m = *multi_;
    m.options = std::move(options);
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        m.setupError = "libcurl cannot start";
        return;
    }
    m.globalInit = true;
    // The system's certificates, where libcurl itself would look for them.
    std::string systemFile, systemFolder;
    // A throwaway handle is asked for libcurl's default certificate paths; the strings are copied
    // before it is cleaned up.
    if (CURL* probe = curl_easy_init()) {
        char* file = nullptr;
        char* folder = nullptr;
        if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &file) == CURLE_OK && file) systemFile = file;
        if (curl_easy_getinfo(probe, CURLINFO_CAPATH, &folder) == CURLE_OK && folder) systemFolder = folder;
        curl_easy_cleanup(probe);
    }
    m.caStore = X509_STORE_new();
    if (m.caStore) {
        std::error_code ec;
        // The error_code overloads make an unreadable path count as missing instead of throwing.
        const bool haveFile = !systemFile.empty() && std::filesystem::is_regular_file(systemFile, ec);
        const bool haveFolder = !systemFolder.empty() && std::filesystem::is_directory(systemFolder, ec);
        // A hashed folder is read one certificate at a time as handshakes ask for issuers; the bundle file
        // would be parsed whole (some 140 certificates, megabytes) before the first transfer needs any.
        const bool lookUpFolder = haveFolder && HasHashedCertificates(systemFolder);
        if (lookUpFolder)
            X509_STORE_load_locations(m.caStore, nullptr, systemFolder.c_str());
        else if (haveFile || haveFolder)
            X509_STORE_load_locations(m.caStore, haveFile ? systemFile.c_str() : nullptr,
                                      haveFolder ? systemFolder.c_str() : nullptr);
    }
    if (!m.options.extraCaFile.empty()) {
        bool ok = false;
        // The text is read just to look for a certificate header; OpenSSL then loads the file by
        // its path.
        const std::string extra = ReadWhole(m.options.extraCaFile, &ok);
        // Added to the system's certificates, never in their place.
        if (!ok || extra.find("-----BEGIN CERTIFICATE-----") == std::string::npos || !m.caStore ||
            X509_STORE_load_locations(m.caStore, m.options.extraCaFile.c_str(), nullptr) != 1) {
            m.setupError = "cannot read certificates from " + m.options.extraCaFile;
            return;
        }
    }
    // Made last, so a non-null handle means the steps before it were passed.
    m.handle = curl_multi_init();
    if (!m.handle) m.setupError = "libcurl cannot start";
}

CurlHttpClient::~CurlHttpClient() = default;

// why is written in either case and is empty when there is no error to tell.
bool CurlHttpClient::Ready(std::string* why) const {
    if (why) *why = multi_->setupError;
    return multi_->setupError.empty() && multi_->handle;
}

std::unique_ptr<engine::IHttpRequest> CurlHttpClient::Get(const std::string& url, const std::string& path,
                                                          const engine::HttpGetOptions& options) {
    // The caller gets a request even when the fetch is refused: that one is done from the start,
    // with its error set, so failures are handled in one place.
    auto t = std::make_shared<Transfer>();
    t->url = url;
    t->path = path;
    t->maxBytes = options.maxBytes;
    if (!Ready())
        multi_->Fail(*t, "cannot fetch " + url + ": " + multi_->setupError);
    else if (!StartsWithHttps(url))
        multi_->Fail(*t, "refused to fetch " + url + ": only https:// addresses are fetched");
    else
        multi_->queued.push_back(t);
    return std::make_unique<CurlRequest>(t, multi_);
}

void CurlHttpClient::Poll() { multi_->Poll(); }

int CurlHttpClient::Pending() const { return static_cast<int>(multi_->queued.size() + multi_->running.size()); }

}  // namespace quorvel::platform
