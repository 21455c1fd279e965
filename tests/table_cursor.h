// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// A hash table's cursor read by the tests: one step, or the whole table from a rewind; and the
// hash that orders it. The end is no entry at all rather than a key of some reserved spelling, so
// that every text, "(null)" included, can be a key of the table under test.
#ifndef ZRAPPUTIL_TESTS_TABLE_CURSOR_H
#define ZRAPPUTIL_TESTS_TABLE_CURSOR_H

#include "zrapputil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zrtest {

using Entry = std::pair<std::string, uintptr_t>;
using Entries = std::vector<Entry>;

// The entry that ZrAuHashtableGetNext hands out, or nothing at the end, where it must have written
// a null key and the value 0. A key it did not write at all is a failure and ends an iteration.
inline std::optional<Entry> nextEntry(ZrAuHashtable *table) {
  static const char kUnwritten[] = "";
  const char *key = kUnwritten;
  uintptr_t value = 12345;
  ZrAuHashtableGetNext(table, &key, &value);
  if (key == kUnwritten) {
    ADD_FAILURE() << "ZrAuHashtableGetNext wrote no key";
    return std::nullopt;
  }
  if (key == nullptr) {
    EXPECT_EQ(value, 0u) << "the value handed out at the end";
    return std::nullopt;
  }
  return Entry{key, value};
}

// The hash that fixes the order of iteration, by its definition, one byte at a time.
inline uint32_t bytewiseHash(const std::string &key) {
  uint32_t hash = 0;
  for (char byte : key)
    hash = hash * 31 + static_cast<uint32_t>(static_cast<signed char>(byte));
  return hash;
}

// Every entry in iteration order, from a rewound cursor.
inline Entries entriesOf(ZrAuHashtable *table) {
  Entries all;
  ZrAuHashtableRewind(table);
  while (std::optional<Entry> entry = nextEntry(table))
    all.push_back(*entry);
  return all;
}

} // namespace zrtest

#endif
