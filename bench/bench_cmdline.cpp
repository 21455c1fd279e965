// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Command-line support: the option scanner against getopt(3), the unsigned conversion against
// strtoul(3) and std::from_chars, and the decimal reader against strtod(3) and std::from_chars.
#include "zrapputil.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---- Option scan ----

// A program's name and 24 arguments: flags and options with their values attached.
char *kArguments[] = {
    const_cast<char *>("prog"),      const_cast<char *>("-a"),     const_cast<char *>("-bin.txt"),
    const_cast<char *>("-c"),        const_cast<char *>("-n42"),   const_cast<char *>("-v"),
    const_cast<char *>("-oout.txt"), const_cast<char *>("-q"),     const_cast<char *>("-s0x1000"),
    const_cast<char *>("-d"),        const_cast<char *>("-t3.5"),  const_cast<char *>("-x"),
    const_cast<char *>("-m12"),      const_cast<char *>("-a"),     const_cast<char *>("-bdata"),
    const_cast<char *>("-c"),        const_cast<char *>("-n7"),    const_cast<char *>("-v"),
    const_cast<char *>("-ofile"),    const_cast<char *>("-q"),     const_cast<char *>("-s16"),
    const_cast<char *>("-d"),        const_cast<char *>("-t0.25"), const_cast<char *>("-x"),
    const_cast<char *>("-m1")};
// Counts the program's name too, so it is 25 here and serves as argc for both scanners.
constexpr int kArgumentCount = sizeof kArguments / sizeof kArguments[0];
// A letter followed by ':' takes a value: b, m, n, o, s and t do, the other six are flags. Since
// kArguments attaches each value to its letter, one argument is one scan step.
constexpr const char *kSpecification = "ab:cdm:n:o:qs:t:vx";

// The caller holds the scan state, so starting position at 0 restarts the scan for each pass. A
// pass ends at a failure, or at a success that leaves option 0 and value null.
void getoptOurs(benchmark::State &state) {
  for (auto _ : state) {
    int32_t position = 0, option;
    char *value;
    while (ZrAuGetOpt(kArgumentCount, kArguments, kSpecification, &position, &option, &value) ==
               ZrError_Success &&
           (option != 0 || value != nullptr))
      benchmark::DoNotOptimize(value);
  }
  // The program's name is not scanned, so a pass counts 25 - 1 = 24 items.
  state.SetItemsProcessed(state.iterations() * (kArgumentCount - 1));
}

void getoptLibc(benchmark::State &state) {
  // The leading '+' makes glibc's getopt stop at the first operand instead of permuting argv,
  // which the two scans share. Joining the strings here keeps the allocation out of the timed
  // loop.
  const std::string specification = std::string("+") + kSpecification;
  opterr = 0;
  for (auto _ : state) {
    // getopt keeps its place in this global. A finished scan leaves it at 25, and without the
    // reset the next pass would get -1 at once.
    optind = 1;
    while (getopt(kArgumentCount, kArguments, specification.c_str()) != -1)
      benchmark::DoNotOptimize(optarg);
  }
  state.SetItemsProcessed(state.iterations() * (kArgumentCount - 1));
}

BENCHMARK(getoptOurs)->Name("getopt/ours");
BENCHMARK(getoptLibc)->Name("getopt/getopt");

// ---- Texts to convert ----

constexpr size_t kTexts = 1024; // a power of two, so that the index wraps with a mask

// The texts and their lengths, which std::from_chars is handed for free.
struct Texts {
  // Owns the characters that text and view point into, so it must not change once they are filled.
  std::vector<std::string> storage;
  std::vector<const char *> text;
  std::vector<std::string_view> view;

  // Pointers are taken in a second loop, after storage has stopped growing: a reallocation moves
  // the strings, and a short string's characters can lie inside the string object itself.
  template <typename Make> explicit Texts(Make make) {
    // The fixed seed gives the rivals the same texts on every run.
    std::mt19937 random(7);
    for (size_t i = 0; i < kTexts; ++i)
      storage.push_back(make(random, i));
    for (const std::string &s : storage) {
      text.push_back(s.c_str());
      view.push_back(s);
    }
  }
};

