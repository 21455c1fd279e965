// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The C++ layer, compiled as C++17 without exceptions, on the fault-injecting OS services: their
// count of live blocks shows that the owning types release exactly what they own, once.
#include "fault_control.h"
#include "table_cursor.h"
#include "zrapputil.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The blocks of the nothrow operator new, from which the C++ layer copies long keys.
int32_t liveCopies = 0;
bool refuseCopies = false;

} // namespace

// The program's own nothrow allocation functions, as any program may have them: they count the
// blocks and refuse them when asked, and hand the rest on to the ordinary ones.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  if (refuseCopies)
    return nullptr;
  ++liveCopies;
  return ::operator new(size);
}

void operator delete(void *block, const std::nothrow_t &) noexcept {
  if (block != nullptr)
    --liveCopies;
  ::operator delete(block);
}

namespace {

using Strings = std::vector<std::string>;
using zrtest::Entries;

class Owning : public testing::Test {
protected:
  void SetUp() override {
    ZrFaultDisarm();
    live_ = ZrFaultLiveBlocks();
    liveCopies_ = liveCopies;
  }
  void TearDown() override {
    ZrFaultDisarm();
    refuseCopies = false;
    EXPECT_EQ(ZrFaultLiveBlocks(), live_) << "blocks leaked or released twice";
    EXPECT_EQ(liveCopies, liveCopies_) << "copies of keys leaked or released twice";
  }
  int32_t extraBlocks() const { return ZrFaultLiveBlocks() - live_; }

  int32_t live_ = 0;
  int32_t liveCopies_ = 0;
};

TEST(CxxErrorName, IsTheLibrarysOwnTextForPrintf) {
  EXPECT_EQ(zrau::errorName(ZrError_TestCommandLineError),
            ZrAuErrorName(ZrError_TestCommandLineError));
  char line[64];
  std::snprintf(line, sizeof line, "%s, %s", zrau::errorName(ZrError_Busy),
                zrau::errorName(static_cast<ZrError>(0x0000000C)));
  EXPECT_STREQ(line, "Busy, Unknown error code");
}

// ---- Tokens ----

Strings all(const zrau::Tokens &tokens) {
  Strings seen;
  for (std::string_view token : tokens)
    seen.emplace_back(token);
  return seen;
}

using CxxTokens = Owning;

TEST_F(CxxTokens, RangeForGivesTheTokensInOrder) {
  zrau::Tokens tokens;
  ASSERT_EQ(tokens.split(",, red,,green,blue,", ','), ZrError_Success);
  EXPECT_EQ(all(tokens), (Strings{" red", "green", "blue"}));
  EXPECT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens.data()[3], nullptr);
  EXPECT_EQ(extraBlocks(), 2);
}

TEST_F(CxxTokens, NoTokensIsAnEmptyRange) {
  for (const char *text : {"", ",,,"}) {
    zrau::Tokens tokens;
    ASSERT_EQ(tokens.split(text, ','), ZrError_Success);
    EXPECT_TRUE(tokens.empty());
    EXPECT_EQ(tokens.data(), nullptr);
    EXPECT_EQ(tokens.begin(), tokens.end());
    EXPECT_EQ(extraBlocks(), 0);
  }
}

TEST_F(CxxTokens, OwnershipMovesAndSplittingAgainReleasesTheOld) {
  zrau::Tokens first;
  ASSERT_EQ(first.split("a b", ' '), ZrError_Success);
  zrau::Tokens second(std::move(first));
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(first.data(), nullptr);
  EXPECT_EQ(all(second), (Strings{"a", "b"}));

  zrau::Tokens third;
  ASSERT_EQ(third.split("c", ' '), ZrError_Success);
  EXPECT_EQ(extraBlocks(), 4);
  third = std::move(second);
  EXPECT_EQ(extraBlocks(), 2);
  EXPECT_EQ(all(third), (Strings{"a", "b"}));

  ASSERT_EQ(third.split("d e f", ' '), ZrError_Success);
  EXPECT_EQ(extraBlocks(), 2);
  EXPECT_EQ(all(third), (Strings{"d", "e", "f"}));
}

