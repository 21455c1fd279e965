// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The hash table: bucket placement, chain order, shadowing, iteration and its rules.
#include "guarded_page.h"
#include "key_hash.h"
#include "table_cursor.h"
#include "zrapputil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using zrtest::bytewiseHash;
using zrtest::Entries;
using zrtest::entriesOf;
using zrtest::Entry;
using zrtest::nextEntry;

class Table {
public:
  explicit Table(uint32_t buckets) {
    EXPECT_EQ(ZrAuHashtableCreate(buckets, &table_), ZrError_Success);
  }
  ~Table() { ZrAuHashtableDestroy(table_); }
  Table(const Table &) = delete;
  Table &operator=(const Table &) = delete;
  operator ZrAuHashtable *() const { return table_; }

  void insert(const char *key, uintptr_t value) {
    ASSERT_EQ(ZrAuHashtableInsert(table_, key, value), ZrError_Success);
  }

private:
  ZrAuHashtable *table_ = nullptr;
};

// What a table of count buckets that was given each keys[i] with the value i + 1 hands out, by the
// definition's hash: bucket by bucket, newest first within a bucket.
Entries definitionOrder(const std::vector<std::string> &keys, uint32_t count) {
  std::vector<size_t> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = order.size() - 1 - i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return bytewiseHash(keys[a]) % count < bytewiseHash(keys[b]) % count;
  });
  Entries expected;
  for (size_t i : order)
    expected.emplace_back(keys[i], i + 1);
  return expected;
}

// The bucket a key lands in, seen from the iteration order: a table holds one single-byte marker
// key per bucket (the byte's value is its own hash), and a key inserted after them comes out just
// before the marker of its bucket.
uint32_t observedBucket(uint32_t buckets, const char *key) {
  Table table(buckets);
  for (uint32_t bucket = 0; bucket < buckets; ++bucket) {
    char marker[2] = {static_cast<char>(bucket == 0 ? buckets : bucket), '\0'};
    table.insert(marker, bucket);
  }
  table.insert(key, UINTPTR_MAX);
  Entries all = entriesOf(table);
  for (size_t i = 0; i + 1 < all.size(); ++i)
    if (all[i].second == UINTPTR_MAX)
      return static_cast<uint32_t>(all[i + 1].second);
  ADD_FAILURE() << "key not handed out";
  return UINT32_MAX;
}

