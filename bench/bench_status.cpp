// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Status names: ZrAuErrorName against glibc's strerrorname_np, each on random codes it can name.
#include "zrapputil.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr size_t kInputs = 4096; // a power of two, so that the index wraps with a mask

// Draws kInputs elements with replacement, so codes can repeat. The list must not be empty,
// because size() - 1 would then wrap around to the largest size_t.
template <typename Code> std::vector<Code> randomPicks(const std::vector<Code> &from) {
  std::mt19937 random(1);
  std::uniform_int_distribution<size_t> pick(0, from.size() - 1);
  std::vector<Code> picks(kInputs);
  for (Code &code : picks)
    code = from[pick(random)];
  return picks;
}

void ours(benchmark::State &state) {
  // ZR_ERROR_MAP applies the macro to every named status, so the list of codes follows the map
  // without being repeated here.
  const std::vector<ZrError> codes = randomPicks(std::vector<ZrError>{
#define ZR_ERROR_CODE(name, code) static_cast<ZrError>(code),
      ZR_ERROR_MAP(ZR_ERROR_CODE)
#undef ZR_ERROR_CODE
  });
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(ZrAuErrorName(codes[i++ & (kInputs - 1)]));
  state.SetItemsProcessed(state.iterations());
}

void strerrorname(benchmark::State &state) {
  std::vector<int> named;
  // The named codes are found by probing, as glibc offers no list of them. Gaps in the numbering
  // return null and are left out.
  for (int code = 1; code < 4096; ++code)
    if (strerrorname_np(code) != nullptr)
      named.push_back(code);
  const std::vector<int> codes = randomPicks(named);
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(strerrorname_np(codes[i++ & (kInputs - 1)]));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(ours)->Name("errorname/ours");
BENCHMARK(strerrorname)->Name("errorname/strerrorname_np");

} // namespace
