// Allocation failure at every allocation site, with the fault-injecting OS services loaded in
// place of the stand-in: each failure gives its status, writes what it should, changes no table
// and leaks nothing.
#include "fault_control.h"
#include "loaded_from.h"
#include "zrapputil.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, uintptr_t>>;

Entries entriesOf(ZrAuHashtable *table) {
  Entries all;
  ZrAuHashtableRewind(table);
  for (;;) {
    const char *key;
    uintptr_t value;
    ZrAuHashtableGetNext(table, &key, &value);
    if (key == nullptr)
      return all;
    all.emplace_back(key, value);
  }
}

class AllocationFailure : public testing::Test {
protected:
  void SetUp() override {
    ZrFaultDisarm();
    ZrFaultPretendLength(0);
    live_ = ZrFaultLiveBlocks();
  }
  void TearDown() override {
    ZrFaultDisarm();
    ZrFaultPretendLength(0);
    EXPECT_EQ(ZrFaultLiveBlocks(), live_) << "blocks leaked";
  }
  int32_t live_ = 0;
};

TEST_F(AllocationFailure, TheFaultInjectingServicesAreTheOnesInUse) {
  ZrAuHashtable *table = nullptr;
  ASSERT_EQ(ZrAuHashtableCreate(4, &table), ZrError_Success);
  EXPECT_EQ(ZrFaultAllocations(), 2u) << "two allocations per table";
  EXPECT_EQ(ZrFaultLiveBlocks(), live_ + 2);
  ZrAuHashtableDestroy(table);
}

TEST_F(AllocationFailure, TheFaultInjectingServicesAndTheBuiltLibraryAreLoaded) {
  EXPECT_EQ(zrtest::folderOf(zrtest::fileDefining("ZrOsAlloc")), zrtest::expectedServicesFolder());
  EXPECT_EQ(zrtest::fileDefining("ZrOsAlloc"), zrtest::fileDefining("ZrFaultArm"));
  EXPECT_EQ(zrtest::folderOf(zrtest::fileDefining("ZrAuErrorName")),
            zrtest::expectedLibraryFolder());
}

TEST_F(AllocationFailure, CreateFailsCleanlyAtEitherAllocation) {
  for (int persistent = 0; persistent < 2; ++persistent) {
    for (uint32_t succeed = 0;; ++succeed) {
      ZrAuHashtable *untouched = reinterpret_cast<ZrAuHashtable *>(&untouched);
      ZrAuHashtable *table = untouched;
      ZrFaultArm(succeed, persistent);
      ZrError status = ZrAuHashtableCreate(16, &table);
      if (status == ZrError_Success) {
        EXPECT_EQ(succeed, 2u) << "two allocations per table";
        ZrAuHashtableDestroy(table);
        break;
      }
      EXPECT_EQ(status, ZrError_InsufficientMemory);
      EXPECT_EQ(table, untouched);
      EXPECT_EQ(ZrFaultLiveBlocks(), live_);
    }
  }
}

TEST_F(AllocationFailure, InsertFailsWithTheTableUnchanged) {
  ZrAuHashtable *table = nullptr;
  ASSERT_EQ(ZrAuHashtableCreate(3, &table), ZrError_Success);
  for (uintptr_t i = 0; i < 6; ++i)
    ASSERT_EQ(ZrAuHashtableInsert(table, std::to_string(i).c_str(), i + 1), ZrError_Success);
  const Entries before = entriesOf(table);
  const int32_t live = ZrFaultLiveBlocks();
  for (const char *key : {"0", "new", ""}) {
    ZrFaultArm(0, 0);
    EXPECT_EQ(ZrAuHashtableInsert(table, key, 99), ZrError_InsufficientMemory);
    EXPECT_EQ(entriesOf(table), before);
    EXPECT_EQ(ZrFaultLiveBlocks(), live);
  }
  ZrFaultArm(1, 0);
  EXPECT_EQ(ZrAuHashtableInsert(table, "new", 99), ZrError_Success);
  EXPECT_EQ(ZrFaultAllocations(), 1u) << "one allocation per entry";
  EXPECT_EQ(ZrAuHashtableFind(table, "new"), 99u);
  ZrAuHashtableDestroy(table);
}

