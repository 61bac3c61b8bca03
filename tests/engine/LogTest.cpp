// The one log: which levels reach the sink, and the stderr form every program's lines share.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"

using namespace quorvel::engine;

namespace {

struct Captured {
    std::vector<std::pair<LogLevel, std::string>> lines;
};

class LogTest : public ::testing::Test {
protected:
    Captured seen;
    void SetUp() override {
        Log::Clear();
        Log::SetEcho(true);
        Log::SetVerbose(false);
        Log::SetSink([this](LogLevel level, std::string_view m) { seen.lines.emplace_back(level, std::string(m)); });
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        Log::SetVerbose(false);
        Log::SetProgram("quorvel");
        Log::Clear();
    }
};

TEST_F(LogTest, QuietByDefaultVerboseShowsInfoAndEverythingIsKept) {
    Log::Info("Drawing with 4.5");
    Log::Warning("a level file was skipped");
    Log::Error("cannot write");
    ASSERT_EQ(seen.lines.size(), 2u);
    EXPECT_EQ(seen.lines[0], std::make_pair(LogLevel::Warning, std::string("a level file was skipped")));
    EXPECT_EQ(seen.lines[1].first, LogLevel::Error);
    EXPECT_EQ(Log::Lines().size(), 3u);  // tests still read the info line back

    Log::SetVerbose(true);
    EXPECT_TRUE(Log::Verbose());
    Log::Info("Authenticated");
    ASSERT_EQ(seen.lines.size(), 3u);
    EXPECT_EQ(seen.lines[2], std::make_pair(LogLevel::Info, std::string("Authenticated")));

    Log::SetEcho(false);
    Log::Error("not shown");
    EXPECT_EQ(seen.lines.size(), 3u);
    EXPECT_TRUE(Log::Contains("not shown"));
}

TEST_F(LogTest, StderrLinesNameTheProgram) {
    Log::SetSink(nullptr);
    Log::SetProgram("quorvel-levels");
    testing::internal::CaptureStderr();
    Log::Warning("two levels share a name");
    Log::Error("/nonexistent cannot be read");
    Log::Info("hidden");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quorvel-levels: warning: two levels share a name\nquorvel-levels: /nonexistent cannot be read\n");
}

}  // namespace
