// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Allocation failure at every allocation of every allocating operation, with the fault-injecting
// OS services loaded in place of the stand-in: each failure gives its status, writes what it
// should, changes no table and leaks nothing. What each operation asks of the allocator is part of
// what a table or a token array costs, so the sizes of the requests are checked too. Copies are
// padded with NULs up to their size, as the C runtime's strncpy pads them and the OS services may,
// and the services fail any test that writes past a block, releases one twice or leaks one.
#include "fault_control.h"
#include "loaded_from.h"
#include "table_cursor.h"
#include "zrapputil.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using zrtest::bytewiseHash;
using zrtest::Entries;
using zrtest::entriesOf;

// An entry's block holds its fields (three pointers and a 32-bit hash, which with padding take the
// room of four pointers on 32- and 64-bit hosts alike), then the key and its NUL.
constexpr uint32_t kEntryFields = 4 * uint32_t{sizeof(void *)};

// One run of an operation under a planned failure: allocation `failing` (counted from 0 since
// the arming) is refused, and with `persistent` every one after it as well.
struct Fault {
  uint32_t failing;
  bool persistent;

  // Whether the operation asked for the refused allocation, that is, met the failure.
  bool met() const { return ZrFaultAllocations() > failing; }
  // Whether the refused allocation was the operation's allocation `index`.
  bool at(uint32_t index) const { return met() && failing == index; }
};

class AllocationFailure : public testing::Test {
protected:
  void SetUp() override {
    ZrFaultDisarm();
    ZrFaultPretendLength(0);
    ZrFaultPadCopies(1);
    live_ = ZrFaultLiveBlocks();
  }
  void TearDown() override {
    ZrFaultDisarm();
    ZrFaultPretendLength(0);
    ZrFaultPadCopies(0);
    EXPECT_EQ(ZrFaultLiveBlocks(), live_) << "blocks leaked";
  }

  // Fails allocation 0, 1, 2, ... of `operation` in turn, once and then for good, until a run
  // meets no failure; returns the allocations that complete run made. operation(fault) makes the
  // call and checks its outcome, and releases whatever a successful call produced; after every
  // run, failed or not, the blocks live are those live before it.
  template <typename Operation> uint32_t sweep(Operation operation) {
    uint32_t allocations[2] = {0, 0};
    for (bool persistent : {false, true}) {
      for (uint32_t failing = 0;; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing) + " failing" +
                     (persistent ? " for good" : " once"));
        const int32_t live = ZrFaultLiveBlocks();
        const Fault fault{failing, persistent};
        ZrFaultArm(failing, persistent);
        operation(fault);
        const bool met = fault.met();
        allocations[persistent] = ZrFaultAllocations();
        ZrFaultDisarm();
        EXPECT_EQ(ZrFaultLiveBlocks(), live) << "blocks leaked or released twice";
        if (!met)
          break;
        if (failing == 64) {
          ADD_FAILURE() << "still failing after 64 allocations";
          break;
        }
      }
    }
    EXPECT_EQ(allocations[0], allocations[1]);
    return allocations[0];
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
#if !defined(ZRAPPUTIL_STATIC) // else the library is a part of the program
  EXPECT_EQ(zrtest::folderOf(zrtest::fileDefining("ZrAuErrorName")),
            zrtest::expectedLibraryFolder());
#endif
}

