// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The hash table against std::unordered_map (with its buckets reserved) and GHashTable (with keys
// it copies and frees): inserting n keys into n buckets, building a table and throwing it away,
// finding every key in random order, and iterating over the whole table. Apart from the table, the
// key's hash against the map's std::hash, on the same keys and on keys of 100 bytes; it is
// compiled into this program from the library's internal header, so that an A/B run of library
// builds finds it unchanged.
#include "key_hash.h"
#include "zrapputil.h"

#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Map = std::unordered_map<std::string, uintptr_t>;

// n distinct keys like "key:123456789:42", and the same keys once more in a random order.
struct Keys {
  std::vector<std::string> inOrder;
  std::vector<std::string> shuffled;

  explicit Keys(size_t n) {
    for (size_t i = 0; i < n; ++i) {
      // The longest key has 16 characters: "key:", nine digits, a colon and two digits. For i = 1
      // the product 2654435761 leaves 654435761, giving "key:654435761:1". The product reaches
      // about 5.3 * 10^14 in the large set, so it relies on a 64-bit size_t.
      char key[32];
      // Multiplying by an odd number not divisible by 5 permutes the residues modulo 10^9.
      std::snprintf(key, sizeof key, "key:%09u:%u",
                    static_cast<unsigned>((i * 2654435761u) % 1000000000u),
                    static_cast<unsigned>(i % 100));
      inOrder.push_back(key);
    }
    shuffled = inOrder;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
  }
};

const Keys &keysFor(size_t n) {
  // Both sets are built on the first call, whichever size is asked for. Any n other than 1000 gets
  // the large set, so a new size in the registrations below needs its own set here; otherwise the
  // item counts, taken from state.range(0), would not match the keys inserted.
  static const Keys small(1000), large(200000);
  return n == 1000 ? small : large;
}

// Fills a table created for as many buckets as there are keys and hands it to the caller, who has
// to destroy it. Values are i + 1, so that no key is stored with 0.
ZrAuHashtable *buildOurs(const Keys &keys) {
  ZrAuHashtable *table = nullptr;
  ZrAuHashtableCreate(static_cast<uint32_t>(keys.inOrder.size()), &table);
  for (size_t i = 0; i < keys.inOrder.size(); ++i)
    ZrAuHashtableInsert(table, keys.inOrder[i].c_str(), i + 1);
  return table;
}

// Fills the caller's map. Reserving first avoids rehashing during the inserts, and passing c_str()
// makes emplace build a new std::string from a plain C text, the same input that the other tables
// get.
void buildMap(Map &map, const Keys &keys) {
  map.reserve(keys.inOrder.size());
  for (size_t i = 0; i < keys.inOrder.size(); ++i)
    map.emplace(keys.inOrder[i].c_str(), i + 1);
}

// The table owns its keys: each is duplicated with g_strdup and released by g_free when the table
// is destroyed. The values are integers stored in pointers, so they get no destroy function.
// GHashTable has no call to reserve room, so it grows as it fills.
GHashTable *buildGlib(const Keys &keys) {
  GHashTable *table = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, nullptr);
  for (size_t i = 0; i < keys.inOrder.size(); ++i)
    g_hash_table_insert(table, g_strdup(keys.inOrder[i].c_str()), GSIZE_TO_POINTER(i + 1));
  return table;
}

// ---- Insert: creating the table, and destroying it, are not timed ----

