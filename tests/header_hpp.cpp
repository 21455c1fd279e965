// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The C++ layer as a program sees it that includes it inside an extern "C" block, as programs do
// with C headers: compiled as C++17 and as C++20, without exceptions, with the conversion and
// pedantic warnings. The checks are the compiler's: the iterator types that the standard
// algorithms read, and end() of the type of begin().
extern "C" {
#include "zrapputil.hpp"
}

#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#if __cplusplus >= 202002L
#include <ranges>
#endif

namespace {

// The five member types of an iterator, through std::iterator_traits as the algorithms see them.
template <typename Iterator, typename Category> constexpr bool isIterator() {
  using Traits = std::iterator_traits<Iterator>;
  return std::is_same_v<typename Traits::iterator_category, Category> &&
         std::is_same_v<typename Traits::difference_type, std::ptrdiff_t> &&
         std::is_same_v<typename Traits::pointer,
                        decltype(std::declval<Iterator>().operator->())> &&
         std::is_same_v<typename Traits::reference, decltype(*std::declval<Iterator>())> &&
         std::is_same_v<std::remove_cv_t<std::remove_reference_t<typename Traits::reference>>,
                        typename Traits::value_type>;
}

template <typename Range> using BeginOf = decltype(std::declval<Range &>().begin());
template <typename Range> using EndOf = decltype(std::declval<Range &>().end());

static_assert(std::is_same_v<BeginOf<zrau::Tokens>, EndOf<zrau::Tokens>>);
static_assert(std::is_same_v<BeginOf<zrau::Table>, EndOf<zrau::Table>>);
static_assert(std::is_same_v<BeginOf<zrau::Options>, EndOf<zrau::Options>>);
static_assert(std::is_same_v<std::iterator_traits<zrau::Tokens::iterator>::iterator_category,
                             std::random_access_iterator_tag>);
static_assert(isIterator<zrau::Table::iterator, std::input_iterator_tag>());
static_assert(isIterator<zrau::Options::iterator, std::input_iterator_tag>());

#if __cplusplus >= 202002L
static_assert(std::ranges::contiguous_range<zrau::Tokens>);
static_assert(std::ranges::input_range<zrau::Table> && std::ranges::common_range<zrau::Table>);
static_assert(std::ranges::input_range<const zrau::Options> &&
              std::ranges::common_range<const zrau::Options>);
#endif

// A key of any form reaches every member that takes one; none of them throws.
template <typename Key> constexpr bool takesKey() {
  using zrau::Table;
  Table *table = nullptr;
  uintptr_t value = 0;
  return noexcept(table->insert(std::declval<Key>(), 0)) &&noexcept(table->find(
             std::declval<Key>(), value)) &&noexcept(table->erase(std::declval<Key>())) &&
         std::is_same_v<decltype(table->find(std::declval<Key>(), value)), ZrError> &&
         std::is_same_v<decltype(table->erase(std::declval<Key>())), ZrError>;
}
static_assert(takesKey<const char *>() && takesKey<std::string_view>() &&
              takesKey<const std::string &>() && takesKey<const char (&)[4]>());

} // namespace

int main() {
  zrau::Tokens tokens;
  if (tokens.split(std::string_view("a b"), ' ') != ZrError_Success || tokens.size() != 2)
    return 1;
  const std::size_t last = tokens.size() - 1u;
  return tokens[last][0] == 'b' ? 0 : 1;
}