// The services' own checks, which fail any test of these programs that releases a block twice,
// releases one it never had, writes past a block or leaks one: each is named with its size and
// the call that allocated it.
TEST_F(AllocationFailure, TheServicesReportEachFaultWithTheBlockAndItsCall) {
  uint32_t count = 0;
  char **tokens = nullptr;
  ASSERT_EQ(ZrAuTokenize("ab,c", ',', &count, &tokens), ZrError_Success);
  ZrOsFree(tokens[0]);
  ZrAuTokenFree(count, tokens); // the copy a second time
  int local = 0;
  ZrOsFree(&local);
  // A write past a block, where no sanitizer would stop the program first.
  const bool overrun = ZrFaultRedZoneSize() > 0;
  auto *block = static_cast<char *>(ZrOsAlloc(8));
  ASSERT_NE(block, nullptr);
  if (overrun)
    block[8] = 'x';
  ZrOsFree(block);
  ZrAuHashtable *table = nullptr;
  ASSERT_EQ(ZrAuHashtableCreate(4, &table), ZrError_Success);
  const std::string report = ZrFaultEndTest();
  ZrAuHashtableDestroy(table);
  const std::string buckets = std::to_string(4 * sizeof(void *));
  for (const std::string &fault : {std::string("released twice: a block of 5 bytes from "),
                                   std::string("released, but never allocated: "),
                                   std::string("written past its end: a block of 8 bytes from "),
                                   "leaked: a block of " + buckets + " bytes from "})
    if (overrun || fault.find("past its end") == std::string::npos) {
      EXPECT_NE(report.find(fault), std::string::npos) << fault << "\nin:\n" << report;
    }
#if defined(__linux__)
  EXPECT_NE(report.find("released twice: a block of 5 bytes from ZrAuTokenize+"), std::string::npos)
      << report;
  EXPECT_NE(report.find(" from ZrAuHashtableCreate+"), std::string::npos) << report;
#endif
  EXPECT_STREQ(ZrFaultEndTest(), "") << "each fault is reported once";
  live_ = ZrFaultLiveBlocks(); // the block released twice counts once
}

TEST_F(AllocationFailure, CreateFailsCleanlyAtEachAllocation) {
  for (uint32_t buckets : {1u, 16u, 4096u}) {
    SCOPED_TRACE(std::to_string(buckets) + " buckets");
    const uint32_t allocations = sweep([buckets](const Fault &fault) {
      ZrAuHashtable *untouched = reinterpret_cast<ZrAuHashtable *>(&untouched);
      ZrAuHashtable *table = untouched;
      const ZrError status = ZrAuHashtableCreate(buckets, &table);
      if (fault.met()) {
        EXPECT_EQ(status, ZrError_InsufficientMemory);
        EXPECT_EQ(table, untouched);
        return;
      }
      ASSERT_EQ(status, ZrError_Success);
      EXPECT_EQ(ZrFaultRequestedSize(1), buckets * sizeof(void *)) << "the bucket array";
      // Every bucket of the new table is empty and usable.
      EXPECT_EQ(entriesOf(table), Entries{});
      ZrAuHashtableDestroy(table);
    });
    EXPECT_EQ(allocations, 2u) << "two allocations per table";
  }
}

TEST_F(AllocationFailure, InsertFailsCleanlyWithTheTableUnchanged) {
  ZrAuHashtable *table = nullptr;
  ASSERT_EQ(ZrAuHashtableCreate(3, &table), ZrError_Success);
  for (uintptr_t i = 0; i < 6; ++i)
    ASSERT_EQ(ZrAuHashtableInsert(table, std::to_string(i % 4).c_str(), i + 1), ZrError_Success);
  const Entries before = entriesOf(table);
  // A new key, one that is there twice already, the empty key, and a long one.
  for (const std::string &key :
       {std::string("new"), std::string("1"), std::string(), std::string(1000, 'k')}) {
    SCOPED_TRACE('"' + key.substr(0, 8) + '"');
    const uintptr_t previous = ZrAuHashtableFind(table, key.c_str());
    const uint32_t allocations = sweep([&](const Fault &fault) {
      const ZrError status = ZrAuHashtableInsert(table, key.c_str(), UINTPTR_MAX);
      if (fault.met()) {
        EXPECT_EQ(status, ZrError_InsufficientMemory);
        EXPECT_EQ(ZrAuHashtableFind(table, key.c_str()), previous);
        EXPECT_EQ(entriesOf(table), before);
        return;
      }
      ASSERT_EQ(status, ZrError_Success);
      EXPECT_EQ(ZrFaultRequestedSize(0), kEntryFields + key.size() + 1);
      EXPECT_EQ(ZrAuHashtableFind(table, key.c_str()), UINTPTR_MAX);
      EXPECT_EQ(entriesOf(table).size(), before.size() + 1);
      // The new entry is the newest with its key, so this takes the table back to where it was.
      ZrAuHashtableDelete(table, key.c_str());
      EXPECT_EQ(entriesOf(table), before);
    });
    EXPECT_EQ(allocations, 1u) << "one allocation per entry";
  }
  ZrAuHashtableDestroy(table);
}