void insertOurs(benchmark::State &state) {
  const Keys &keys = keysFor(state.range(0));
  for (auto _ : state) {
    // Pausing keeps the creation out of the measurement; the second pause below does the same for
    // the destruction.
    state.PauseTiming();
    ZrAuHashtable *table = nullptr;
    ZrAuHashtableCreate(static_cast<uint32_t>(keys.inOrder.size()), &table);
    state.ResumeTiming();
    for (size_t i = 0; i < keys.inOrder.size(); ++i)
      ZrAuHashtableInsert(table, keys.inOrder[i].c_str(), i + 1);
    state.PauseTiming();
    ZrAuHashtableDestroy(table);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void insertMap(benchmark::State &state) {
  const Keys &keys = keysFor(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // The map is on the heap so that it can be deleted while the timer is paused. A local one
    // would be destroyed at the end of the loop body, after timing had resumed.
    auto *map = new Map;
    map->reserve(keys.inOrder.size());
    state.ResumeTiming();
    for (size_t i = 0; i < keys.inOrder.size(); ++i)
      map->emplace(keys.inOrder[i].c_str(), i + 1);
    state.PauseTiming();
    delete map;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void insertGlib(benchmark::State &state) {
  const Keys &keys = keysFor(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    GHashTable *table = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, nullptr);
    state.ResumeTiming();
    // The g_strdup calls are timed on purpose as part of the insert, since they make the key
    // copies that the table owns.
    for (size_t i = 0; i < keys.inOrder.size(); ++i)
      g_hash_table_insert(table, g_strdup(keys.inOrder[i].c_str()), GSIZE_TO_POINTER(i + 1));
    state.PauseTiming();
    g_hash_table_destroy(table);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---- Build and throw away: creating the table, n inserts and destroying it, as one job ----

void lifetimeOurs(benchmark::State &state) {
  const Keys &keys = keysFor(state.range(0));
  for (auto _ : state)
    ZrAuHashtableDestroy(buildOurs(keys));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void lifetimeMap(benchmark::State &state) {
  const Keys &keys = keysFor(state.range(0));
  for (auto _ : state) {
    // Declared inside the loop, so that its destructor runs at the end of every iteration and is
    // timed with the build.
    Map map;
    buildMap(map, keys);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void lifetimeGlib(benchmark::State &state) {
  const Keys &keys = keysFor(state.range(0));
  for (auto _ : state)
    g_hash_table_destroy(buildGlib(keys));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---- Find every key, in random order ----

void findOurs(benchmark::State &state) {
  const Keys &keys = keysFor(state.range(0));
  // Built once before the timed loop; an iteration is then one lookup of each of the n keys.
  ZrAuHashtable *table = buildOurs(keys);
  for (auto _ : state)
    for (const std::string &key : keys.shuffled)
      benchmark::DoNotOptimize(ZrAuHashtableFind(table, key.c_str()));
  ZrAuHashtableDestroy(table);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void findMap(benchmark::State &state) {
  const Keys &keys = keysFor(state.range(0));
  Map map;
  buildMap(map, keys);
  // The result of find is dereferenced without a comparison with end(). This holds because
  // shuffled contains exactly the keys that buildMap inserted.
  for (auto _ : state)
    for (const std::string &key : keys.shuffled)
      benchmark::DoNotOptimize(map.find(key)->second);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void findGlib(benchmark::State &state) {
  const Keys &keys = keysFor(state.range(0));
  GHashTable *table = buildGlib(keys);
  for (auto _ : state)
    for (const std::string &key : keys.shuffled)
      benchmark::DoNotOptimize(g_hash_table_lookup(table, key.c_str()));
  g_hash_table_destroy(table);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---- The key's hash alone: the table's, and the map's std::hash ----

// The 1,000 keys of the other jobs (length 0), or as many keys of the given length made of them.
std::vector<std::string> hashedKeys(size_t length) {
  std::vector<std::string> keys = keysFor(1000).shuffled;
  if (length != 0)
    for (std::string &key : keys)
      while (key.size() != length)
        key += key.substr(0, std::min(key.size(), length - key.size()));
  return keys;
}

void hashOurs(benchmark::State &state) {
  const std::vector<std::string> keys = hashedKeys(state.range(0));
  for (auto _ : state)
    for (const std::string &key : keys)
      benchmark::DoNotOptimize(zrau_key_hash::keyHash(key.c_str()));
  state.SetItemsProcessed(state.iterations() * keys.size());
}

void hashStd(benchmark::State &state) {
  const std::vector<std::string> keys = hashedKeys(state.range(0));
  for (auto _ : state)
    for (const std::string &key : keys)
      benchmark::DoNotOptimize(std::hash<std::string>()(key));
  state.SetItemsProcessed(state.iterations() * keys.size());
}

// ---- Iterate over the whole table ----

void iterateOurs(benchmark::State &state) {
  const Keys &keys = keysFor(state.range(0));
  ZrAuHashtable *table = buildOurs(keys);
  for (auto _ : state) {
    const char *key;
    uintptr_t value, sum = 0;
    // The table itself keeps the iteration position, so it has to be rewound before each pass;
    // otherwise a later pass would not start from the first entry.
    ZrAuHashtableRewind(table);
    // A null key marks the end, so the first entry is fetched before the test. For 1000 keys the
    // values 1 to 1000 add up to 500500.
    for (ZrAuHashtableGetNext(table, &key, &value); key != nullptr;
         ZrAuHashtableGetNext(table, &key, &value))
      sum += value;
    benchmark::DoNotOptimize(sum);
  }
  ZrAuHashtableDestroy(table);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void iterateGlib(benchmark::State &state) {
  const Keys &keys = keysFor(state.range(0));
  GHashTable *table = buildGlib(keys);
  for (auto _ : state) {
    // Here the position is in a local iterator, not in the table, and initializing it again starts
    // each pass afresh. The table must not be modified while the iterator is in use.
    GHashTableIter iterator;
    gpointer key, value;
    uintptr_t sum = 0;
    g_hash_table_iter_init(&iterator, table);
    while (g_hash_table_iter_next(&iterator, &key, &value))
      sum += GPOINTER_TO_SIZE(value);
    benchmark::DoNotOptimize(sum);
  }
  g_hash_table_destroy(table);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(insertOurs)->Name("insert/ours")->Arg(1000)->Arg(200000);
BENCHMARK(insertMap)->Name("insert/unordered_map")->Arg(1000)->Arg(200000);
BENCHMARK(insertGlib)->Name("insert/GHashTable")->Arg(1000)->Arg(200000);
BENCHMARK(lifetimeOurs)->Name("lifetime/ours")->Arg(1000)->Arg(200000);
BENCHMARK(lifetimeMap)->Name("lifetime/unordered_map")->Arg(1000)->Arg(200000);
BENCHMARK(lifetimeGlib)->Name("lifetime/GHashTable")->Arg(1000)->Arg(200000);
BENCHMARK(findOurs)->Name("find/ours")->Arg(1000)->Arg(200000);
BENCHMARK(findMap)->Name("find/unordered_map")->Arg(1000)->Arg(200000);
BENCHMARK(findGlib)->Name("find/GHashTable")->Arg(1000)->Arg(200000);
BENCHMARK(hashOurs)->Name("hash/ours")->Arg(0)->Arg(100);
BENCHMARK(hashStd)->Name("hash/std::hash")->Arg(0)->Arg(100);
BENCHMARK(iterateOurs)->Name("iterate/ours")->Arg(1000)->Arg(200000);
BENCHMARK(iterateGlib)->Name("iterate/GHashTable")->Arg(1000)->Arg(200000);

} // namespace
