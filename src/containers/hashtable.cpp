// A fixed-size hash table with separate chaining, keyed by text, with one iteration cursor.
#include "os/zros.h"
#include "zrapputil.h"

#include <cstring>

namespace {

// One block per entry: these fields, then the key's bytes and NUL.
struct Entry {
  const char *key;
  uintptr_t value;
  Entry *next;
};

} // namespace

struct ZrAuHashtable {
  uint32_t bucketCount;
  Entry **buckets;
  uint32_t cursorBucket; // all bits set when rewound, so that the next step wraps to bucket 0
  Entry *cursorEntry;    // the entry to hand out next, or null to move on to the next bucket
};

namespace {

constexpr uint32_t kRewound = UINT32_MAX;

// Bytes count as signed, as the platform's tables were always built this way.
uint32_t hashOf(const char *key) {
  uint32_t hash = 0;
  for (; *key != '\0'; ++key)
    hash = hash * 31 + static_cast<uint32_t>(static_cast<signed char>(*key));
  return hash;
}

// The link that points at the newest entry with this key, or at the null that ends its chain:
// find, insert and delete all start here, and deleting needs no special case for a chain's head.
Entry **linkOf(const ZrAuHashtable *table, const char *key) {
  Entry **link = &table->buckets[hashOf(key) % table->bucketCount];
  while (*link != nullptr && ZrOsStrcmp((*link)->key, key) != 0)
    link = &(*link)->next;
  return link;
}

void release(ZrAuHashtable *table) {
  if (table->buckets != nullptr) {
    for (uint32_t bucket = 0; bucket < table->bucketCount; ++bucket) {
      for (Entry *entry = table->buckets[bucket]; entry != nullptr;) {
        Entry *next = entry->next;
        ZrOsFree(entry);
        entry = next;
      }
    }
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
  if (bucketCount > UINT32_MAX / sizeof(Entry *))
    return ZrError_InsufficientMemory;
  auto *created = static_cast<ZrAuHashtable *>(ZrOsAlloc(sizeof(ZrAuHashtable)));
  if (created == nullptr)
    return ZrError_InsufficientMemory;
  uint32_t arraySize = bucketCount * static_cast<uint32_t>(sizeof(Entry *));
  created->bucketCount = bucketCount;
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
  Entry **head = &table->buckets[hashOf(key) % table->bucketCount];
  entry->next = *head;
  *head = entry;
  return ZrError_Success;
}

ZRAU_API uintptr_t ZrAuHashtableFind(ZrAuHashtable *table, const char *key) noexcept {
  if (table == nullptr)
    return 0;
  const Entry *entry = *linkOf(table, key);
  return entry != nullptr ? entry->value : 0;
}

ZRAU_API void ZrAuHashtableDelete(ZrAuHashtable *table, const char *key) noexcept {
  Entry **link = linkOf(table, key);
  if (Entry *entry = *link) {
    *link = entry->next;
    ZrOsFree(entry);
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
