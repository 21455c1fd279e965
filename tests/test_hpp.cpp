// The C++ layer, compiled as C++17 without exceptions, on the fault-injecting OS services: their
// count of live blocks shows that the owning types release exactly what they own, once.
#include "fault_control.h"
#include "zrapputil.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

class Owning : public testing::Test {
protected:
  void SetUp() override {
    ZrFaultDisarm();
    live_ = ZrFaultLiveBlocks();
  }
  void TearDown() override {
    ZrFaultDisarm();
    EXPECT_EQ(ZrFaultLiveBlocks(), live_) << "blocks leaked or released twice";
  }
  int32_t extraBlocks() const { return ZrFaultLiveBlocks() - live_; }

  int32_t live_ = 0;
};

TEST(CxxErrorName, IsTheLibrarysOwnText) {
  std::string_view name = zrau::errorName(ZrError_TestCommandLineError);
  EXPECT_EQ(name, "TestCommandLineError");
  EXPECT_EQ(name.data(), ZrAuErrorName(ZrError_TestCommandLineError));
  EXPECT_EQ(zrau::errorName(static_cast<ZrError>(0x0000000C)), "Unknown error code");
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

TEST_F(CxxTokens, AFailedSplitLeavesNoTokens) {
  for (uint32_t succeed : {0u, 1u}) {
    zrau::Tokens tokens;
    ASSERT_EQ(tokens.split("old,tokens", ','), ZrError_Success);
    ZrFaultArm(succeed, 1);
    EXPECT_EQ(tokens.split("new,tokens", ','), ZrError_InsufficientMemory);
    ZrFaultDisarm();
    EXPECT_TRUE(tokens.empty());
    EXPECT_EQ(tokens.data(), nullptr);
    EXPECT_EQ(extraBlocks(), 0);
  }
}

// ---- Table ----

using Entries = std::vector<std::pair<std::string, uintptr_t>>;

Entries all(zrau::Table &table) {
  Entries seen;
  for (auto [key, value] : table)
    seen.emplace_back(key, value);
  return seen;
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
  Entries expected;
  ZrAuHashtableRewind(table.get());
  for (;;) {
    const char *key;
    uintptr_t value;
    ZrAuHashtableGetNext(table.get(), &key, &value);
    if (key == nullptr)
      break;
    expected.emplace_back(key, value);
  }
  ASSERT_EQ(expected.size(), 5u);
  EXPECT_EQ(all(table), expected);
  EXPECT_EQ(table.find("k"), 3u);
  table.erase("k");
  EXPECT_EQ(table.find("k"), 2u);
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
  EXPECT_EQ(table.find("a"), 0u);
}

TEST_F(CxxTable, CreateReplacesTheTableOnlyOnSuccess) {
  zrau::Table table = tableOf({{"kept", 1}});
  EXPECT_EQ(table.create(0), ZrError_BadParameter);
  for (uint32_t succeed : {0u, 1u}) {
    ZrFaultArm(succeed, 1);
    EXPECT_EQ(table.create(8), ZrError_InsufficientMemory);
    ZrFaultDisarm();
  }
  EXPECT_EQ(table.find("kept"), 1u);
  EXPECT_EQ(extraBlocks(), 3);

  ASSERT_EQ(table.create(8), ZrError_Success);
  EXPECT_EQ(table.find("kept"), 0u);
  EXPECT_EQ(extraBlocks(), 2);
}

TEST_F(CxxTable, OwnershipMovesAndCanBeGivenUp) {
  zrau::Table first = tableOf({{"a", 1}});
  zrau::Table second(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(second.find("a"), 1u);

  zrau::Table third = tableOf({{"b", 2}});
  third = std::move(second);
  EXPECT_EQ(third.find("a"), 1u);
  EXPECT_EQ(extraBlocks(), 3);

  ZrAuHashtable *raw = third.release();
  EXPECT_FALSE(third);
  EXPECT_EQ(extraBlocks(), 3);
  third.reset(raw);
  third.reset();
  EXPECT_EQ(extraBlocks(), 0);
}

// ---- Options ----

struct Seen {
  ZrError status;
  int32_t letter;
  std::string value; // "(null)" for none
  int32_t position;
  bool operator==(const Seen &other) const {
    return status == other.status && letter == other.letter && value == other.value &&
           position == other.position;
  }
};

std::ostream &operator<<(std::ostream &out, const Seen &seen) {
  return out << "{" << seen.status << ", " << seen.letter << ", " << seen.value << ", "
             << seen.position << "}";
}

std::vector<Seen> scan(const zrau::Options &options) {
  std::vector<Seen> seen;
  for (auto it = options.begin(); it != options.end(); ++it)
    seen.push_back(
        {it->status, it->letter, it->value != nullptr ? it->value : "(null)", it.position()});
  return seen;
}

TEST(CxxOptions, ARangeIsAWholeScanAndRefusalsAreElements) {
  std::vector<std::string> texts = {"prog", "in.txt", "-v", "-bfile", "-b", "-v",
                                    "-x",   "-vb",    "-:", "",       "-b"};
  std::vector<char *> argv;
  for (std::string &text : texts)
    argv.push_back(text.data());
  const zrau::Options options(static_cast<int32_t>(argv.size()), argv.data(), "vb:");

  constexpr ZrError kOk = ZrError_Success;
  constexpr ZrError kRefused = ZrError_TestCommandLineError;
  const std::vector<Seen> expected = {
      {kOk, 0, "in.txt", 2},      {kOk, 'v', "(null)", 3}, {kOk, 'b', "file", 4},
      {kOk, 'b', "-v", 6},        {kRefused, 0, "-x", 7},  {kRefused, 'v', "(null)", 8},
      {kRefused, 0, "(null)", 9}, {kOk, 0, "", 10},        {kRefused, 'b', "(null)", 11},
  };
  EXPECT_EQ(scan(options), expected);
  EXPECT_EQ(scan(options), expected) << "each begin() starts a scan of its own";

  int elements = 0;
  for (const zrau::Option &option : zrau::Options(1, argv.data(), "vb:")) {
    static_cast<void>(option);
    ++elements;
  }
  EXPECT_EQ(elements, 0) << "a program name alone is an empty range";
}

} // namespace
