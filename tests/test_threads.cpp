// Objects of different threads never interfere.
#include "zrapputil.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Each thread builds, checks and destroys its own tables and token arrays, and draws from its
// own seed; a fault shows as a wrong value in that thread.
bool ownWork(uint32_t id) {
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
  constexpr uint32_t kThreads = 4;
  std::vector<char> results(kThreads, 0);
  std::vector<std::thread> threads;
  for (uint32_t id = 0; id < kThreads; ++id)
    threads.emplace_back([&results, id] { results[id] = ownWork(id); });
  for (std::thread &thread : threads)
    thread.join();
  for (uint32_t id = 0; id < kThreads; ++id)
    EXPECT_TRUE(results[id]) << "thread " << id;
}

} // namespace