TEST_F(CxxTokens, AFailedSplitKeepsTheTokens) {
  for (uint32_t succeed : {0u, 1u}) {
    zrau::Tokens tokens;
    ASSERT_EQ(tokens.split("old,tokens", ','), ZrError_Success);
    ZrFaultArm(succeed, 1);
    EXPECT_EQ(tokens.split("new,tokens", ','), ZrError_InsufficientMemory);
    ZrFaultDisarm();
    EXPECT_EQ(all(tokens), (Strings{"old", "tokens"}));
    EXPECT_EQ(extraBlocks(), 2);
  }
}

// A view is split as the text of its bytes alone, wherever it ends and however long it is; a
// view that cannot be split changes nothing.
TEST_F(CxxTokens, AViewIsSplitAsItsOwnBytes) {
  const std::string longText = std::string(200, 'x') + ",y";
  const std::string_view nul("a\0b", 3);
  struct Case {
    std::string_view text;
    bool refuseCopy;
    ZrError status;
    Strings tokens;
  };
  const Case cases[] = {
      {std::string_view("a,b,cd,e").substr(0, 5), false, ZrError_Success, {"a", "b", "c"}},
      {longText, false, ZrError_Success, {std::string(200, 'x'), "y"}},
      {std::string_view(), false, ZrError_Success, {}},
      {nul, false, ZrError_BadParameter, {"old"}},
      {longText, true, ZrError_InsufficientMemory, {"old"}},
      {"short", true, ZrError_Success, {"short"}},
  };
  for (const Case &c : cases) {
    zrau::Tokens tokens;
    ASSERT_EQ(tokens.split("old", ','), ZrError_Success);
    refuseCopies = c.refuseCopy;
    EXPECT_EQ(tokens.split(c.text, ','), c.status) << c.text;
    refuseCopies = false;
    EXPECT_EQ(all(tokens), c.tokens) << c.text;
  }
  zrau::Tokens tokens;
  EXPECT_EQ(tokens.split(std::string("p q"), ' '), ZrError_Success);
  EXPECT_EQ(all(tokens), (Strings{"p", "q"})) << "a std::string goes as a view";
}

// ---- Table ----

Entries all(zrau::Table &table) {
  Entries seen;
  for (auto [key, value] : table)
    seen.emplace_back(key, value);
  return seen;
}

// The value that find gives for a key of a form that needs no copy, where it cannot fail.
template <typename Key> uintptr_t valueOf(const zrau::Table &table, Key key) {
  uintptr_t value = 99;
  EXPECT_EQ(table.find(key, value), ZrError_Success);
  return value;
}

zrau::Table tableOf(const Entries &entries) {
  zrau::Table table;
  EXPECT_EQ(table.create(4), ZrError_Success);
  for (const auto &[key, value] : entries)
    EXPECT_EQ(table.insert(key.c_str(), value), ZrError_Success);
  return table;
}

using CxxTable = Owning;

TEST_F(CxxTable, RangeForGivesWhatTheCursorGives) {
  zrau::Table table = tableOf({{"abc", 1}, {"k", 2}, {"k", 3}, {"", 4}, {"zz", 5}});
  const Entries expected = zrtest::entriesOf(table.get());
  ASSERT_EQ(expected.size(), 5u);
  EXPECT_EQ(all(table), expected);
  EXPECT_EQ(valueOf(table, "k"), 3u);
  table.erase("k");
  EXPECT_EQ(valueOf(table, "k"), 2u);
}

TEST_F(CxxTable, EachLoopStartsOverAndANestedLoopTakesTheCursor) {
  zrau::Table table = tableOf({{"a", 1}, {"b", 2}, {"c", 3}});
  for (const auto &entry : table) {
    EXPECT_EQ(entry.key.size(), 1u);
    break;
  }
  EXPECT_EQ(all(table).size(), 3u);

  int outer = 0;
  size_t inner = 0;
  for (const auto &entry : table) {
    static_cast<void>(entry);
    ++outer;
    inner += all(table).size();
  }
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner, 3u);
}