// Decimal and hexadecimal texts of every size up to 32 bits.
const Texts &unsignedTexts() {
  static const Texts texts([](std::mt19937 &random, size_t i) {
    // A random shift of 0 to 31 spreads the lengths, where unshifted values would nearly all have
    // nine or ten decimal digits. For example, 0xFFFFFFFF shifted by 28 is 15, written "15" at an
    // even index and "0xf" at an odd one.
    uint32_t value = static_cast<uint32_t>(random()) >> (random() % 32);
    char text[16];
    std::snprintf(text, sizeof text, i % 2 ? "0x%x" : "%u", value);
    return std::string(text);
  });
  return texts;
}

// Texts like "12345.678": up to five integer digits and one to four fraction digits.
const Texts &decimalTexts() {
  static const Texts texts([](std::mt19937 &random, size_t) {
    // Indexed by the number of fraction digits, 1 to 4; the entry for 0 just keeps the index equal
    // to the exponent.
    static constexpr unsigned kPowers[] = {1, 10, 100, 1000, 10000};
    int fractionDigits = 1 + static_cast<int>(random() % 4);
    char text[24];
    // The remainder stays below the power of ten, so zero padding gives exactly fractionDigits
    // digits: 12345 and 7 with three digits become "12345.007".
    std::snprintf(text, sizeof text, "%u.%0*u", static_cast<unsigned>(random() % 100000),
                  fractionDigits, static_cast<unsigned>(random() % kPowers[fractionDigits]));
    return std::string(text);
  });
  return texts;
}

// ---- Unsigned conversion of a whole text ----

void u32Ours(benchmark::State &state) {
  // Fetched before the loop, so that building the texts on first use is not timed.
  const Texts &texts = unsignedTexts();
  size_t i = 0;
  for (auto _ : state) {
    uint32_t value = 0;
    bool whole = ZrAuGetArgValU32(texts.text[i++ & (kTexts - 1)], &value, 0) == ZrError_Success;
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(whole);
  }
  state.SetItemsProcessed(state.iterations());
}

void u32Strtoul(benchmark::State &state) {
  const Texts &texts = unsignedTexts();
  size_t i = 0;
  for (auto _ : state) {
    const char *text = texts.text[i++ & (kTexts - 1)];
    char *end;
    unsigned long value = std::strtoul(text, &end, 0);
    // strtoul accepts a number with anything after it, so the whole-text rule is checked here:
    // some characters were read, and the reading stopped at the NUL.
    bool whole = end != text && *end == '\0';
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(whole);
  }
  state.SetItemsProcessed(state.iterations());
}

void u32FromChars(benchmark::State &state) {
  const Texts &texts = unsignedTexts();
  size_t i = 0;
  for (auto _ : state) {
    std::string_view text = texts.view[i++ & (kTexts - 1)];
    int base = 10;
    // std::from_chars neither skips a "0x" prefix nor picks the base, so both are done by hand
    // inside the timed loop. A bare "0x" fails the size test and is read as decimal, stopping at
    // the 'x', so whole is false.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
      text.remove_prefix(2);
      base = 16;
    }
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    bool whole = error == std::errc() && end == text.data() + text.size();
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(whole);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(u32Ours)->Name("u32/ours");
BENCHMARK(u32Strtoul)->Name("u32/strtoul");
BENCHMARK(u32FromChars)->Name("u32/from_chars");

// ---- Decimal reading ----

void strtodOurs(benchmark::State &state) {
  const Texts &texts = decimalTexts();
  size_t i = 0;
  for (auto _ : state) {
    char *end;
    benchmark::DoNotOptimize(ZrAuStrtod(texts.text[i++ & (kTexts - 1)], &end));
    benchmark::DoNotOptimize(end);
  }
  state.SetItemsProcessed(state.iterations());
}

void strtodLibc(benchmark::State &state) {
  const Texts &texts = decimalTexts();
  size_t i = 0;
  for (auto _ : state) {
    char *end;
    benchmark::DoNotOptimize(std::strtod(texts.text[i++ & (kTexts - 1)], &end));
    benchmark::DoNotOptimize(end);
  }
  state.SetItemsProcessed(state.iterations());
}

// The view's length bounds the reading, so no NUL is needed, and result.ptr plays the part of the
// end pointer in the other two.
void strtodFromChars(benchmark::State &state) {
  const Texts &texts = decimalTexts();
  size_t i = 0;
  for (auto _ : state) {
    std::string_view text = texts.view[i++ & (kTexts - 1)];
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(result.ptr);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(strtodOurs)->Name("strtod/ours");
BENCHMARK(strtodLibc)->Name("strtod/strtod");
BENCHMARK(strtodFromChars)->Name("strtod/from_chars");

} // namespace