TEST(Hashtable, KeysLandInTheBucketOfTheirSignedByteHash) {
  const struct {
    const char *key;
    uint32_t buckets;
    uint32_t bucket;
  } cases[] = {
      {"abc", 7, 6},
      {"abc", 16, 2},
      {"abc", 101, 0},
      {"\xE9", 7, 2},
      {"\xE9", 11, 3},  // 233 % 11 would be 2: bytes count as signed
      {"\xE9", 97, 12}, // a 64-bit hash would give 38
      {"key:123456789:42", 97, 33},
      {"key:123456789:42", 101, 66},
      {"\xE9t\xE9 \xFF-x", 97, 59},
      {"\xE9t\xE9 \xFF-x", 127, 11},
      {"", 5, 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(observedBucket(c.buckets, c.key), c.bucket) << '"' << c.key << "\" in " << c.buckets;
}

// The table hashes several bytes per step, not one at a time as the definition does. Keys of every
// length from 0 to 64, with bytes from 0x80 up, must come out in the order of the definition
// (bucket by bucket, newest first) for counts of every kind, and each key, handed over at the end
// of a readable page so that a read past its NUL would fault, must be found.
TEST(Hashtable, HashAndBucketFollowTheDefinitionForEveryKeyLengthAndCount) {
  zrtest::GuardedPage page;
  ASSERT_TRUE(page.guarded());
  std::mt19937 random(2);
  std::vector<std::string> keys;
  for (size_t length = 0; length <= 64; ++length) {
    for (int round = 0; round < 4; ++round) {
      std::string key;
      for (size_t i = 0; i < length; ++i)
        key += static_cast<char>(1 + random() % 255);
      keys.push_back(key);
    }
  }
  for (uint32_t count : {1u, 2u, 3u, 7u, 10u, 64u, 1000u, 65521u, 65536u, 1000003u, 4194304u}) {
    Table table(count);
    for (size_t i = 0; i < keys.size(); ++i)
      table.insert(page.atEnd(keys[i]), i + 1);
    EXPECT_EQ(entriesOf(table), definitionOrder(keys, count)) << count << " buckets";
    for (size_t i = 0; i < keys.size(); ++i) {
      size_t newest = keys.rend() - std::find(keys.rbegin(), keys.rend(), keys[i]);
      EXPECT_EQ(ZrAuHashtableFind(table, page.atEnd(keys[i])), newest) << count << " buckets";
    }
  }
}

// The table reads a key in aligned blocks, bytes before its first and past its NUL included, and
// weighs a block's bytes by where the NUL ends the key. Keys of every length up to a few hundred
// bytes, of bytes from 1 to 0xFF, start at every offset in a block of up to 64 bytes; bytes that
// are no 0 lie right before and after each key, and the key whose NUL is the page's last byte is
// followed by a page that faults. Each must land in the bucket of the definition's hash in a table
// of 2^22 buckets and in one of the prime 1,000,003: since their product exceeds 2^32, the two
// buckets together pin the hash down to its last bit. Each must be found where it lies, too.
TEST(Hashtable, HashFollowsTheDefinitionAtEveryLengthAndAlignmentUpToAFaultingPage) {
  zrtest::GuardedPage page;
  ASSERT_TRUE(page.guarded());
  constexpr size_t kLongest = 300;
  constexpr size_t kOffsets = 64; // the NUL that many bytes before the page's last byte, and less
  const std::string before(16, '\xA5');
  std::mt19937 random(5);
  std::vector<std::string> keys;
  for (size_t length = 0; length <= kLongest; ++length) {
    for (size_t offset = 0; offset < kOffsets; ++offset) {
      std::string key;
      for (size_t i = 0; i < length; ++i)
        key += static_cast<char>(1 + random() % 255);
      keys.push_back(key);
    }
  }
  std::map<std::string, size_t> newest; // the value of the last key inserted with these bytes
  for (size_t i = 0; i < keys.size(); ++i)
    newest[keys[i]] = i + 1;
  // Where key i lies: its NUL is i % kOffsets bytes before the page's last byte, and the bytes
  // between are no 0, so that a block read past the NUL sees more of what a key could hold.
  auto placed = [&](size_t i) {
    std::string text = before + keys[i];
    if (size_t offset = i % kOffsets; offset != 0)
      text += '\0' + std::string(offset - 1, '\x7F');
    return page.atEnd(text) + before.size();
  };
  for (uint32_t count : {4194304u, 1000003u}) {
    Table table(count);
    for (size_t i = 0; i < keys.size(); ++i)
      table.insert(placed(i), i + 1);
    EXPECT_EQ(entriesOf(table), definitionOrder(keys, count)) << count << " buckets";
    for (size_t i = 0; i < keys.size(); ++i)
      ASSERT_EQ(ZrAuHashtableFind(table, placed(i)), newest.at(keys[i]))
          << "key of " << keys[i].size() << " bytes, " << i % kOffsets << " before the end";
  }
}

#if defined(__SIZEOF_INT128__)
// Where the bucket is the remainder from a reciprocal, it must be the division's for every hash and
// bucket count, which the proof it rests on says; this checks the proof's reading. Every count up
// to 4,096, the powers of two and their neighbours up to 2^32 - 1, and random counts, each with the
// hashes around its multiples where a remainder one off would show: 0, 1, count - 1, count, count
// + 1, the last multiple below 2^32 and its neighbours, 2^32 - 1 and random hashes.
TEST(Hashtable, BucketFromTheReciprocalIsTheDivisionsRemainder) {
  std::mt19937 random(7);
  std::vector<uint32_t> counts;
  for (uint32_t count = 1; count <= 4096; ++count)
    counts.push_back(count);
  for (int bit = 12; bit < 32; ++bit)
    for (uint32_t delta : {-1u, 0u, 1u})
      counts.push_back((uint32_t{1} << bit) + delta);
  counts.push_back(UINT32_MAX);
  for (int i = 0; i < 20000; ++i)
    counts.push_back(static_cast<uint32_t>(random()) | 1u << (random() % 32));
  for (uint32_t count : counts) {
    uint64_t reciprocal = zrau_key_hash::reciprocalOf(count);
    uint32_t lastMultiple = UINT32_MAX / count * count;
    std::vector<uint32_t> hashes = {0,         1,          count - 1,        count,
                                    count + 1, UINT32_MAX, lastMultiple - 1, lastMultiple};
    if (lastMultiple != UINT32_MAX)
      hashes.push_back(lastMultiple + 1);
    for (int i = 0; i < 16; ++i)
      hashes.push_back(static_cast<uint32_t>(random()));
    for (uint32_t hash : hashes)
      ASSERT_EQ(zrau_key_hash::remainder(hash, count, reciprocal), hash % count)
          << hash << " % " << count;
  }
}
#endif

TEST(Hashtable, NewerEntriesShadowOlderOnesWithTheSameKey) {
  Table table(3);
  table.insert("k", 1);
  table.insert("k", 2);
  EXPECT_EQ(ZrAuHashtableFind(table, "k"), 2u);
  ZrAuHashtableDelete(table, "k");
  EXPECT_EQ(ZrAuHashtableFind(table, "k"), 1u);
  ZrAuHashtableDelete(table, "k");
  EXPECT_EQ(ZrAuHashtableFind(table, "k"), 0u);
  ZrAuHashtableDelete(table, "k");
  EXPECT_EQ(entriesOf(table), Entries{});
}

TEST(Hashtable, FindComparesWholeKeysByteForByte) {
  Table table(1); // one chain holds everything
  table.insert("ab", 1);
  table.insert("abc", 2);
  table.insert("\xE9", 3);
  table.insert("", 4);
  EXPECT_EQ(ZrAuHashtableFind(table, "ab"), 1u);
  EXPECT_EQ(ZrAuHashtableFind(table, "abc"), 2u);
  EXPECT_EQ(ZrAuHashtableFind(table, "\xE9"), 3u);
  EXPECT_EQ(ZrAuHashtableFind(table, ""), 4u);
  EXPECT_EQ(ZrAuHashtableFind(table, "a"), 0u);
  EXPECT_EQ(ZrAuHashtableFind(table, "abcd"), 0u);
  EXPECT_EQ(ZrAuHashtableFind(table, "AB"), 0u);
  EXPECT_EQ(ZrAuHashtableFind(nullptr, "ab"), 0u);
}

TEST(Hashtable, KeysWithTheSameHashAreStillToldApart) {
  // 'A' * 31 + 'a' == 'B' * 31 + 'B': the same hash, so the same bucket of any table.
  Table table(7);
  table.insert("Aa", 1);
  table.insert("BB", 2);
  table.insert("AaBB", 3);
  table.insert("BBAa", 4);
  EXPECT_EQ(ZrAuHashtableFind(table, "Aa"), 1u);
  EXPECT_EQ(ZrAuHashtableFind(table, "BB"), 2u);
  EXPECT_EQ(ZrAuHashtableFind(table, "AaAa"), 0u);
  ZrAuHashtableDelete(table, "BB");
  ZrAuHashtableDelete(table, "AaAa");
  EXPECT_EQ(ZrAuHashtableFind(table, "Aa"), 1u);
  EXPECT_EQ(ZrAuHashtableFind(table, "BB"), 0u);
  EXPECT_EQ(entriesOf(table), (Entries{{"BBAa", 4}, {"AaBB", 3}, {"Aa", 1}}));
}

TEST(Hashtable, KeysAreCopiedAndValuesKeptWhole) {
  Table table(8);
  char key[] = "mutable";
  table.insert(key, UINTPTR_MAX);
  std::strcpy(key, "changed");
  EXPECT_EQ(ZrAuHashtableFind(table, "mutable"), UINTPTR_MAX);
  EXPECT_EQ(ZrAuHashtableFind(table, "changed"), 0u);
  const char *handed = nullptr;
  uintptr_t value = 0;
  ZrAuHashtableRewind(table);
  ZrAuHashtableGetNext(table, &handed, &value);
  EXPECT_STREQ(handed, "mutable");
  EXPECT_NE(handed, key);
  EXPECT_EQ(value, UINTPTR_MAX);
}

TEST(Hashtable, DeletingAnAbsentKeyChangesNothing) {
  Table table(4);
  table.insert("\x03", 3); // bucket 3
  table.insert("\x07", 7); // bucket 3, ahead of it
  table.insert("\x01", 1); // bucket 1
  Entries before = entriesOf(table);
  ZrAuHashtableDelete(table, "\x0B"); // bucket 3, not there
  ZrAuHashtableDelete(table, "\x02"); // empty bucket
  ZrAuHashtableDelete(table, "");     // empty bucket 0
  EXPECT_EQ(entriesOf(table), before);
  EXPECT_EQ(before, (Entries{{"\x01", 1}, {"\x07", 7}, {"\x03", 3}}));
}

TEST(Hashtable, DeleteUnlinksFromTheHeadMiddleAndEndOfAChain) {
  Table table(1);
  for (uintptr_t i = 0; i < 5; ++i)
    table.insert(std::to_string(i).c_str(), i + 10);
  ZrAuHashtableDelete(table, "4"); // head
  ZrAuHashtableDelete(table, "2"); // middle
  ZrAuHashtableDelete(table, "0"); // end
  EXPECT_EQ(entriesOf(table), (Entries{{"3", 13}, {"1", 11}}));
}

TEST(Hashtable, IterationRunsBucketsUpwardsAndReportsTheEndUntilRewound) {
  Table table(4);
  table.insert("\x03", 3); // bucket 3
  table.insert("\x01", 1); // bucket 1
  // A new table iterates without a rewind.
  EXPECT_EQ(nextEntry(table), Entry("\x01", 1));
  EXPECT_EQ(nextEntry(table), Entry("\x03", 3));
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(nextEntry(table), std::nullopt);
  // Insertions after the end stay unseen until the rewind.
  table.insert("\x02", 2);
  EXPECT_EQ(nextEntry(table), std::nullopt);
  EXPECT_EQ(entriesOf(table), (Entries{{"\x01", 1}, {"\x02", 2}, {"\x03", 3}}));
}

TEST(Hashtable, EmptyTableReportsTheEnd) {
  Table table(1);
  EXPECT_EQ(nextEntry(table), std::nullopt);
  EXPECT_EQ(nextEntry(table), std::nullopt);
}

TEST(Hashtable, ChangesDuringAnIteration) {
  Table table(4);
  table.insert("\x01", 1);
  table.insert("\x05", 5); // bucket 1, ahead of "\x01"
  table.insert("\x02", 2);
  table.insert("\x03", 3);
  ZrAuHashtableRewind(table);
  EXPECT_EQ(nextEntry(table), Entry("\x05", 5));
  ZrAuHashtableDelete(table, "\x05"); // handed out already: allowed
  EXPECT_EQ(nextEntry(table), Entry("\x01", 1));
  ZrAuHashtableDelete(table, "\x03"); // ahead of the cursor: not handed out
  table.insert("\x04", 4);            // bucket 0, behind the cursor: not seen
  table.insert("\x06", 6);            // bucket 2, after the cursor's bucket: seen
  EXPECT_EQ(nextEntry(table), Entry("\x06", 6));
  EXPECT_EQ(nextEntry(table), Entry("\x02", 2));
  EXPECT_EQ(nextEntry(table), std::nullopt);
}

TEST(Hashtable, InsertionsAfterARewindAreAllSeen) {
  Table table(2);
  table.insert("\x01", 1);
  ZrAuHashtableRewind(table);
  table.insert("\x02", 2);
  table.insert("\x03", 3);
  EXPECT_EQ(nextEntry(table), Entry("\x02", 2));
  EXPECT_EQ(nextEntry(table), Entry("\x03", 3));
  EXPECT_EQ(nextEntry(table), Entry("\x01", 1));
  EXPECT_EQ(nextEntry(table), std::nullopt);
}

TEST(Hashtable, ManyKeysAllFoundAfterEachDeletion) {
  Table table(61);
  constexpr uintptr_t kKeys = 2000;
  for (uintptr_t i = 0; i < kKeys; ++i)
    table.insert(("key:" + std::to_string(i)).c_str(), i + 1);
  EXPECT_EQ(entriesOf(table).size(), kKeys);
  for (uintptr_t i = 0; i < kKeys; i += 2)
    ZrAuHashtableDelete(table, ("key:" + std::to_string(i)).c_str());
  for (uintptr_t i = 0; i < kKeys; ++i)
    EXPECT_EQ(ZrAuHashtableFind(table, ("key:" + std::to_string(i)).c_str()), i % 2 ? i + 1 : 0);
  EXPECT_EQ(entriesOf(table).size(), kKeys / 2);
}

// The walk reads ahead of its cursor in a large table; deleting each entry right after it was
// handed out is allowed and must neither lose nor repeat one.
TEST(Hashtable, DeletingEachEntryAsItIsHandedOutInALargeTable) {
  Table table(5000);
  constexpr uintptr_t kKeys = 20000;
  for (uintptr_t i = 0; i < kKeys; ++i)
    table.insert(("key:" + std::to_string(i)).c_str(), i + 1);
  std::vector<bool> seen(kKeys + 1);
  ZrAuHashtableRewind(table);
  while (std::optional<Entry> entry = nextEntry(table)) {
    ASSERT_FALSE(seen[entry->second]) << entry->first;
    seen[entry->second] = true;
    ZrAuHashtableDelete(table, entry->first.c_str());
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(kKeys));
  EXPECT_EQ(entriesOf(table), Entries{});
}

TEST(Hashtable, CreateRefusesCountsThatCannotWork) {
  ZrAuHashtable *untouched = reinterpret_cast<ZrAuHashtable *>(&untouched);
  ZrAuHashtable *table = untouched;
  EXPECT_EQ(ZrAuHashtableCreate(0, &table), ZrError_BadParameter);
  EXPECT_EQ(table, untouched);
  // The bucket array's size in bytes must fit the allocator's 32-bit size.
  const uint32_t tooMany = UINT32_MAX / sizeof(void *) + 1;
  for (uint32_t count : {tooMany, UINT32_MAX}) {
    EXPECT_EQ(ZrAuHashtableCreate(count, &table), ZrError_InsufficientMemory);
    EXPECT_EQ(table, untouched);
  }
}

TEST(Hashtable, NullTablesAreAcceptedWhereDocumented) {
  EXPECT_EQ(ZrAuHashtableFind(nullptr, "x"), 0u);
  ZrAuHashtableDestroy(nullptr);
}

} // namespace