TEST_F(CxxTable, TheEntryInHandMayBeErased) {
  zrau::Table table = tableOf({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}});
  size_t erased = 0;
  for (const auto &entry : table) {
    table.erase(entry.key.data()); // the key is NUL-terminated: it is the entry's own copy
    ++erased;
  }
  EXPECT_EQ(erased, 5u);
  EXPECT_TRUE(all(table).empty());
  EXPECT_EQ(extraBlocks(), 2) << "the table itself stays";
}

TEST_F(CxxTable, AnEmptyTableIsAnEmptyRange) {
  zrau::Table table;
  EXPECT_FALSE(table);
  EXPECT_TRUE(all(table).empty());
  EXPECT_EQ(valueOf(table, "a"), 0u);
  uintptr_t value = 99;
  EXPECT_EQ(table.find(std::string_view("a"), value), ZrError_Success);
  EXPECT_EQ(value, 0u);
}

constexpr size_t kShortKey = zrau::Table::kShortKey;

// Views of every length around the limit of the stack copy, none of them followed by a NUL: each
// is the key of its own bytes, whether given as a view or as a terminated text.
TEST_F(CxxTable, AViewIsTheKeyOfItsOwnBytes) {
  for (size_t length : {size_t{0}, size_t{1}, kShortKey - 1, kShortKey, size_t{5000}}) {
    std::string text;
    for (size_t i = 0; i < length; ++i)
      text += static_cast<char>('a' + i % 26);
    const std::string longer = text + "+more";
    const std::string_view key(longer.data(), length);
    zrau::Table table = tableOf({{longer, 1}});

    ASSERT_EQ(table.insert(key, 2), ZrError_Success) << length;
    EXPECT_EQ(valueOf(table, text.c_str()), 2u) << length;
    uintptr_t value = 99;
    EXPECT_EQ(table.find(key, value), ZrError_Success) << length;
    EXPECT_EQ(value, 2u) << length;
    EXPECT_EQ(table.find(std::string_view(longer), value), ZrError_Success) << length;
    EXPECT_EQ(value, 1u) << length;

    EXPECT_EQ(table.erase(key), ZrError_Success) << length;
    EXPECT_EQ(table.erase(key), ZrError_Success) << length << ": nothing left to erase";
    EXPECT_EQ(all(table), (Entries{{longer, 1}})) << length;
  }
}

// Without a block for its copy a long view changes nothing and says so, while a short one needs no
// block, and a terminated text is handed over as it is.
TEST_F(CxxTable, AViewThatCannotBeCopiedChangesNothing) {
  for (size_t length : {kShortKey - 1, kShortKey, size_t{5000}}) {
    const std::string text(length, 'k');
    const std::string_view key(text);
    const bool copied = length >= kShortKey;
    const ZrError expected = copied ? ZrError_InsufficientMemory : ZrError_Success;
    zrau::Table table = tableOf({{text, 1}});

    refuseCopies = true;
    uintptr_t value = 99;
    EXPECT_EQ(table.find(key, value), expected) << length;
    EXPECT_EQ(value, copied ? 99u : 1u) << length;
    EXPECT_EQ(table.insert(key, 2), expected) << length;
    EXPECT_EQ(valueOf(table, text.c_str()), copied ? 1u : 2u) << length;
    EXPECT_EQ(table.erase(key), expected) << length;
    EXPECT_EQ(table.erase(key), expected) << length;
    EXPECT_EQ(valueOf(table, text.c_str()), copied ? 1u : 0u) << length;
    EXPECT_EQ(table.insert(text.c_str(), 3), ZrError_Success) << length;
    EXPECT_EQ(valueOf(table, text.c_str()), 3u) << length;
    refuseCopies = false;
  }
}

