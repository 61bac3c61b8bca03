// GETs run by the app's Java helper through JNI, polled on the game thread; nothing here waits.
#include "platform/http/AndroidHttpClient.h"
#include "platform/http/PolledRequest.h"

#include <jni.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#if defined(__ANDROID__)
#include <SDL_system.h>
#else
// SDL declares these for Android only; the desktop check of this file is linked with stand-ins.
extern "C" void* SDL_AndroidGetJNIEnv();
extern "C" void* SDL_AndroidGetActivity();
#endif

namespace quorvel::platform {

namespace {

constexpr int kMaxTransfers = 4;
constexpr const char* kHelperClass = "org.example.quorvel.HttpDownload";

JNIEnv* Env() { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }

// A pending Java exception would make every later JNI call undefined: cleared, and reported as a failure.
bool Threw(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Every local reference a call makes is dropped when it returns, whatever path it takes.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(16) == 0) {
        if (!pushed_) Threw(env);
    }
    ~LocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    bool Ok() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// Java strings from UTF-8 through UTF-16: NewStringUTF wants modified UTF-8 and aborts on anything else
// under CheckJNI, and a path or address is not trusted to be that. Null for text that is not UTF-8.
jstring NewJavaString(JNIEnv* env, const std::string& text) {
    std::vector<jchar> units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + extra >= text.size())) return nullptr;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return nullptr;
            c = (c << 6) | (next & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return nullptr;
        if (c >= 0x10000) {
            c -= 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (c >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(c));
        }
        i += extra + 1;
    }
    jstring s = env->NewString(units.data(), static_cast<jsize>(units.size()));
    return Threw(env) ? nullptr : s;
}

std::string FromJavaString(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        Threw(env);
        return {};
    }
    std::string text(chars);
    env->ReleaseStringUTFChars(s, chars);
    return text;
}

// The helper class and its methods, found once through the activity's class loader: a thread that native
// code attached itself finds only the system's classes with FindClass.
struct Helper {
    jclass cls = nullptr;  // a global reference, kept for the process
    jmethodID start = nullptr, isDone = nullptr, isNetworkError = nullptr, isHttpError = nullptr,
              responseCode = nullptr, error = nullptr, cancel = nullptr;
    std::string why;  // set when it cannot be used
};

const Helper& FindHelper(JNIEnv* env) {
    static Helper helper;
    static std::once_flag once;
    std::call_once(once, [env] {
        LocalFrame frame(env);
        auto fail = [](const char* why) { helper.why = why; };
        if (!frame.Ok()) return fail("JNI has no room");
        auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
        if (Threw(env) || !activity) return fail("there is no activity");
        jclass activityClass = env->GetObjectClass(activity);
        jclass classClass = env->FindClass("java/lang/Class");
        if (Threw(env) || !classClass) return fail("java.lang.Class is missing");
        jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        if (Threw(env) || !getClassLoader) return fail("Class.getClassLoader is missing");
        jobject loader = env->CallObjectMethod(activityClass, getClassLoader);
        if (Threw(env) || !loader) return fail("the activity has no class loader");
        jclass loaderClass = env->FindClass("java/lang/ClassLoader");
        if (Threw(env) || !loaderClass) return fail("java.lang.ClassLoader is missing");
        jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        if (Threw(env) || !loadClass) return fail("ClassLoader.loadClass is missing");
        jstring name = env->NewStringUTF(kHelperClass);
        if (Threw(env) || !name) return fail("JNI has no room");
        auto cls = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
        if (Threw(env) || !cls) return fail("the app has no org.example.quorvel.HttpDownload");
        Helper found;
        found.start = env->GetStaticMethodID(cls, "start", "(Ljava/lang/String;Ljava/lang/String;J)Lorg/example/quorvel/HttpDownload;");
        found.isDone = env->GetMethodID(cls, "isDone", "()Z");
        found.isNetworkError = env->GetMethodID(cls, "isNetworkError", "()Z");
        found.isHttpError = env->GetMethodID(cls, "isHttpError", "()Z");
        found.responseCode = env->GetMethodID(cls, "responseCode", "()I");
        found.error = env->GetMethodID(cls, "error", "()Ljava/lang/String;");
        found.cancel = env->GetMethodID(cls, "cancel", "()V");
        if (Threw(env) || !found.start || !found.isDone || !found.isNetworkError || !found.isHttpError ||
            !found.responseCode || !found.error || !found.cancel)
            return fail("org.example.quorvel.HttpDownload lacks a method the game uses");
        found.cls = static_cast<jclass>(env->NewGlobalRef(cls));
        if (Threw(env) || !found.cls) return fail("JNI has no room");
        helper = found;
    });
    return helper;
}

struct Transfer {
    std::string url;
    std::string path;
    std::size_t maxBytes = 0;
    jobject download = nullptr;  // the helper's object, a global reference while it runs
    bool done = false;
    bool networkError = false;
    bool httpError = false;
    long code = 0;
    std::string error;
};

}  // namespace

