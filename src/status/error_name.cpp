// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Names of the platform's status codes: one block of texts, an offset and a code per name, and a
// perfect hash from the code to its row. Everything is computed at compile time, so a lookup needs
// no initialisation and touches no writable data, and the library holds no relocations for it.
// Against a binary search of the list, the hash takes the bench's lookup of random named codes from
// 31.6 to 4.05 ns on x86-64 and from 29.2 to 4.62 ns on 32-bit x86 (A/B runs of 2026-12-24).
#include "zrapputil.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view kUnknown = "Unknown error code";

struct Named {
  uint32_t code;
  // cppcheck-suppress unusedStructMember ; read through std::array, where cppcheck loses the type
  std::string_view name;
};

constexpr std::array kNamed = {
#define ZR_ERROR_ROW(name, code) Named{code, #name},
    ZR_ERROR_MAP(ZR_ERROR_ROW)
#undef ZR_ERROR_ROW
};

// The header promises this order, and programs rely on it: zrstatus searches the list as it is.
static_assert(std::adjacent_find(kNamed.begin(), kNamed.end(),
                                 [](const Named &left, const Named &right) {
                                   return left.code >= right.code;
                                 }) == kNamed.end(),
              "ZR_ERROR_MAP must list the codes in ascending order, each once");

constexpr uint32_t kNamedCount = kNamed.size();
static_assert(kNamedCount < 255, "rows are indexed by one byte, with one row for the fallback");

// Row kNamedCount holds the fallback text under the code 0xFFFFFFFF. An empty slot of the hash
// points at it, and a code that is not found there is sent to it too: either way -1, which has no
// name, gets the fallback.
constexpr uint32_t kUnknownRow = kNamedCount;

constexpr uint32_t kSlotBits = 10;

// The multiplier of a collision-free hash: an odd number under which
// (code * multiplier) >> (32 - kSlotBits) differs for every named code. The compiler checks the
// hint and, should the list above change, tries the odd numbers after it.
constexpr uint32_t kMultiplierHint = 0x7AF644B3;

constexpr uint32_t findMultiplier() {
  uint32_t multiplier = kMultiplierHint;
  for (int attempt = 0; attempt < 256; ++attempt, multiplier += 2) {
    std::array<uint32_t, (1u << kSlotBits) / 32> taken{};
    bool collision = false;
    for (const Named &row : kNamed) {
      uint32_t slot = (row.code * multiplier) >> (32 - kSlotBits);
      uint32_t bit = 1u << (slot % 32);
      collision = (taken[slot / 32] & bit) != 0;
      if (collision)
        break;
      taken[slot / 32] |= bit;
    }
    if (!collision)
      return multiplier;
  }
  return 0;
}

constexpr uint32_t kMultiplier = findMultiplier();
static_assert(kMultiplier != 0, "no collision-free multiplier near the hint: find a new one");

constexpr uint32_t slotOf(uint32_t code) {
  return (code * kMultiplier) >> (32 - kSlotBits);
}

constexpr size_t kTextSize = [] {
  size_t size = kUnknown.size() + 1;
  for (const Named &row : kNamed)
    size += row.name.size() + 1;
  return size;
}();
static_assert(kTextSize <= UINT16_MAX, "text offsets are 16-bit");

struct NameTable {
  std::array<uint8_t, 1u << kSlotBits> rowOfSlot{};
  std::array<uint32_t, kNamedCount + 1> code{};
  std::array<uint16_t, kNamedCount + 1> offset{};
  std::array<char, kTextSize> text{};
};

constexpr NameTable build() {
  NameTable table;
  size_t at = 0;
  auto append = [&](uint32_t row, uint32_t code, std::string_view name) {
    table.code[row] = code;
    table.offset[row] = static_cast<uint16_t>(at);
    for (char c : name)
      table.text[at++] = c;
    table.text[at++] = '\0';
  };
  table.rowOfSlot.fill(kUnknownRow);
  for (uint32_t row = 0; row < kNamedCount; ++row) {
    append(row, kNamed[row].code, kNamed[row].name);
    table.rowOfSlot[slotOf(kNamed[row].code)] = static_cast<uint8_t>(row);
  }
  append(kUnknownRow, UINT32_MAX, kUnknown);
  return table;
}

constexpr NameTable kTable = build();

} // namespace

extern "C" ZRAU_API const char *ZrAuErrorName(ZrError code) noexcept {
  auto value = static_cast<uint32_t>(code);
  uint32_t row = kTable.rowOfSlot[slotOf(value)];
  if (kTable.code[row] != value)
    row = kUnknownRow;
  // cppcheck-suppress CastIntegerToAddressAtReturn ; false: data() of std::array is a pointer
  return kTable.text.data() + kTable.offset[row];
}