// Destroy gathers the entries into the bucket array before releasing them, a batch whenever the
// chains walked so far hold more entries than the buckets behind them, and releases a large batch
// in address order. Whatever the shape of the chains, every block goes back exactly once.
TEST_F(AllocationFailure, DestroyReleasesEveryEntryOnceWhateverTheShapeOfTheChains) {
  const struct {
    uint32_t buckets, keys;
  } cases[] = {
      {1, 3000},       // one chain: a batch of one for each entry
      {50000, 50000},  // about an entry per bucket: batches large enough to be put in order
      {40000, 160000}, // chains of four: many batches, the later ones large
      {100000, 10},    // nearly empty
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.keys) + " keys in " + std::to_string(c.buckets) + " buckets");
    const int32_t live = ZrFaultLiveBlocks();
    ZrAuHashtable *table = nullptr;
    ASSERT_EQ(ZrAuHashtableCreate(c.buckets, &table), ZrError_Success);
    for (uint32_t i = 0; i < c.keys; ++i)
      ASSERT_EQ(ZrAuHashtableInsert(table, ("key:" + std::to_string(i)).c_str(), i),
                ZrError_Success);
    EXPECT_EQ(ZrFaultLiveBlocks(), live + 2 + static_cast<int32_t>(c.keys));
    ZrAuHashtableDestroy(table);
    EXPECT_EQ(ZrFaultLiveBlocks(), live);
  }
}

// One key in each bucket, inserted in bucket order: destroy gathers every entry into the slot of
// its own bucket and releases them all as one batch that fills the whole bucket array, so the
// batch's first and last slots are the array's.
TEST_F(AllocationFailure, DestroyReleasesAFullBucketArrayOfEntries) {
  constexpr uint32_t kBuckets = 40000;
  std::vector<std::string> keys(kBuckets);
  uint32_t filled = 0;
  for (uint32_t i = 0; filled < kBuckets; ++i) {
    std::string key = std::string("k").append(std::to_string(i));
    std::string &slot = keys[bytewiseHash(key) % kBuckets];
    if (slot.empty()) {
      slot = std::move(key);
      ++filled;
    }
  }
  ZrAuHashtable *table = nullptr;
  ASSERT_EQ(ZrAuHashtableCreate(kBuckets, &table), ZrError_Success);
  Entries expected;
  for (uint32_t bucket = 0; bucket < kBuckets; ++bucket) {
    ASSERT_EQ(ZrAuHashtableInsert(table, keys[bucket].c_str(), bucket), ZrError_Success);
    expected.emplace_back(keys[bucket], bucket);
  }
  EXPECT_EQ(entriesOf(table), expected) << "one entry per bucket, in bucket order";
  ZrAuHashtableDestroy(table);
  EXPECT_EQ(ZrFaultLiveBlocks(), live_);
}