struct AndroidHttpClient::Downloads {
    std::deque<std::shared_ptr<Transfer>> queued;
    std::vector<std::shared_ptr<Transfer>> running;

    ~Downloads() {
        for (auto& t : running) Cancel(t.get());
    }

    static void Fail(Transfer& t, std::string why) {
        t.done = true;
        t.networkError = true;
        t.error = std::move(why);
    }

    static void Release(JNIEnv* env, Transfer& t) {
        if (t.download) env->DeleteGlobalRef(t.download);
        t.download = nullptr;
    }

    void Begin(const std::shared_ptr<Transfer>& t) {
        JNIEnv* env = Env();
        if (!env) return Fail(*t, "cannot fetch " + t->url + ": no Java environment");
        const Helper& helper = FindHelper(env);
        if (!helper.cls) return Fail(*t, "cannot fetch " + t->url + ": " + helper.why);
        LocalFrame frame(env);
        if (!frame.Ok()) return Fail(*t, "cannot fetch " + t->url + ": JNI has no room");
        jstring url = NewJavaString(env, t->url);
        if (!url) return Fail(*t, "refused to fetch " + t->url + ": not an address");
        jstring path = NewJavaString(env, t->path);
        if (!path) return Fail(*t, "cannot write " + t->path);
        jobject download = env->CallStaticObjectMethod(helper.cls, helper.start, url, path, static_cast<jlong>(t->maxBytes));
        if (Threw(env) || !download) return Fail(*t, "cannot fetch " + t->url + ": the download did not start");
        t->download = env->NewGlobalRef(download);
        if (Threw(env) || !t->download) return Fail(*t, "cannot fetch " + t->url + ": JNI has no room");
        running.push_back(t);
    }

    // True when the transfer has ended (its outcome read, its Java object released).
    static bool Check(JNIEnv* env, const Helper& helper, Transfer& t) {
        LocalFrame frame(env);
        if (!frame.Ok()) return false;  // asked again next frame
        const bool done = env->CallBooleanMethod(t.download, helper.isDone);
        if (Threw(env)) {
            Release(env, t);
            Fail(t, "the download of " + t.url + " failed in Java");
            return true;
        }
        if (!done) return false;
        bool threw = false;
        auto call = [&](auto result) {
            threw = Threw(env) || threw;
            return result;
        };
        t.networkError = call(env->CallBooleanMethod(t.download, helper.isNetworkError));
        t.httpError = call(env->CallBooleanMethod(t.download, helper.isHttpError));
        t.code = call(env->CallIntMethod(t.download, helper.responseCode));
        t.error = FromJavaString(env, call(static_cast<jstring>(env->CallObjectMethod(t.download, helper.error))));
        if (threw) {
            t.networkError = true;
            t.httpError = false;
            t.error = "the download of " + t.url + " failed in Java";
        } else if (t.error.empty() && (t.networkError || t.httpError)) {
            t.error = "the download of " + t.url + " failed";
        }
        Release(env, t);
        t.done = true;
        return true;
    }

    void Poll() {
        if (!running.empty()) {
            JNIEnv* env = Env();
            if (!env) return;
            const Helper& helper = FindHelper(env);
            running.erase(std::remove_if(running.begin(), running.end(),
                                         [&](const auto& t) { return Check(env, helper, *t); }),
                          running.end());
        }
        while (!queued.empty() && static_cast<int>(running.size()) < kMaxTransfers) {
            auto t = queued.front();
            queued.pop_front();
            Begin(t);
        }
    }

    void Cancel(Transfer* t) {
        const auto q = std::find_if(queued.begin(), queued.end(), [&](const auto& p) { return p.get() == t; });
        if (q != queued.end()) queued.erase(q);
        const auto r = std::find_if(running.begin(), running.end(), [&](const auto& p) { return p.get() == t; });
        if (r == running.end()) return;
        auto keep = *r;
        running.erase(r);
        JNIEnv* env = Env();
        if (!env || !keep->download) return;
        env->CallVoidMethod(keep->download, FindHelper(env).cancel);
        Threw(env);
        Release(env, *keep);
    }
};

AndroidHttpClient::AndroidHttpClient() : downloads_(std::make_shared<Downloads>()) {}

AndroidHttpClient::~AndroidHttpClient() = default;

std::unique_ptr<engine::IHttpRequest> AndroidHttpClient::Get(const std::string& url, const std::string& path,
                                                             const engine::HttpGetOptions& options) {
    auto t = std::make_shared<Transfer>();
    t->url = url;
    t->path = path;
    t->maxBytes = options.maxBytes;
    // Started in Poll(), like the desktop client's transfers; the helper checks the scheme and the cap.
    downloads_->queued.push_back(t);
    return std::make_unique<PolledRequest<Transfer, Downloads>>(t, downloads_);
}

void AndroidHttpClient::Poll() { downloads_->Poll(); }

int AndroidHttpClient::Pending() const {
    return static_cast<int>(downloads_->queued.size() + downloads_->running.size());
}

}  // namespace quorvel::platform