TEST_F(CxxTable, AFailedInsertOfALongViewReleasesItsCopy) {
  zrau::Table table = tableOf({});
  const std::string text(2 * kShortKey, 'k');
  ZrFaultArm(0, 1);
  EXPECT_EQ(table.insert(std::string_view(text), 1), ZrError_InsufficientMemory);
  ZrFaultDisarm();
  EXPECT_TRUE(all(table).empty());
}

// The table's keys end at their first NUL, so a view with a NUL inside can name none of them.
TEST_F(CxxTable, AViewWithANulInsideIsNoKey) {
  zrau::Table table = tableOf({{"a", 1}});
  const std::string_view key("a\0b", 3);
  EXPECT_EQ(table.insert(key, 2), ZrError_BadParameter);
  uintptr_t value = 99;
  EXPECT_EQ(table.find(key, value), ZrError_Success);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(table.erase(key), ZrError_Success);
  EXPECT_EQ(all(table), (Entries{{"a", 1}}));
}

TEST_F(CxxTable, CreateReplacesTheTableOnlyOnSuccess) {
  zrau::Table table = tableOf({{"kept", 1}});
  EXPECT_EQ(table.create(0), ZrError_BadParameter);
  for (uint32_t succeed : {0u, 1u}) {
    ZrFaultArm(succeed, 1);
    EXPECT_EQ(table.create(8), ZrError_InsufficientMemory);
    ZrFaultDisarm();
  }
  EXPECT_EQ(valueOf(table, "kept"), 1u);
  EXPECT_EQ(extraBlocks(), 3);

  ASSERT_EQ(table.create(8), ZrError_Success);
  EXPECT_EQ(valueOf(table, "kept"), 0u);
  EXPECT_EQ(extraBlocks(), 2);
}

