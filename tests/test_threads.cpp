// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Threads using their own objects never interfere, and the texts of concurrent ZrAuPrintf calls
// never mix. Run under ThreadSanitizer, these also show that the library shares no data.
#include "zrapputil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kThreads = 4;

// Runs work(id) in kThreads threads at once; each returns whether its own results were right.
void inThreads(const std::function<bool(uint32_t)> &work) {
  std::vector<char> results(kThreads, 0);
  std::vector<std::thread> threads;
  for (uint32_t id = 0; id < kThreads; ++id)
    threads.emplace_back([&results, &work, id] { results[id] = work(id); });
  for (std::thread &thread : threads)
    thread.join();
  for (uint32_t id = 0; id < kThreads; ++id)
    EXPECT_TRUE(results[id]) << "thread " << id;
}

// Each thread builds, checks and destroys its own tables and token arrays, and draws from its
// own seed; a fault shows as a wrong value in that thread.
bool ownTablesAndTokens(uint32_t id) {
  bool ok = true;
  uint32_t seed = id;
  for (int round = 0; round < 50; ++round) {
    ZrAuHashtable *table = nullptr;
    if (ZrAuHashtableCreate(97, &table) != ZrError_Success)
      return false;
    std::string text;
    for (uintptr_t i = 0; i < 200; ++i) {
      std::string key = std::to_string(id) + ":" + std::to_string(ZrAuRand16(&seed));
      ok &= ZrAuHashtableInsert(table, key.c_str(), i + 1) == ZrError_Success;
      text += key + ",";
    }
    uint32_t count = 0;
    char **tokens = nullptr;
    ok &= ZrAuTokenize(text.c_str(), ',', &count, &tokens) == ZrError_Success && count == 200;
    for (uint32_t i = 0; ok && i < count; ++i)
      ok &= ZrAuHashtableFind(table, tokens[i]) != 0;
    ZrAuTokenFree(count, tokens);
    ZrAuHashtableDestroy(table);
  }
  return ok;
}

TEST(Threads, OwnObjectsNeverInterfere) {
  inThreads(ownTablesAndTokens);
}

// Each thread scans a command line of its own with its own position, many times over, and
// checks every step; the values must point into its own vector.
bool ownScans(uint32_t id) {
  const std::string file = "file" + std::to_string(id);
  const std::string plain = "plain" + std::to_string(id);
  std::string texts[] = {"-a", "-b" + file, "-b", plain, plain, "-x"};
  char *argv[] = {nullptr,         texts[0].data(), texts[1].data(), texts[2].data(),
                  texts[3].data(), texts[4].data(), texts[5].data()};
  const struct {
    ZrError status;
    int32_t option;
    const char *value;
    int32_t position;
  } steps[] = {
      {ZrError_Success, 'a', nullptr, 2},
      {ZrError_Success, 'b', texts[1].data() + 2, 3},
      {ZrError_Success, 'b', texts[3].data(), 5},
      {ZrError_Success, 0, texts[4].data(), 6},
      {ZrError_TestCommandLineError, 0, texts[5].data(), 7},
      {ZrError_Success, 0, nullptr, 7},
  };
  bool ok = true;
  for (int round = 0; round < 2000; ++round) {
    int32_t position = 0;
    for (const auto &step : steps) {
      int32_t option = -1;
      char *value = nullptr;
      ok &= ZrAuGetOpt(7, argv, "ab:", &position, &option, &value) == step.status;
      ok &= option == step.option && value == step.value && position == step.position;
    }
  }
  return ok;
}

TEST(Threads, ScanningPositionsAreEachThreadsOwn) {
  inThreads(ownScans);
}

// Lines of several lengths, some longer than any stream buffer, so that a call's text is written
// out in several pieces; several conversions per call, so that the runtime formats it in several
// steps. Each line names its thread and its number, and ends with a checksum of its length.
//
// The line is appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about the insert
// behind "text" + std::string.
std::string lineOf(uint32_t id, uint32_t number) {
  const size_t length = (number * 7919u) % 9000u;
  std::string line = "[";
  line.append(std::to_string(id)).append(":").append(std::to_string(number)).append(":");
  line.append(length, static_cast<char>('a' + id)).append(":").append(std::to_string(length));
  return line.append("]");
}

TEST(Threads, PrintfTextsOfConcurrentCallsNeverMix) {
  constexpr uint32_t kLines = 300;
  testing::internal::CaptureStdout();
  inThreads([](uint32_t id) {
    bool ok = true;
    for (uint32_t number = 0; number < kLines; ++number) {
      const std::string line = lineOf(id, number);
      const std::string head = line.substr(0, line.size() / 2);
      const std::string tail = line.substr(line.size() / 2);
      ok &= ZrAuPrintf("%s%s%c", head.c_str(), tail.c_str(), '\n') ==
            static_cast<int32_t>(line.size() + 1);
    }
    return ok;
  });
  std::fflush(stdout);
  const std::string written = testing::internal::GetCapturedStdout();

  // Every line written is one call's whole text, and every call's text is there once.
  std::set<std::pair<uint32_t, uint32_t>> seen;
  std::istringstream lines(written);
  std::string line;
  while (std::getline(lines, line)) {
    uint32_t id = 0, number = 0;
    const bool parsed = std::sscanf(line.c_str(), "[%u:%u:", &id, &number) == 2;
    ASSERT_TRUE(parsed && id < kThreads && number < kLines) << line.substr(0, 40);
    ASSERT_EQ(line, lineOf(id, number)) << "a call's text was broken up";
    EXPECT_TRUE(seen.emplace(id, number).second) << line.substr(0, 40);
  }
  EXPECT_EQ(seen.size(), kThreads * kLines);
}

} // namespace
