// The phone's native HTTP client driven through JNI as on a phone, here in a desktop JVM: the Java helper and
// the loopback server come from HttpDownloadTest's classes, SDL's two Android calls are stood in below.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "platform/http/AndroidHttpClient.h"

namespace {

JavaVM* vm = nullptr;
jobject activity = nullptr;  // what the activity is to SDL: an object of a class from the app's class loader
std::string base;            // the loopback server's address
// What -Xcheck:jni reports about the client's JNI use (leaked local references, calls with an exception
// pending, wrong types): each test ends with none.
std::string jvmWarnings;
std::mutex jvmWarningsLock;

jint RecordJvmOutput(FILE* stream, const char* format, va_list args) {
    char line[1024];
    const int n = std::vsnprintf(line, sizeof line, format, args);
    std::fputs(line, stream);
    std::lock_guard<std::mutex> lock(jvmWarningsLock);
    jvmWarnings += line;
    return n;
}

JNIEnv* AttachedEnv() {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED)
        vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    return env;
}

}  // namespace

extern "C" void* SDL_AndroidGetJNIEnv() { return AttachedEnv(); }
// SDL hands out a local reference the caller releases.
extern "C" void* SDL_AndroidGetActivity() { return AttachedEnv()->NewLocalRef(activity); }

namespace {

using quorvel::engine::HttpGetOptions;
using quorvel::engine::IHttpRequest;
using quorvel::platform::AndroidHttpClient;

class AndroidHttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (vm) return;
        // The helper's class loader is the system's here; the activity stand-in is loaded by it too.
        std::string classPath = "-Djava.class.path=" QUORVEL_ANDROID_CLASSES;
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&RecordJvmOutput)}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        jclass test = env->FindClass("org/example/quorvel/HttpDownloadTest");
        ASSERT_NE(test, nullptr);
        jmethodID start = env->GetStaticMethodID(test, "startServer", "()Ljava/lang/String;");
        auto address = static_cast<jstring>(env->CallStaticObjectMethod(test, start));
        ASSERT_FALSE(env->ExceptionCheck());
        const char* chars = env->GetStringUTFChars(address, nullptr);
        base = chars;
        env->ReleaseStringUTFChars(address, chars);
        jobject object = env->AllocObject(test);
        activity = env->NewGlobalRef(object);
        env->DeleteLocalRef(object);
        env->DeleteLocalRef(address);
        env->DeleteLocalRef(test);
    }

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
                ("quorvel-jni-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        file = (dir / "download").string();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        std::lock_guard<std::mutex> lock(jvmWarningsLock);
        EXPECT_EQ(jvmWarnings, "");
        jvmWarnings.clear();
    }

    // Polls, as the game does once a frame, until the request ends.
    void Finish(AndroidHttpClient& client, IHttpRequest& request) {
        while (!request.IsDone()) {
            client.Poll();
            std::this_thread::yield();
        }
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir;
    std::string file;
};

TEST_F(AndroidHttpClientTest, OutcomesReachTheGameAsTheDesktopClientGivesThem) {
    struct Case {
        const char* path;
        std::size_t cap;
        bool network, http;
        long code;
        std::string errorPart;  // empty: success, the body in the file
    };
    const Case cases[] = {
        {"/level", 1000, false, false, 200, ""},
        {"/moved", 1000, false, false, 200, ""},
        {"/missing", 1000, false, true, 404, "HTTP 404 from " + base + "/missing"},
        {"/big-unannounced", 5000, true, false, 200, "is larger than 5000 bytes"},
        {"/to-other-scheme", 1000, true, false, 301, "only https:// addresses are fetched"},
    };
    AndroidHttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = client.Get(base + c.path, file, HttpGetOptions{c.cap});
        Finish(client, *request);
        EXPECT_EQ(request->IsNetworkError(), c.network);
        EXPECT_EQ(request->IsHttpError(), c.http);
        EXPECT_EQ(request->ResponseCode(), c.code);
        if (c.errorPart.empty()) {
            EXPECT_EQ(request->Error(), "");
            EXPECT_EQ(Read(file), "{\"week\": 12}\n");
        } else {
            EXPECT_NE(request->Error().find(c.errorPart), std::string::npos) << request->Error();
        }
    }
    EXPECT_EQ(client.Pending(), 0);
}

TEST_F(AndroidHttpClientTest, UnreachableHostIsANetworkErrorOnOneLine) {
    AndroidHttpClient client;
    // Port 1 on loopback: nothing listens there.
    auto request = client.Get("http://127.0.0.1:1/level", file, HttpGetOptions{1000});
    Finish(client, *request);
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_FALSE(request->IsHttpError());
    EXPECT_NE(request->Error().find("(http://127.0.0.1:1/level)"), std::string::npos) << request->Error();
    EXPECT_EQ(request->Error().find('\n'), std::string::npos);
}

TEST_F(AndroidHttpClientTest, TextThatIsNotUtf8IsRefusedNotPassedToJava) {
    AndroidHttpClient client;
    auto badUrl = client.Get(base + "/level\xC3", file, HttpGetOptions{});
    auto badPath = client.Get(base + "/level", file + "\xF0\x9F", HttpGetOptions{});
    Finish(client, *badUrl);
    Finish(client, *badPath);
    EXPECT_TRUE(badUrl->IsNetworkError());
    EXPECT_NE(badUrl->Error().find("not an address"), std::string::npos) << badUrl->Error();
    EXPECT_TRUE(badPath->IsNetworkError());
    EXPECT_NE(badPath->Error().find("cannot write"), std::string::npos) << badPath->Error();
    // A path with a character beyond the 16-bit range is written where it says.
    const std::string emoji = (dir / "week-\xF0\x9F\x8E\xB2.json").string();
    auto ok = client.Get(base + "/level", emoji, HttpGetOptions{});
    Finish(client, *ok);
    EXPECT_EQ(ok->Error(), "");
    EXPECT_EQ(Read(emoji), "{\"week\": 12}\n");
}

TEST_F(AndroidHttpClientTest, ManyRequestsQueueAndAllEndAndCancellingOneLeavesTheRest) {
    AndroidHttpClient client;
    std::vector<std::unique_ptr<IHttpRequest>> requests;
    // More than the JVM's warning threshold of local references, so that one leaked per transfer shows.
    const int n = 40;
    for (int i = 0; i < n; ++i)
        requests.push_back(client.Get(base + "/level", (dir / std::to_string(i)).string(), HttpGetOptions{}));
    EXPECT_EQ(client.Pending(), n);
    client.Poll();
    requests[0].reset();      // running: cancelled in Java
    requests[n - 1].reset();  // still queued: never started
    EXPECT_EQ(client.Pending(), n - 2);
    for (int i = 1; i < n - 1; ++i) {
        Finish(client, *requests[i]);
        EXPECT_EQ(requests[i]->Error(), "") << i;
        EXPECT_EQ(Read((dir / std::to_string(i)).string()), "{\"week\": 12}\n") << i;
    }
    EXPECT_EQ(client.Pending(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / std::to_string(n - 1)));
}

TEST_F(AndroidHttpClientTest, WorksFromAThreadNativeCodeAttached) {
    // The game's own threads are attached by SDL on first use; the client must not depend on being on the
    // thread that first found the helper.
    std::string error = "not run";
    std::thread([&] {
        AndroidHttpClient client;
        auto request = client.Get(base + "/level", file, HttpGetOptions{});
        while (!request->IsDone()) client.Poll();
        error = request->Error();
        vm->DetachCurrentThread();
    }).join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(Read(file), "{\"week\": 12}\n");
}

}  // namespace