TEST_F(CxxTable, OwnershipMovesAndCanBeGivenUp) {
  zrau::Table first = tableOf({{"a", 1}});
  zrau::Table second(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(valueOf(second, "a"), 1u);

  zrau::Table third = tableOf({{"b", 2}});
  third = std::move(second);
  EXPECT_EQ(valueOf(third, "a"), 1u);
  EXPECT_EQ(extraBlocks(), 3);

  ZrAuHashtable *raw = third.release();
  EXPECT_FALSE(third);
  EXPECT_EQ(extraBlocks(), 3);
  third.reset(raw);
  third.reset();
  EXPECT_EQ(extraBlocks(), 0);
}

// ---- Options ----

// An argument vector as main receives it: texts the program may change.
class Arguments {
public:
  Arguments(std::initializer_list<const char *> texts) : texts_(texts.begin(), texts.end()) {
    for (std::string &text : texts_)
      pointers_.push_back(text.data());
  }
  int32_t count() const { return static_cast<int32_t>(pointers_.size()); }
  char *const *vector() const { return pointers_.data(); }

private:
  Strings texts_;
  std::vector<char *> pointers_;
};

struct Seen {
  ZrError status;
  int32_t letter;
  std::optional<std::string> value; // none for a null value
  int32_t position;
  bool operator==(const Seen &other) const {
    return status == other.status && letter == other.letter && value == other.value &&
           position == other.position;
  }
};

std::ostream &operator<<(std::ostream &out, const Seen &seen) {
  out << "{" << seen.status << ", " << seen.letter << ", ";
  if (seen.value)
    out << '"' << *seen.value << '"';
  else
    out << "null";
  return out << ", " << seen.position << "}";
}

std::vector<Seen> scan(const zrau::Options &options) {
  std::vector<Seen> seen;
  for (const zrau::Option &option : options) {
    std::optional<std::string> value;
    if (option.value != nullptr)
      value = option.value;
    seen.push_back({option.status, option.letter, value, option.position});
  }
  return seen;
}

TEST(CxxOptions, ARangeIsAWholeScanAndRefusalsAreElements) {
  const Arguments arguments = {"prog", "in.txt", "-v", "-bfile", "-b",  "-v", "-x",
                               "-vb",  "-:",     "",   "--",     "--v", "-b"};
  const zrau::Options options(arguments.count(), arguments.vector(), "-vb:");

  constexpr ZrError kOk = ZrError_Success;
  constexpr ZrError kRefused = ZrError_TestCommandLineError;
  const std::vector<Seen> expected = {
      {kOk, 0, "in.txt", 2},
      {kOk, 'v', std::nullopt, 3},
      {kOk, 'b', "file", 4},
      {kOk, 'b', "-v", 6},
      {kRefused, 0, "-x", 7},
      {kRefused, 'v', std::nullopt, 8},
      {kRefused, 0, std::nullopt, 9},
      {kOk, 0, "", 10},
      {kOk, '-', std::nullopt, 11},
      {kRefused, '-', std::nullopt, 12},
      {kRefused, 'b', std::nullopt, 13},
  };
  EXPECT_EQ(scan(options), expected);
  EXPECT_EQ(scan(options), expected) << "each begin() starts a scan of its own";

  int elements = 0;
  for (const zrau::Option &option : zrau::Options(1, arguments.vector(), "vb:")) {
    static_cast<void>(option);
    ++elements;
  }
  EXPECT_EQ(elements, 0) << "a program name alone is an empty range";
}

// What the position is for: leaving the scan at "--" with the arguments after it in hand, and
// naming the argument that a refused element stands for, which it may not carry as its value.
TEST(CxxOptions, ThePositionTellsWhereToGoOnAndWhatWasRefused) {
  const Arguments arguments = {"prog", "-v", "--", "-x", "-b"};
  int32_t operands = 0;
  for (const zrau::Option &option : zrau::Options(arguments.count(), arguments.vector(), "-vb:")) {
    if (option.letter == '-') {
      operands = option.position;
      break;
    }
  }
  EXPECT_EQ(operands, 3);

  Strings refused;
  for (const zrau::Option &option : zrau::Options(arguments.count(), arguments.vector(), "vb:")) {
    if (option.status != ZrError_Success)
      refused.emplace_back(arguments.vector()[option.position - 1]);
  }
  EXPECT_EQ(refused, (Strings{"--", "-x", "-b"}));
}

// An iterator scans on by itself: neither the end of the range it came from nor another range made
// in the same place changes what it gives, and a copy goes on from where it was copied.
TEST(CxxOptions, AnIteratorNeedsNotItsRange) {
  const Arguments first = {"prog", "-v", "one"};
  const Arguments second = {"prog", "two"};

  auto fromTemporary = zrau::Options(first.count(), first.vector(), "v").begin();
  ++fromTemporary;
  EXPECT_STREQ(fromTemporary->value, "one");

  std::optional<zrau::Options> range;
  range.emplace(first.count(), first.vector(), "v");
  zrau::Options::Iterator it = range->begin();
  range.emplace(second.count(), second.vector(), "x");
  EXPECT_EQ(it->letter, 'v');
  zrau::Options::Iterator copy = it;
  ++it;
  EXPECT_STREQ(it->value, "one");
  EXPECT_EQ(it.position(), 3);
  ++it;
  EXPECT_TRUE(it == range->end());
  ++copy;
  EXPECT_STREQ(copy->value, "one");
}

// ---- The standard algorithms ----

// The forms of the standard algorithms that users write over a range, each element seen as the
// text it carries: expected holds the range's texts in order, two of them starting with 'b'.
template <typename Range, typename Text>
void expectStandardAlgorithms(Range &range, Text text, const Strings &expected) {
  ASSERT_GE(expected.size(), 3u);
  const auto distance = std::distance(range.begin(), range.end());
  EXPECT_EQ(distance, static_cast<std::ptrdiff_t>(expected.size()));

  using Element = typename std::iterator_traits<decltype(range.begin())>::value_type;
  const std::vector<Element> copied(range.begin(), range.end());
  Strings texts;
  for (const Element &element : copied)
    texts.emplace_back(text(element));
  EXPECT_EQ(texts, expected) << "std::vector(begin, end)";

  texts.clear();
  for (const auto &element : range)
    texts.emplace_back(text(element));
  EXPECT_EQ(texts, expected) << "range-for";

  const auto is = [&](std::string_view wanted) {
    return [&text, wanted](const auto &element) { return text(element) == wanted; };
  };
  auto found = std::find_if(range.begin(), range.end(), is(expected[1]));
  ASSERT_TRUE(found != range.end());
  EXPECT_EQ(text(*found), expected[1]);
  texts.clear();
  for (++found; found != range.end(); found++)
    texts.emplace_back(text(*found));
  EXPECT_EQ(texts, Strings(expected.begin() + 2, expected.end())) << "going on after std::find_if";
  EXPECT_TRUE(std::find_if(range.begin(), range.end(), is("none")) == range.end());

  const auto startsWithB = [&text](const auto &element) { return text(element)[0] == 'b'; };
  EXPECT_EQ(std::count_if(range.begin(), range.end(), startsWithB), 2);
  EXPECT_TRUE(std::any_of(range.begin(), range.end(), startsWithB));
}

using CxxAlgorithms = Owning;

TEST_F(CxxAlgorithms, OverTokens) {
  zrau::Tokens tokens;
  ASSERT_EQ(tokens.split("alpha beta gamma bravo", ' '), ZrError_Success);
  const Strings expected = {"alpha", "beta", "gamma", "bravo"};
  expectStandardAlgorithms(
      tokens, [](const char *token) { return std::string_view(token); }, expected);

  // Random access: from the end backwards, and by a std::size_t index.
  const Strings backwards(std::make_reverse_iterator(tokens.end()),
                          std::make_reverse_iterator(tokens.begin()));
  EXPECT_EQ(backwards, Strings(expected.rbegin(), expected.rend()));
  const std::size_t last = expected.size() - 1;
  EXPECT_STREQ(tokens[last], "bravo");
  EXPECT_EQ(tokens.begin() + last, std::prev(tokens.end()));
}

TEST_F(CxxAlgorithms, OverATable) {
  zrau::Table table = tableOf({{"alpha", 1}, {"beta", 2}, {"gamma", 3}, {"bravo", 4}});
  Strings expected; // in the cursor's order
  for (const auto &[key, value] : zrtest::entriesOf(table.get()))
    expected.push_back(key);
  expectStandardAlgorithms(
      table, [](const zrau::Table::Entry &entry) { return entry.key; }, expected);

  const std::vector<zrau::Table::Entry> entries(table.begin(), table.end());
  for (const auto &[key, value] : entries)
    EXPECT_EQ(valueOf(table, std::string(key).c_str()), value) << key;
}

TEST(CxxAlgorithmsOnOptions, OverACommandLine) {
  const Arguments arguments = {"prog", "alpha", "-v", "beta", "gamma", "bravo"};
  const zrau::Options options(arguments.count(), arguments.vector(), "v");
  expectStandardAlgorithms(
      options,
      [](const zrau::Option &option) {
        return option.value != nullptr ? std::string(option.value)
                                       : std::string(1, static_cast<char>(option.letter));
      },
      Strings{"alpha", "v", "beta", "gamma", "bravo"});

  const Arguments refused = {"prog", "a", "-x", "b", "-y"};
  const zrau::Options scan(refused.count(), refused.vector(), "v");
  const auto isRefused = [](const zrau::Option &option) {
    return option.status != ZrError_Success;
  };
  const auto first = std::find_if(scan.begin(), scan.end(), isRefused);
  ASSERT_TRUE(first != scan.end());
  EXPECT_STREQ(refused.vector()[first->position - 1], "-x");
  EXPECT_EQ(std::count_if(scan.begin(), scan.end(), isRefused), 2);
}

} // namespace
