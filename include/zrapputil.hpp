/* SPDX-License-Identifier: MIT */
/* Copyright (c) 2026 the libzrapputil authors */

/**
 * @file
 * libzrapputil for C++17 and later: owning types and ranges over the C functions of zrapputil.h.
 *
 * Header-only: everything here is inline over the library's entry points, so it adds no
 * symbol of its own to any library or program. Nothing throws, and nothing needs exceptions, so it
 * works as well with -fno-exceptions. Failures come back as a ZrError: the C call's, or for what
 * the layer does itself one of the codes the library uses. A member that fails leaves its object
 * as it was.
 */
#ifndef ZRAPPUTIL_HPP
#define ZRAPPUTIL_HPP

#if !defined(__cplusplus) || (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L
#error "zrapputil.hpp needs C++17 or later; C programs include zrapputil.h"
#endif

#include "zrapputil.h"

// The layer is C++ whatever surrounds it, so that the header may also be included inside an
// extern "C" block, as C headers often are.
extern "C++" {

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <string_view>
#include <utility>

namespace zrau {

/// @cond ZRAPPUTIL_INTERNAL
namespace detail {

// Calls call with a NUL-terminated copy of text, and returns what it returns: ZrError_BadParameter
// without calling it when text holds a NUL, since no C call could see the bytes after it. The copy
// is on the stack below kShortText bytes, and otherwise in a block from the nothrow operator new
// (see Table); without that block it returns ZrError_InsufficientMemory. The stack copy is left
// uninitialised, since only the bytes written into it are read.
constexpr std::size_t kShortText = 128;
template <typename Call> ZrError withTerminated(std::string_view text, Call call) noexcept {
  if (text.find('\0') != std::string_view::npos)
    return ZrError_BadParameter;
  std::array<char, kShortText> shortCopy;
  char *copy = text.size() < shortCopy.size()
                   ? shortCopy.data()
                   : static_cast<char *>(::operator new(text.size() + 1, std::nothrow));
  if (copy == nullptr)
    return ZrError_InsufficientMemory;
  text.copy(copy, text.size());
  copy[text.size()] = '\0';
  ZrError status = call(copy);
  if (copy != shortCopy.data())
    ::operator delete(copy, std::nothrow);
  return status;
}

} // namespace detail
/// @endcond

/// The name of any status code, as ZrAuErrorName gives it: constant, NUL-terminated text of the
/// library, so it goes to printf's %s as it is.
///
/// @param code any value, named or not
/// @return the name, or "Unknown error code"
inline const char *errorName(ZrError code) noexcept {
  return ZrAuErrorName(code);
}

/// A token array from ZrAuTokenize, released with ZrAuTokenFree. Move-only.
///
/// @code
/// zrau::Tokens tokens;
/// if (tokens.split("red,green,,blue", ',') == ZrError_Success)
///   for (std::string_view token : tokens) ...
/// @endcode
///
/// The tokens are the array's own copy: they may be changed in place through data(), and stay valid
/// until the array is split again, moved from or destroyed. The array is a contiguous range whose
/// iterators are pointers to its tokens, so every standard algorithm takes it, random access
/// included.
class Tokens {
public:
  using value_type = char *;              ///< a token, NUL-terminated
  using size_type = uint32_t;             ///< the type of a count of tokens
  using difference_type = std::ptrdiff_t; ///< the distance between two tokens' places
  using reference = char *const &;        ///< a token, as the array holds it
  using const_reference = char *const &;  ///< a token, as the array holds it
  using iterator = char *const *;         ///< a token's place, a random-access iterator
  using const_iterator = char *const *;   ///< a token's place, a random-access iterator

  /// An array of no tokens.
  Tokens() noexcept = default;
  /// Takes over the tokens of other, which is left with none.
  /// @param other the array to move from
  Tokens(Tokens &&other) noexcept : count_(other.count_), tokens_(other.tokens_) {
    other.count_ = 0;
    other.tokens_ = nullptr;
  }
  /// Releases the tokens held and takes over those of other, which is left with none.
  /// @param other the array to move from
  /// @return this array
  Tokens &operator=(Tokens &&other) noexcept {
    Tokens moved(std::move(other));
    swap(moved);
    return *this;
  }
  Tokens(const Tokens &) = delete;
  Tokens &operator=(const Tokens &) = delete;
  ~Tokens() { ZrAuTokenFree(count_, tokens_); }

  /// Replaces the tokens with those of text, which must not be null, split at every delimiter byte
  /// (runs count as one, so no token is empty). On failure (ZrError_InsufficientMemory) the tokens
  /// held before are kept.
  ///
  /// @param text the text to split
  /// @param delimiter the byte between tokens
  /// @return ZrError_Success or ZrError_InsufficientMemory
  ZrError split(const char *text, char delimiter) noexcept {
    // result starts empty, and ZrAuTokenize leaves it empty whenever it fails.
    Tokens result;
    ZrError status = ZrAuTokenize(text, delimiter, &result.count_, &result.tokens_);
    if (status == ZrError_Success)
      swap(result);
    return status;
  }
  /// Replaces the tokens with those of the bytes of a view, such as a std::string or a part of a
  /// longer text, as split(const char *, char) does. The view is copied with a NUL after it, as
  /// Table copies a view key; a view with a NUL byte in it is refused with ZrError_BadParameter,
  /// since a token cannot hold one. On any failure the tokens held before are kept.
  ///
  /// @param text the text to split
  /// @param delimiter the byte between tokens
  /// @return ZrError_Success, ZrError_BadParameter or ZrError_InsufficientMemory
  ZrError split(std::string_view text, char delimiter) noexcept {
    return detail::withTerminated(text, [&](const char *copy) { return split(copy, delimiter); });
  }

  /// @return the number of tokens
  uint32_t size() const noexcept { return count_; }
  /// @return whether there are no tokens
  bool empty() const noexcept { return count_ == 0; }
  /// @param index a token's index, below size()
  /// @return that token
  char *operator[](std::size_t index) const noexcept { return tokens_[index]; }
  /// @return the array: null when there are no tokens; otherwise null-terminated, as ZrAuTokenize
  ///         made it
  char *const *data() const noexcept { return tokens_; }
  /// @return where the tokens begin
  iterator begin() const noexcept { return tokens_; }
  /// @return where the tokens end, of the same type as begin()
  iterator end() const noexcept { return tokens_ + count_; }

  /// Exchanges the tokens with those of other.
  /// @param other another array
  void swap(Tokens &other) noexcept {
    std::swap(count_, other.count_);
    std::swap(tokens_, other.tokens_);
  }

private:
  uint32_t count_ = 0;
  char **tokens_ = nullptr;
};

/// A hash table from ZrAuHashtableCreate, released with ZrAuHashtableDestroy. Move-only.
///
/// @code
/// zrau::Table table;
/// uintptr_t value = 0;
/// if (table.create(64) == ZrError_Success && table.insert("answer", 42) == ZrError_Success &&
///     table.find("answer", value) == ZrError_Success)
///   for (auto [key, value] : table) ...
/// @endcode
///
/// Keys are NUL-terminated texts or views of any other text, such as a std::string or the tokens
/// of zrau::Tokens; insert, find and erase take both, and each returns a ZrError. The table must
/// exist for insert and erase, as for the C calls; find also answers when it does not. A
/// NUL-terminated text is handed to the C call as it is. A view of any bytes, which the C call
/// cannot take, is copied with a NUL after it, on the stack when it is shorter than kShortKey
/// bytes and otherwise into a block from the nothrow operator new. That is the program's own
/// allocator, which it may replace to watch or bound its memory, and it answers null instead of
/// throwing, so it also serves programs built without exceptions. When that block cannot be had,
/// the view overloads return ZrError_InsufficientMemory and change nothing. A string literal takes
/// the overload for terminated texts, so it is never copied.
///
/// The table is a range of Entry whose iterators are input iterators, so the standard algorithms
/// of one pass take it (std::distance, std::find_if, std::count_if, a std::vector made from it);
/// end() has the type of begin(). A range-for over the table, or an algorithm, uses the table's
/// one built-in cursor: begin() rewinds it. So there is one iteration per table at a time; a loop
/// over the same table nested inside another, or begun from within it, takes the cursor over,
/// and the outer loop ends when the inner one does. During a loop the entry in hand may be
/// erased, but not the one the loop comes to next; the other rules of ZrAuHashtableGetNext apply
/// as they stand.
class Table {
public:
  /// An entry, as an iteration hands it out.
  struct Entry {
    std::string_view key; ///< the entry's own copy, valid until it is erased or the table destroyed
    uintptr_t value;      ///< the value stored with it
  };

  /// @cond ZRAPPUTIL_INTERNAL
  // An input iterator over the table's cursor. A copy holds the entry it was copied at, but moves
  // the same cursor: only one of the copies of an iterator may be advanced.
  class Iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = const Entry *;
    using reference = const Entry &;

    // The end of every iteration.
    Iterator() noexcept = default;

    reference operator*() const noexcept { return entry_; }
    pointer operator->() const noexcept { return &entry_; }
    Iterator &operator++() noexcept {
      const char *key = nullptr;
      ZrAuHashtableGetNext(table_, &key, &entry_.value);
      entry_.key = key != nullptr ? std::string_view(key) : std::string_view();
      done_ = key == nullptr;
      return *this;
    }
    // NOLINTNEXTLINE(cert-dcl21-cpp): a plain copy, as the standard library's iterators return
    Iterator operator++(int) noexcept {
      Iterator before = *this;
      ++*this;
      return before;
    }
    // Two ends are equal, and two places in the same table's iteration, which has one cursor.
    friend bool operator==(const Iterator &left, const Iterator &right) noexcept {
      return left.done_ == right.done_ && (left.done_ || left.table_ == right.table_);
    }
    friend bool operator!=(const Iterator &left, const Iterator &right) noexcept {
      return !(left == right);
    }

  private:
    friend class Table;
    explicit Iterator(ZrAuHashtable *table) noexcept : table_(table) {}

    ZrAuHashtable *table_ = nullptr;
    Entry entry_{};
    bool done_ = true;
  };
  /// @endcond

  using value_type = Entry;        ///< the element of an iteration
  using iterator = Iterator;       ///< an input iterator over the entries
  using const_iterator = Iterator; ///< an input iterator over the entries

  /// No table: an empty range, on which find answers 0.
  Table() noexcept = default;
  /// Takes over a table made by ZrAuHashtableCreate.
  /// @param table the table, or null
  explicit Table(ZrAuHashtable *table) noexcept : table_(table) {}
  /// Takes over the table of other, which is left without one.
  /// @param other the table to move from
  Table(Table &&other) noexcept : table_(other.release()) {}
  /// Destroys the table held and takes over that of other, which is left without one.
  /// @param other the table to move from
  /// @return this table
  Table &operator=(Table &&other) noexcept {
    reset(other.release());
    return *this;
  }
  Table(const Table &) = delete;
  Table &operator=(const Table &) = delete;
  ~Table() { ZrAuHashtableDestroy(table_); }

  /// Replaces the table with a new, empty one of bucketCount chains (it never grows). On failure
  /// (ZrError_BadParameter for 0, ZrError_InsufficientMemory) the old table is kept.
  ///
  /// @param bucketCount the number of chains, at least 1
  /// @return ZrError_Success, ZrError_BadParameter or ZrError_InsufficientMemory
  ZrError create(uint32_t bucketCount) noexcept {
    ZrAuHashtable *created = nullptr;
    ZrError status = ZrAuHashtableCreate(bucketCount, &created);
    if (status == ZrError_Success)
      reset(created);
    return status;
  }

  /// The length from which a view key is copied into a block of its own rather than on the stack.
  static constexpr std::size_t kShortKey = detail::kShortText;

  /// Adds an entry, as ZrAuHashtableInsert does. On failure (ZrError_InsufficientMemory) the table
  /// is unchanged.
  ///
  /// @param key the key, copied
  /// @param value the value, stored as it is
  /// @return ZrError_Success or ZrError_InsufficientMemory
  ZrError insert(const char *key, uintptr_t value) noexcept {
    return ZrAuHashtableInsert(table_, key, value);
  }
  /// Adds an entry with a key given as a view. A view with a NUL byte in it cannot be a key, since
  /// the table's keys end at their first NUL: it is refused with ZrError_BadParameter.
  ///
  /// @param key the key, copied
  /// @param value the value, stored as it is
  /// @return ZrError_Success, ZrError_BadParameter or ZrError_InsufficientMemory
  ZrError insert(std::string_view key, uintptr_t value) noexcept {
    return detail::withTerminated(key, [&](const char *text) { return insert(text, value); });
  }

  /// Finds the value of the newest entry with a key, as ZrAuHashtableFind does, in value: 0 when
  /// no entry has the key or there is no table, so a stored 0 cannot be told from a missing key.
  ///
  /// @param key the key
  /// @param[out] value the value, or 0
  /// @return ZrError_Success
  ZrError find(const char *key, uintptr_t &value) const noexcept {
    value = ZrAuHashtableFind(table_, key);
    return ZrError_Success;
  }
  /// The same answer for a key given as a view, in value, on ZrError_Success: 0 when no entry has
  /// the key, as for a view with a NUL byte in it. The status keeps a lookup that could not be made
  /// from passing for a missing key: on ZrError_InsufficientMemory value is left alone.
  ///
  /// @param key the key
  /// @param[out] value the value, or 0
  /// @return ZrError_Success or ZrError_InsufficientMemory
  ZrError find(std::string_view key, uintptr_t &value) const noexcept {
    if (table_ == nullptr) {
      value = 0;
      return ZrError_Success;
    }
    ZrError status =
        detail::withTerminated(key, [&](const char *text) { return find(text, value); });
    if (status != ZrError_BadParameter)
      return status;
    value = 0;
    return ZrError_Success;
  }
  /// The value of the newest entry with a key, or 0; the form of earlier releases, whose answer
  /// differs from the other forms'.
  ///
  /// @param key the key
  /// @return the value, or 0
  [[deprecated("use find(key, value), which all key forms share")]] uintptr_t
  find(const char *key) const noexcept {
    return ZrAuHashtableFind(table_, key);
  }

  /// Removes the newest entry with a key, as ZrAuHashtableDelete does.
  /// @param key the key
  /// @return ZrError_Success, also when no entry had the key
  ZrError erase(const char *key) noexcept {
    ZrAuHashtableDelete(table_, key);
    return ZrError_Success;
  }
  /// Removes the newest entry with a key given as a view: ZrError_Success also when no entry had
  /// the key, as for a view with a NUL byte in it.
  ///
  /// @param key the key
  /// @return ZrError_Success or ZrError_InsufficientMemory
  ZrError erase(std::string_view key) noexcept {
    ZrError status = detail::withTerminated(key, [&](const char *text) { return erase(text); });
    return status == ZrError_BadParameter ? ZrError_Success : status;
  }

  /// Rewinds the table's cursor and starts an iteration; an empty Table is an empty range.
  /// @return the first entry's place
  iterator begin() noexcept {
    Iterator it(table_);
    if (table_ == nullptr)
      return it;
    ZrAuHashtableRewind(table_);
    return ++it;
  }
  /// @return the end of an iteration, of the same type as begin()
  // NOLINTNEXTLINE(readability-convert-member-functions-to-static): a member, as begin() is
  iterator end() const noexcept { return {}; }

  /// @return the table, or null
  ZrAuHashtable *get() const noexcept { return table_; }
  /// @return whether there is a table
  explicit operator bool() const noexcept { return table_ != nullptr; }
  /// Gives the table up to the caller, who must destroy it.
  /// @return the table, or null
  ZrAuHashtable *release() noexcept {
    ZrAuHashtable *table = table_;
    table_ = nullptr;
    return table;
  }
  /// Destroys the table held and takes over another.
  /// @param table a table made by ZrAuHashtableCreate, or null
  void reset(ZrAuHashtable *table = nullptr) noexcept {
    ZrAuHashtableDestroy(table_);
    table_ = table;
  }

private:
  ZrAuHashtable *table_ = nullptr;
};

/// One element of a scan of a command line: what one call of ZrAuGetOpt gave (see Options).
struct Option {
  ZrError status; ///< ZrError_Success, or ZrError_TestCommandLineError for a refused argument
  int32_t letter; ///< the option letter, or 0 for a plain argument
  char *value;    ///< points into the argument vector; null for a flag
  /// The index of the next argument to scan. argv[position - 1] is the argument that a refused
  /// element stands for, whatever its case: for an option whose value is missing, the option.
  int32_t position;
};

/// A program's command line, scanned with ZrAuGetOpt as a range:
///
/// @code
/// int32_t operands = argc; // where the arguments after "--" begin, if there is one
/// for (const zrau::Option &option : zrau::Options(argc, argv, "-vb:")) {
///   if (option.status != ZrError_Success) ... // refused: argv[option.position - 1]
///   else if (option.letter == '-') { operands = option.position; break; } // "--"
///   else if (option.letter == 'b') ... option.value ...
///   else if (option.letter == 0) ... a plain argument, option.value ...
/// }
/// @endcode
///
/// Each element is what one call gave, with the scanning position after it; the range ends where
/// the scanner reports the end. A refused argument is an element too, with the ZrError and the
/// results that tell its case apart (see ZrAuGetOpt), and the scan goes on after it; a loop that
/// must stop at the first one, or at "--" (the letter '-' when the specification lists it), breaks
/// out itself and finds the arguments it has not scanned from the element's position on.
///
/// The iterators are input iterators, and end() has the type of begin(), so the standard
/// algorithms of one pass take the range too: std::find_if finds the first refused element,
/// std::count_if counts the plain arguments.
class Options {
public:
  /// @cond ZRAPPUTIL_INTERNAL
  // An input iterator that holds the command line's vector, count and specification itself, so it
  // stays valid after the range it came from is gone, and a copy scans on from where it was copied.
  class Iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Option;
    using difference_type = std::ptrdiff_t;
    using pointer = const Option *;
    using reference = const Option &;

    // The end of every scan.
    Iterator() noexcept = default;

    reference operator*() const noexcept { return option_; }
    pointer operator->() const noexcept { return &option_; }
    Iterator &operator++() noexcept {
      option_.status = ZrAuGetOpt(argc_, argv_, specification_, &option_.position, &option_.letter,
                                  &option_.value);
      done_ = option_.status == ZrError_Success && option_.letter == 0 && option_.value == nullptr;
      return *this;
    }
    // NOLINTNEXTLINE(cert-dcl21-cpp): a plain copy, as the standard library's iterators return
    Iterator operator++(int) noexcept {
      Iterator before = *this;
      ++*this;
      return before;
    }
    // The position of the element in hand, as option.position gives it.
    int32_t position() const noexcept { return option_.position; }
    // Two ends are equal, and two places at the same position of the same command line.
    friend bool operator==(const Iterator &left, const Iterator &right) noexcept {
      return left.done_ == right.done_ &&
             (left.done_ ||
              (left.argv_ == right.argv_ && left.option_.position == right.option_.position));
    }
    friend bool operator!=(const Iterator &left, const Iterator &right) noexcept {
      return !(left == right);
    }

  private:
    friend class Options;
    Iterator(int32_t argc, char *const *argv, const char *specification) noexcept
        : argc_(argc), argv_(argv), specification_(specification) {}

    int32_t argc_ = 0;
    char *const *argv_ = nullptr;
    const char *specification_ = nullptr;
    Option option_{};
    bool done_ = true;
  };
  /// @endcond

  using value_type = Option;       ///< the element of a scan
  using iterator = Iterator;       ///< an input iterator over the elements
  using const_iterator = Iterator; ///< an input iterator over the elements

  /// A command line to scan. Nothing is copied: the vector and the specification must outlive
  /// every scan of them.
  ///
  /// @param argc the number of arguments, the program's name included
  /// @param argv the arguments, as main receives them
  /// @param specification the option letters, each followed by ':' if it takes a value
  Options(int32_t argc, char *const *argv, const char *specification) noexcept
      : argc_(argc), argv_(argv), specification_(specification) {}

  /// Starts a scan of its own, since the position lives in the iterator.
  /// @return the first element's place
  iterator begin() const noexcept {
    Iterator it(argc_, argv_, specification_);
    return ++it;
  }
  /// @return the end of a scan, of the same type as begin()
  // NOLINTNEXTLINE(readability-convert-member-functions-to-static): a member, as begin() is
  iterator end() const noexcept { return {}; }

private:
  int32_t argc_;
  char *const *argv_;
  const char *specification_;
};

} // namespace zrau

} // extern "C++"

#endif // ZRAPPUTIL_HPP
