// GETs over libcurl's multi interface, advanced by Poll() on the game thread; nothing here waits.
#include "platform/http/CurlHttpClient.h"
#include "platform/http/PolledRequest.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <vector>

namespace quorvel::platform {

namespace {

// libcurl, opened when the first transfer is asked for: its TLS, Kerberos, LDAP and SSH libraries (some thirty)
// then load on a worker while play goes on, instead of before the first frame of every start.
struct CurlApi {
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    curl_version_info_data* (*version_info)(CURLversion) = nullptr;
    std::string error;  // why it could not be opened
};

// Opened and initialised once for the run, never closed (curl's global state lives until exit).
const CurlApi& Curl() {
    static CurlApi api;
    static std::once_flag once;
    std::call_once(once, [] {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) lib = dlopen("libcurl.so", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            api.error = std::string("libcurl cannot be loaded: ") + (why ? why : "not found");
            return;
        }
        bool all = true;
        auto bind = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            all = all && fn;
        };
        bind(api.global_init, "curl_global_init");
        bind(api.easy_init, "curl_easy_init");
        bind(api.easy_setopt, "curl_easy_setopt");
        bind(api.easy_getinfo, "curl_easy_getinfo");
        bind(api.easy_cleanup, "curl_easy_cleanup");
        bind(api.easy_strerror, "curl_easy_strerror");
        bind(api.multi_init, "curl_multi_init");
        bind(api.multi_cleanup, "curl_multi_cleanup");
        bind(api.multi_add_handle, "curl_multi_add_handle");
        bind(api.multi_remove_handle, "curl_multi_remove_handle");
        bind(api.multi_perform, "curl_multi_perform");
        bind(api.multi_info_read, "curl_multi_info_read");
        bind(api.version_info, "curl_version_info");
        if (!all) {
            api.error = "libcurl lacks a function the game uses";
            return;
        }
        // The certificate cache below needs 7.87; an older curl would ignore the option and read the
        // certificates for every connection (slower, still verified): refused, so that no such build ships.
        const curl_version_info_data* v = api.version_info(CURLVERSION_NOW);
        if (!v || v->version_num < 0x075700) {
            api.error = std::string("libcurl ") + (v ? v->version : "?") + " is older than 7.87";
            return;
        }
        if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) api.error = "libcurl cannot start";
    });
    return api;
}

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

struct CurlHttpClient::Multi {
    Options options;
    CURLM* handle = nullptr;
    std::string setupError;
    // Set up on a worker when the first transfer is asked for (Start); nothing of curl is touched before.
    std::future<void> starting;
    bool started = false;
    // Where the trusted certificates come from. From the system's bundle file alone, curl parses it once and
    // keeps the result in the multi handle for every later connection (its CA cache); parsing it per
    // connection costs some 20 ms of the frame that opens it.
    std::string caFile, caFolder, caBlob;
    // Waiting transfers have neither a file nor a curl handle yet; Begin gives them both.
    std::deque<std::shared_ptr<Transfer>> queued;
    // Transfers added to the multi handle; a transfer stands in at most one of the two lists.
    std::vector<std::shared_ptr<Transfer>> running;

    ~Multi() {
        if (starting.valid()) starting.wait();
        for (auto& t : running) Close(*t, false);
        running.clear();
        queued.clear();
        if (handle) Curl().multi_cleanup(handle);
    }

    // On the worker: libcurl, the certificates' places, the multi handle.
    void Setup() {
        const CurlApi& api = Curl();
        if (!api.error.empty()) {
            setupError = api.error;
            return;
        }
        // The system's certificates, where libcurl itself would look for them.
        std::string systemFile, systemFolder;
        if (CURL* probe = api.easy_init()) {
            char* file = nullptr;
            char* folder = nullptr;
            if (api.easy_getinfo(probe, CURLINFO_CAINFO, &file) == CURLE_OK && file) systemFile = file;
            if (api.easy_getinfo(probe, CURLINFO_CAPATH, &folder) == CURLE_OK && folder) systemFolder = folder;
            api.easy_cleanup(probe);
        }
        std::error_code ec;
        const bool haveFile = !systemFile.empty() && std::filesystem::is_regular_file(systemFile, ec);
        const bool haveFolder = !systemFolder.empty() && std::filesystem::is_directory(systemFolder, ec);
        if (haveFile) caFile = systemFile;        // cached by curl
        else if (haveFolder) caFolder = systemFolder;  // looked up an issuer at a time
        if (!options.extraCaFile.empty()) {
            bool ok = false;
            const std::string extra = ReadWhole(options.extraCaFile, &ok);
            if (!ok || extra.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
                setupError = "cannot read certificates from " + options.extraCaFile;
                return;
            }
            // Added to the system's certificates, never in their place: the extra file with the system's
            // folder, or, with no folder, one bundle of both.
            if (haveFolder) {
                caFile = options.extraCaFile;
                caFolder = systemFolder;
            } else {
                bool read = false;
                caBlob = (haveFile ? ReadWhole(systemFile, &read) + "\n" : std::string()) + extra;
                caFile.clear();
                caFolder.clear();
            }
        }
        handle = api.multi_init();
        if (!handle) setupError = "libcurl cannot start";
    }