TEST_F(AllocationFailure, TokenizeFailsCleanlyAtEachAllocation) {
  std::string many;
  for (int i = 0; i < 1000; ++i)
    many += ";;t" + std::to_string(i);
  const struct {
    std::string text;
    char delimiter;
    uint32_t count;
    uint32_t allocations; // the copy, then the array; an empty result keeps neither
  } cases[] = {
      {",a,,b,", ',', 2, 2}, {"single", ',', 1, 2}, {many, ';', 1000, 2},
      {",,,", ',', 0, 1},    {"", ',', 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE('"' + c.text.substr(0, 8) + '"');
    const uint32_t allocations = sweep([&c](const Fault &fault) {
      uint32_t count = 5;
      char **untouched = reinterpret_cast<char **>(&count);
      char **tokens = untouched;
      const ZrError status = ZrAuTokenize(c.text.c_str(), c.delimiter, &count, &tokens);
      if (fault.at(0)) {
        // Without the copy the caller's variables are left alone.
        EXPECT_EQ(status, ZrError_InsufficientMemory);
        EXPECT_EQ(count, 5u);
        EXPECT_EQ(tokens, untouched);
      } else if (fault.at(1)) {
        // Without the array the copy is released and the variables read 0 and null.
        EXPECT_EQ(status, ZrError_InsufficientMemory);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(tokens, nullptr);
      } else {
        ASSERT_EQ(status, ZrError_Success);
        ASSERT_EQ(count, c.count);
        if (c.allocations > 0) {
          EXPECT_EQ(ZrFaultRequestedSize(0), c.text.size() + 1) << "the copy";
        }
        if (c.allocations > 1) {
          EXPECT_EQ(ZrFaultRequestedSize(1), (count + 1) * sizeof(char *)) << "the array";
        }
        if (count == 0)
          EXPECT_EQ(tokens, nullptr);
        else
          EXPECT_EQ(tokens[count], nullptr);
        ZrAuTokenFree(count, tokens);
      }
    });
    EXPECT_EQ(allocations, c.allocations);
  }
}

TEST_F(AllocationFailure, SizesThatWouldWrapAreRefusedBeforeAllocating) {
  ZrAuHashtable *table = nullptr;
  ASSERT_EQ(ZrAuHashtableCreate(3, &table), ZrError_Success);
  // An entry's size must fit in 32 bits. The longest key that fits reaches the allocator, made to
  // fail here; one byte longer is refused without asking it.
  constexpr uint32_t kLongestKey = UINT32_MAX - kEntryFields - 1;
  const struct {
    uint32_t length;
    uint32_t allocations;
  } cases[] = {
      {kLongestKey, 1},    {kLongestKey + 1, 0}, {UINT32_MAX - 3 * uint32_t{sizeof(void *)}, 0},
      {UINT32_MAX - 1, 0}, {UINT32_MAX, 0},
  };
  for (const auto &c : cases) {
    ZrFaultArm(0, true);
    ZrFaultPretendLength(c.length);
    EXPECT_EQ(ZrAuHashtableInsert(table, "k", 1), ZrError_InsufficientMemory) << c.length;
    EXPECT_EQ(ZrFaultAllocations(), c.allocations) << c.length;
  }
  ZrFaultDisarm();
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
  // The most buckets whose array fits in 32 bits: the array is asked for at its full size (and
  // made to fail); one more is refused without asking.
  constexpr uint32_t kMostBuckets = UINT32_MAX / sizeof(void *);
  for (uint32_t buckets : {kMostBuckets, kMostBuckets + 1}) {
    ZrFaultArm(1, true);
    ZrAuHashtable *untouched = reinterpret_cast<ZrAuHashtable *>(&untouched);
    table = untouched;
    EXPECT_EQ(ZrAuHashtableCreate(buckets, &table), ZrError_InsufficientMemory) << buckets;
    EXPECT_EQ(table, untouched);
    if (buckets == kMostBuckets) {
      EXPECT_EQ(ZrFaultAllocations(), 2u);
      EXPECT_EQ(ZrFaultRequestedSize(1), uint64_t{buckets} * sizeof(void *));
    } else {
      EXPECT_LE(ZrFaultAllocations(), 1u) << "no bucket array asked for";
    }
  }
}

} // namespace
