// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The tokenizer: tokens, their storage in one cut copy, and the input left alone.
#include "guarded_page.h"
#include "zrapputil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Tokens = std::vector<std::string>;

// Tokenizes, checks the shape of the result, and returns the tokens.
Tokens split(const std::string &text, char delimiter) {
  uint32_t count = 777;
  char **tokens = reinterpret_cast<char **>(&count);
  const std::string before = text;
  EXPECT_EQ(ZrAuTokenize(text.c_str(), delimiter, &count, &tokens), ZrError_Success);
  EXPECT_EQ(text, before) << "the input must not change";
  Tokens result;
  if (count == 0) {
    EXPECT_EQ(tokens, nullptr);
    return result;
  }
  EXPECT_NE(tokens, nullptr);
  EXPECT_EQ(tokens[count], nullptr);
  // All tokens lie in one private copy that entry 0 starts, in the order of the text.
  const char *storage = tokens[0];
  EXPECT_TRUE(storage < text.c_str() || storage > text.c_str() + text.size());
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_NE(tokens[i], nullptr);
    if (i > 0) {
      EXPECT_GT(tokens[i], tokens[i - 1] + std::strlen(tokens[i - 1]));
    }
    result.emplace_back(tokens[i]);
  }
  ZrAuTokenFree(count, tokens);
  return result;
}

TEST(Tokenize, SplitsAtRunsOfTheDelimiterAndDropsEmptyTokens) {
  const struct {
    std::string text;
    char delimiter;
    Tokens tokens;
  } cases[] = {
      {"a,,b", ',', {"a", "b"}},
      {"  hello  world ", ' ', {"hello", "world"}},
      {"abc", ',', {"abc"}},
      {",abc,", ',', {"abc"}},
      {"a,b,c", ',', {"a", "b", "c"}},
      {",,,a,,,b,,,c,,,", ',', {"a", "b", "c"}},
      {"x", 'x', {}},
      {"a", 'x', {"a"}},
      {",,,", ',', {}},
      {"", ',', {}},
      {"a b\tc", ' ', {"a", "b\tc"}},
      {"key=value=x", '=', {"key", "value", "x"}},
      // Any byte may be the delimiter, bytes from 0x80 up included.
      {"\xE9one\xE9\xE9two\xE9", '\xE9', {"one", "two"}},
      {"caf\xE9,th\xE9", ',', {"caf\xE9", "th\xE9"}},
      // With the NUL as delimiter the whole text is one token.
      {"a,b c", '\0', {"a,b c"}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(split(c.text, c.delimiter), c.tokens)
        << '"' << c.text << "\" at '" << c.delimiter << "'";
}

TEST(Tokenize, LongTextWithManyTokens) {
  std::string text;
  Tokens expected;
  for (int i = 0; i < 10000; ++i) {
    // Appended: GCC 12 at -O3 warns falsely (-Wrestrict) about the insert behind "t" + string.
    expected.push_back(std::string("t").append(std::to_string(i)));
    text += std::string(1 + i % 3, ';') + expected.back();
  }
  EXPECT_EQ(split(text, ';'), expected);
}

// The tokens by the rules, one byte at a time.
Tokens bytewise(const std::string &text, char delimiter) {
  Tokens tokens;
  std::string token;
  for (char byte : text + delimiter) {
    if (byte != delimiter) {
      token += byte;
    } else if (!token.empty()) {
      tokens.push_back(token);
      token.clear();
    }
  }
  return tokens;
}

// The tokenizer takes the text in blocks of bytes: every length across several blocks, delimiters
// and bytes from 0x80 up anywhere, each text ending at the end of a readable page so that a read
// past its NUL would fault.
TEST(Tokenize, AgreesWithABytewiseSplitAtEveryLength) {
  zrtest::GuardedPage page;
  ASSERT_TRUE(page.guarded());
  std::mt19937 random(1);
  for (char delimiter : {',', '\xE9'}) {
    const char alphabet[] = {delimiter, delimiter, 'a', 'z', '\x80', '\xFF', '\xE9', ','};
    for (size_t length = 0; length <= 300; ++length) {
      for (int round = 0; round < 8; ++round) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
          text += alphabet[random() % sizeof alphabet];
        char *placed = page.atEnd(text);
        uint32_t count = 0;
        char **tokens = nullptr;
        ASSERT_EQ(ZrAuTokenize(placed, delimiter, &count, &tokens), ZrError_Success);
        Tokens got(tokens, tokens + count);
        ZrAuTokenFree(count, tokens);
        ASSERT_EQ(got, bytewise(text, delimiter)) << '"' << text << "\" at '" << delimiter << "'";
        ASSERT_EQ(split(text, delimiter), got);
      }
    }
  }
}

TEST(Tokenize, TokensMayBeChangedInPlace) {
  uint32_t count = 0;
  char **tokens = nullptr;
  ASSERT_EQ(ZrAuTokenize("ab:cd", ':', &count, &tokens), ZrError_Success);
  ASSERT_EQ(count, 2u);
  tokens[0][0] = 'X';
  tokens[1][1] = 'Y';
  EXPECT_STREQ(tokens[0], "Xb");
  EXPECT_STREQ(tokens[1], "cY");
  ZrAuTokenFree(count, tokens);
}

TEST(TokenFree, LeavesNullArraysAndArraysWithoutStorageAlone) {
  ZrAuTokenFree(0, nullptr);
  char *empty[2] = {nullptr, nullptr};
  ZrAuTokenFree(1, empty);
  EXPECT_EQ(empty[0], nullptr);
}

} // namespace
