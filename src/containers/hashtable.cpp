// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// A fixed-size hash table with separate chaining, keyed by text, with one iteration cursor.
#include "key_hash.h"
#include "zrapputil.h"
#include "zros.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// One block per entry: these fields, then the key's bytes and NUL.
struct Entry {
  const char *key;
  uintptr_t value;
  Entry *next;
  uint32_t hash; // the key's, so that a lookup compares keys only when their hashes agree
};

} // namespace

struct ZrAuHashtable {
  uint32_t bucketCount;
#if defined(__SIZEOF_INT128__)
  uint64_t reciprocal; // of bucketCount, for its remainder without a division (key_hash.h)
#endif
  Entry **buckets;
  uint32_t cursorBucket; // all bits set when rewound, so that the next step wraps to bucket 0
  Entry *cursorEntry;    // the entry to hand out next, or null to move on to the next bucket
};

namespace {

constexpr uint32_t kRewound = UINT32_MAX;

// Entries lie wherever they were allocated, so a walk over a table that the caches do not hold
// waits for memory at nearly every entry. The walks ask early for the head of the chain this many
// buckets ahead; the bucket array itself is read in order, which the processor foresees. Against no
// prefetching, that takes 5 % off the bench's iteration over 1,000 entries on x86-64 and 3 % on
// 32-bit x86, and 15 and 20 % at 200,000; a copy of the bench with more table sizes measured 8 and
// 6 % at 4,000, 35 and 36 % at 16,000, 13 and 19 % at 64,000 and 29 and 34 % at 1,000,000. It pays
// at every size, so every table that has buckets this far ahead gets it. Asking as well for the
// second entry of the chain, reading its head half as far ahead, as the walks did before, cost 46
// to 61 % more than no prefetching at 16,000 and up to 7 % more at 64,000 and saved 3 to 4 % at
// 200,000, though on 32-bit x86 55 % at 1,000,000 (29 % on x86-64), and went (A/B runs of
// 2027-01-03).
constexpr uint32_t kPrefetchDistance = 32;

void prefetch(const void *address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

// Called by a walk over the buckets as it reaches bucket. It has no effect that GCC counts, and a
// call of a function without effects is dropped, prefetches and all, unless it is inlined first.
[[gnu::always_inline]] inline void prefetchAhead(const ZrAuHashtable *table, uint32_t bucket) {
  if (table->bucketCount - bucket > kPrefetchDistance)
    prefetch(table->buckets[bucket + kPrefetchDistance]);
}

// Destroy releases the entries grouped by address, not in bucket order, which is unrelated to where
// they lie: then the frees, and the allocator's own later walks over the blocks it got back, go
// through memory in order rather than wait for it at nearly every block. A group spans at most
// 1/kGroups of the entries' address range, so its blocks share a few pages that stay in the caches.
// Against freeing each chain as it is walked, that takes 20 to 26 % off the bench's lifetime of a
// table of 200,000 entries on x86-64 and 11 % on 32-bit x86 (A/B runs of 2026-12-24).
constexpr uint32_t kGroupBits = 10;
constexpr uint32_t kGroups = uint32_t{1} << kGroupBits;
// Fewer entries than this mostly lie in memory that the caches hold anyway, where grouping them
// was measured to cost more than it saves; they are released as gathered.
constexpr uint32_t kGroupedRelease = uint32_t{1} << 15;

// Releases the first count slots' entries. Grouping them is one pass of an in-place radix sort on
// the high bits of their addresses, on two counter arrays on the stack, since a destroy cannot fail
// and so must not allocate.
void releaseGathered(Entry **slots, uint32_t count) {
  if (count >= kGroupedRelease) {
    uintptr_t low = UINTPTR_MAX;
    uintptr_t high = 0;
    for (uint32_t i = 0; i < count; ++i) {
      auto address = reinterpret_cast<uintptr_t>(slots[i]);
      low = address < low ? address : low;
      high = address > high ? address : high;
    }
    auto width = static_cast<uint32_t>(std::bit_width(high - low));
    uint32_t shift = width > kGroupBits ? width - kGroupBits : 0;
    auto groupOf = [&](const Entry *entry) {
      return static_cast<uint32_t>((reinterpret_cast<uintptr_t>(entry) - low) >> shift);
    };
    std::array<uint32_t, kGroups> next{}; // the slot that the group's next entry goes to
    std::array<uint32_t, kGroups> end{};  // the slot after the group's last
    for (uint32_t i = 0; i < count; ++i)
      ++end[groupOf(slots[i])];
    for (uint32_t group = 0, start = 0; group < kGroups; ++group) {
      next[group] = start;
      start += end[group];
      end[group] = start;
    }
    // Each entry taken out of a slot goes straight to its group's next slot, and the one it
    // displaces goes on to its own group, until one belongs where the chain started.
    for (uint32_t group = 0; group < kGroups; ++group) {
      while (next[group] < end[group]) {
        Entry *entry = slots[next[group]];
        for (uint32_t other; (other = groupOf(entry)) != group;)
          std::swap(entry, slots[next[other]++]);
        slots[next[group]++] = entry;
      }
    }
  }
  for (uint32_t i = 0; i < count; ++i)
    ZrOsFree(slots[i]);
}

// Bytes count as signed, as the platform's tables were always built this way. How the hash is
// computed fast, and what that gains, is in key_hash.h.
inline uint32_t hashOf(const char *key) {
  return zrau_key_hash::keyHash(key);
}

uint32_t bucketOf(const ZrAuHashtable *table, uint32_t hash) {
#if defined(__SIZEOF_INT128__)
  return zrau_key_hash::remainder(hash, table->bucketCount, table->reciprocal);
#else
  return hash % table->bucketCount;
#endif
}

// Only an entry whose cached hash agrees can hold the key, so ZrOsStrcmp sees few others; the
// key's copy is read where it lies, right after the fields.
[[gnu::always_inline]] inline bool holds(const Entry *entry, uint32_t hash, const char *key) {
  return entry->hash == hash && ZrOsStrcmp(reinterpret_cast<const char *>(entry + 1), key) == 0;
}

void release(ZrAuHashtable *table) {
  if (Entry **slots = table->buckets) {
    // The entries are gathered into the bucket array, whose slots up to the bucket being walked
    // have been read already. A batch is released whenever the next entry would overwrite a head
    // not yet read, which happens only where chains are longer than the buckets behind them.
    uint32_t gathered = 0;
    for (uint32_t bucket = 0; bucket < table->bucketCount; ++bucket) {
      prefetchAhead(table, bucket);
      for (Entry *entry = slots[bucket]; entry != nullptr; entry = entry->next) {
        if (gathered > bucket) {
          releaseGathered(slots, gathered);
          gathered = 0;
        }
        slots[gathered++] = entry;
      }
    }
    releaseGathered(slots, gathered);
  }
  ZrOsFree(table->buckets);
  ZrOsFree(table);
}

} // namespace

extern "C" {

ZRAU_API ZrError ZrAuHashtableCreate(uint32_t bucketCount, ZrAuHashtable **table) noexcept {
  if (bucketCount == 0)
    return ZrError_BadParameter;
  // The allocator takes a 32-bit size; a larger bucket array must never come out short.
  // NOLINTNEXTLINE(bugprone-sizeof-expression): a bucket is the pointer to its chain's head
  if (bucketCount > UINT32_MAX / sizeof(Entry *))
    return ZrError_InsufficientMemory;
  auto *created = static_cast<ZrAuHashtable *>(ZrOsAlloc(sizeof(ZrAuHashtable)));
  if (created == nullptr)
    return ZrError_InsufficientMemory;
  // NOLINTNEXTLINE(bugprone-sizeof-expression): a bucket is the pointer to its chain's head
  uint32_t arraySize = bucketCount * static_cast<uint32_t>(sizeof(Entry *));
  created->bucketCount = bucketCount;
#if defined(__SIZEOF_INT128__)
  created->reciprocal = zrau_key_hash::reciprocalOf(bucketCount);
#endif
  created->buckets = static_cast<Entry **>(ZrOsAlloc(arraySize));
  if (created->buckets == nullptr) {
    release(created);
    return ZrError_InsufficientMemory;
  }
  std::memset(created->buckets, 0, arraySize);
  created->cursorBucket = kRewound;
  created->cursorEntry = nullptr;
  *table = created;
  return ZrError_Success;
}

ZRAU_API ZrError ZrAuHashtableInsert(ZrAuHashtable *table, const char *key,
                                     uintptr_t value) noexcept {
  uint32_t hash = hashOf(key);
  Entry **head = &table->buckets[bucketOf(table, hash)];
  uint32_t length = ZrOsStrlen(key);
  if (length > UINT32_MAX - sizeof(Entry) - 1)
    return ZrError_InsufficientMemory;
  auto *entry = static_cast<Entry *>(ZrOsAlloc(static_cast<uint32_t>(sizeof(Entry)) + length + 1));
  if (entry == nullptr)
    return ZrError_InsufficientMemory;
  char *copy = reinterpret_cast<char *>(entry + 1);
  ZrOsStrncpy(copy, key, length + 1);
  entry->key = copy;
  entry->value = value;
  entry->hash = hash;
  entry->next = *head;
  *head = entry;
  return ZrError_Success;
}

ZRAU_API uintptr_t ZrAuHashtableFind(ZrAuHashtable *table, const char *key) noexcept {
  if (table == nullptr)
    return 0;
  uint32_t hash = hashOf(key);
  // This walk hands back the value itself, not the link to the entry as delete's does, which keeps
  // one register fewer across the call of ZrOsStrcmp and reads the link no second time: against
  // finding through delete's walk, that took 5 % off the bench's finds in 1,000 entries on x86-64,
  // in two A/B runs of 15 and 25 rounds, and on 32-bit x86 nothing beyond the spread (2027-01-03).
  for (const Entry *entry = table->buckets[bucketOf(table, hash)]; entry != nullptr;
       entry = entry->next)
    if (holds(entry, hash, key))
      return entry->value;
  return 0;
}

ZRAU_API void ZrAuHashtableDelete(ZrAuHashtable *table, const char *key) noexcept {
  uint32_t hash = hashOf(key);
  // The walk follows the links that point at the entries, so that unlinking the newest entry with
  // the key needs no special case for a chain's head.
  Entry **link = &table->buckets[bucketOf(table, hash)];
  for (Entry *entry; (entry = *link) != nullptr; link = &entry->next) {
    if (holds(entry, hash, key)) {
      *link = entry->next;
      ZrOsFree(entry);
      return;
    }
  }
}

ZRAU_API void ZrAuHashtableRewind(ZrAuHashtable *table) noexcept {
  table->cursorBucket = kRewound;
  table->cursorEntry = nullptr;
}

ZRAU_API void ZrAuHashtableGetNext(ZrAuHashtable *table, const char **key,
                                   uintptr_t *value) noexcept {
  while (table->cursorEntry == nullptr) {
    uint32_t bucket = table->cursorBucket + 1;
    if (bucket >= table->bucketCount) {
      // The cursor stays on the last bucket, so the end is reported again on every call until
      // the next rewind, however many calls that takes.
      *key = nullptr;
      *value = 0;
      return;
    }
    table->cursorBucket = bucket;
    table->cursorEntry = table->buckets[bucket];
    prefetchAhead(table, bucket);
  }
  *key = table->cursorEntry->key;
  *value = table->cursorEntry->value;
  table->cursorEntry = table->cursorEntry->next;
}

ZRAU_API void ZrAuHashtableDestroy(ZrAuHashtable *table) noexcept {
  if (table != nullptr)
    release(table);
}
}
