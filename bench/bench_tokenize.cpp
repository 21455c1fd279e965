// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Tokenizing 1 MiB of short words at ',' (with some empty fields) with ZrAuTokenize and
// ZrAuTokenFree, against strtok_r on a copy collected into a std::vector, and g_strsplit with
// g_strfreev. Each side allocates and releases its whole result on every run.
#include "zrapputil.h"

#include <benchmark/benchmark.h>
#include <glib.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string &text() {
  static const std::string text = [] {
    std::mt19937 random(5);
    std::string built;
    while (built.size() < (1u << 20)) {
      size_t letters = random() % 10 == 0 ? 0 : 1 + random() % 8;
      for (size_t i = 0; i < letters; ++i)
        built += static_cast<char>('a' + random() % 26);
      built += ',';
    }
    built.resize(1u << 20);
    return built;
  }();
  return text;
}

void ours(benchmark::State &state) {
  const char *input = text().c_str();
  for (auto _ : state) {
    uint32_t count;
    char **tokens;
    ZrAuTokenize(input, ',', &count, &tokens);
    benchmark::DoNotOptimize(tokens);
    ZrAuTokenFree(count, tokens);
  }
  state.SetBytesProcessed(state.iterations() * text().size());
}

void strtokVector(benchmark::State &state) {
  const char *input = text().c_str();
  for (auto _ : state) {
    char *copy = strdup(input);
    std::vector<char *> tokens;
    char *rest;
    for (char *token = strtok_r(copy, ",", &rest); token != nullptr;
         token = strtok_r(nullptr, ",", &rest))
      tokens.push_back(token);
    benchmark::DoNotOptimize(tokens.data());
    std::free(copy);
  }
  state.SetBytesProcessed(state.iterations() * text().size());
}

void glibSplit(benchmark::State &state) {
  const char *input = text().c_str();
  for (auto _ : state) {
    char **tokens = g_strsplit(input, ",", -1);
    benchmark::DoNotOptimize(tokens);
    g_strfreev(tokens);
  }
  state.SetBytesProcessed(state.iterations() * text().size());
}

BENCHMARK(ours)->Name("tokenize/ours");
BENCHMARK(strtokVector)->Name("tokenize/strtok_r+vector");
BENCHMARK(glibSplit)->Name("tokenize/g_strsplit");

} // namespace