TEST_F(AllocationFailure, SizesThatWouldWrapAreRefusedBeforeAllocating) {
  ZrAuHashtable *table = nullptr;
  ASSERT_EQ(ZrAuHashtableCreate(3, &table), ZrError_Success);
  ZrFaultDisarm();
  // Entry fields plus key plus NUL no longer fit 32 bits.
  for (uint32_t length : {UINT32_MAX, UINT32_MAX - 1, UINT32_MAX - 3 * uint32_t{sizeof(void *)}}) {
    ZrFaultPretendLength(length);
    EXPECT_EQ(ZrAuHashtableInsert(table, "k", 1), ZrError_InsufficientMemory) << length;
  }
  // The text plus its NUL no longer fits 32 bits.
  ZrFaultPretendLength(UINT32_MAX);
  uint32_t count = 5;
  char **tokens = reinterpret_cast<char **>(&count);
  EXPECT_EQ(ZrAuTokenize("k", ',', &count, &tokens), ZrError_InsufficientMemory);
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(tokens, reinterpret_cast<char **>(&count));
  ZrFaultPretendLength(0);
  EXPECT_EQ(ZrFaultAllocations(), 0u);
  EXPECT_EQ(entriesOf(table), Entries{});
  ZrAuHashtableDestroy(table);
}

TEST_F(AllocationFailure, TokenizeFailsAtEitherAllocation) {
  for (int persistent = 0; persistent < 2; ++persistent) {
    // Failing the copy leaves the caller's variables alone.
    ZrFaultArm(0, persistent);
    uint32_t count = 5;
    char **untouched = reinterpret_cast<char **>(&count);
    char **tokens = untouched;
    EXPECT_EQ(ZrAuTokenize(",a,b,", ',', &count, &tokens), ZrError_InsufficientMemory);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(tokens, untouched);
    EXPECT_EQ(ZrFaultLiveBlocks(), live_);
    // Failing the array releases the copy and leaves 0 and null.
    ZrFaultArm(1, persistent);
    EXPECT_EQ(ZrAuTokenize(",a,b,", ',', &count, &tokens), ZrError_InsufficientMemory);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(tokens, nullptr);
    EXPECT_EQ(ZrFaultLiveBlocks(), live_);
  }
  ZrFaultArm(2, 0);
  uint32_t count = 0;
  char **tokens = nullptr;
  ASSERT_EQ(ZrAuTokenize(",a,b,", ',', &count, &tokens), ZrError_Success);
  EXPECT_EQ(ZrFaultAllocations(), 2u) << "two allocations per token array";
  EXPECT_EQ(ZrFaultLiveBlocks(), live_ + 2);
  ZrAuTokenFree(count, tokens);
}

TEST_F(AllocationFailure, EmptyResultsKeepNoMemory) {
  for (const char *text : {"", ",,,"}) {
    uint32_t count = 5;
    char **tokens = reinterpret_cast<char **>(&count);
    ASSERT_EQ(ZrAuTokenize(text, ',', &count, &tokens), ZrError_Success);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(tokens, nullptr);
    EXPECT_EQ(ZrFaultLiveBlocks(), live_) << '"' << text << '"';
  }
}

// Fails allocation 1, 2, 3, ... of a whole workload in turn, once and for good, until it runs
// through: every step either succeeds or fails as documented, and the end state is consistent.
TEST_F(AllocationFailure, SweepOverAWholeWorkload) {
  for (int persistent = 0; persistent < 2; ++persistent) {
    for (uint32_t succeed = 0;; ++succeed) {
      ZrFaultArm(succeed, persistent);
      ZrAuHashtable *table = nullptr;
      bool failed = false;
      ZrError status = ZrAuHashtableCreate(5, &table);
      if (status != ZrError_Success) {
        EXPECT_EQ(status, ZrError_InsufficientMemory);
        EXPECT_EQ(ZrFaultLiveBlocks(), live_);
        continue;
      }
      Entries expected;
      for (uintptr_t i = 0; i < 8; ++i) {
        std::string key = "key" + std::to_string(i % 5);
        status = ZrAuHashtableInsert(table, key.c_str(), i);
        if (status == ZrError_Success) {
          expected.emplace_back(key, i);
        } else {
          EXPECT_EQ(status, ZrError_InsufficientMemory);
          failed = true;
        }
      }
      for (const auto &entry : expected)
        EXPECT_NE(ZrAuHashtableFind(table, entry.first.c_str()), UINTPTR_MAX);
      EXPECT_EQ(entriesOf(table).size(), expected.size());
      uint32_t count = 0;
      char **tokens = nullptr;
      status = ZrAuTokenize("one two  three", ' ', &count, &tokens);
      if (status == ZrError_Success)
        EXPECT_EQ(count, 3u);
      else
        failed = true;
      ZrAuTokenFree(count, tokens);
      ZrAuHashtableDestroy(table);
      EXPECT_EQ(ZrFaultLiveBlocks(), live_);
      if (!failed) {
        EXPECT_EQ(succeed, 2u + 8u + 2u);
        break;
      }
    }
  }
}

} // namespace