    void Start() {
        if (started || starting.valid()) return;
        starting = std::async(std::launch::async, [this] { Setup(); });
    }
    // True once set up (with or without an error); never waits unless told to.
    bool Started(bool wait) {
        if (started) return true;
        Start();
        if (!wait && starting.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        starting.get();
        started = true;
        return true;
    }

    void Fail(Transfer& t, std::string why) {
        t.done = true;
        t.networkError = true;
        t.error = std::move(why);
    }

    // Detaches the transfer from curl and closes its file; keeps its outcome.
    void Close(Transfer& t, bool keepOutcome) {
        if (t.easy) {
            Curl().multi_remove_handle(handle, t.easy);
            Curl().easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.file) {
            const bool closed = std::fclose(t.file) == 0;
            t.file = nullptr;
            if (keepOutcome && !closed && !t.networkError && !t.httpError) Fail(t, "cannot write " + t.path);
        }
    }

    void Begin(const std::shared_ptr<Transfer>& t) {
        t->file = std::fopen(t->path.c_str(), "wb");
        if (!t->file) return Fail(*t, "cannot write " + t->path);
        t->easy = Curl().easy_init();
        if (!t->easy) {
            Close(*t, false);
            return Fail(*t, "cannot start a transfer");
        }
        CURL* e = t->easy;
        Curl().easy_setopt(e, CURLOPT_URL, t->url.c_str());
        Curl().easy_setopt(e, CURLOPT_PRIVATE, t.get());
        Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
        Curl().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Cancelling during a name lookup must not wait for the lookup to end.
        Curl().easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
        Curl().easy_setopt(e, CURLOPT_USERAGENT, "quorvel");
        // HTTPS for the first request and for every redirect, with the peer and its name verified.
        Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
        Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        Curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        Curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        Curl().easy_setopt(e, CURLOPT_CAINFO, caFile.empty() ? nullptr : caFile.c_str());
        Curl().easy_setopt(e, CURLOPT_CAPATH, caFolder.empty() ? nullptr : caFolder.c_str());
        if (!caBlob.empty()) {
            curl_blob blob{caBlob.data(), caBlob.size(), CURL_BLOB_NOCOPY};
            Curl().easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
        }
        Curl().easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 24L * 60 * 60);
        Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        Curl().easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
        Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
        Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
        // An error status ends the transfer at once instead of downloading the error page.
        Curl().easy_setopt(e, CURLOPT_FAILONERROR, 1L);
        if (t->maxBytes) Curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBytes));
        if (Curl().multi_add_handle(handle, e) != CURLM_OK) {
            Close(*t, false);
            return Fail(*t, "cannot start a transfer");
        }
        running.push_back(t);
    }

    void Finish(Transfer& t, CURLcode result) {
        long code = 0;
        Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        t.code = code;
        t.done = true;
        if (result == CURLE_OK && code >= 200 && code < 300) {
            // Success, unless closing the file fails below.
        } else if (result == CURLE_OK || result == CURLE_HTTP_RETURNED_ERROR) {
            t.httpError = true;
            t.error = "HTTP " + std::to_string(code) + " from " + t.url;
        } else {
            t.networkError = true;
            if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
                t.error = "the response from " + t.url + " is larger than " + std::to_string(t.maxBytes) + " bytes";
            else if (t.writeFailed)
                t.error = "cannot write " + t.path;
            else
                t.error = (t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(Curl().easy_strerror(result))) +
                          " (" + t.url + ")";
        }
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
        if (!Started(false)) return;
        if (!handle) {
            // Transfers asked for before the set-up failed: they fail now, with its reason.
            for (auto& t : queued) Fail(*t, "cannot fetch " + t->url + ": " + setupError);
            queued.clear();
            return;
        }
        StartQueued();
        if (running.empty()) return;
        int stillRunning = 0;
        Curl().multi_perform(handle, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = Curl().multi_info_read(handle, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            const CURLcode result = msg->data.result;
            const auto it = std::find_if(running.begin(), running.end(), [&](const auto& t) { return t.get() == raw; });
            if (it == running.end()) continue;
            auto keep = *it;
            running.erase(it);
            Finish(*keep, result);
        }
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

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : multi_(std::make_shared<Multi>()) {
    multi_->options = std::move(options);
}

CurlHttpClient::~CurlHttpClient() = default;

bool CurlHttpClient::Ready(std::string* why) const {
    multi_->Started(true);
    if (why) *why = multi_->setupError;
    return multi_->setupError.empty() && multi_->handle;
}

std::unique_ptr<engine::IHttpRequest> CurlHttpClient::Get(const std::string& url, const std::string& path,
                                                          const engine::HttpGetOptions& options) {
    auto t = std::make_shared<Transfer>();
    t->url = url;
    t->path = path;
    t->maxBytes = options.maxBytes;
    multi_->Start();
    if (multi_->started && !multi_->handle)
        multi_->Fail(*t, "cannot fetch " + url + ": " + multi_->setupError);
    else if (!StartsWithHttps(url))
        multi_->Fail(*t, "refused to fetch " + url + ": only https:// addresses are fetched");
    else
        multi_->queued.push_back(t);
    return std::make_unique<PolledRequest<Transfer, Multi>>(t, multi_);
}

void CurlHttpClient::Poll() { multi_->Poll(); }

int CurlHttpClient::Pending() const { return static_cast<int>(multi_->queued.size() + multi_->running.size()); }

}  // namespace quorvel::platform
