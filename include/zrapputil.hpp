/*
 * libzrapputil for C++17 and later: owning types and ranges over the C functions of zrapputil.h.
 *
 * Header-only: everything here is inline over the library's entry points, so it adds no
 * symbol of its own to any library or program. Nothing throws, and nothing needs exceptions, so it
 * works as well with -fno-exceptions. Failures come back as the ZrError of the C call.
 */
#ifndef ZRAPPUTIL_HPP
#define ZRAPPUTIL_HPP

#if !defined(__cplusplus) || (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L
#error "zrapputil.hpp needs C++17 or later; C programs include zrapputil.h"
#endif

#include "zrapputil.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace zrau {

// The name of any status code, as ZrAuErrorName gives it: constant text of the library.
inline std::string_view errorName(ZrError code) noexcept {
  return ZrAuErrorName(code);
}

// A token array from ZrAuTokenize, released with ZrAuTokenFree. Move-only.
//
//   zrau::Tokens tokens;
//   if (tokens.split("red,green,,blue", ',') == ZrError_Success)
//     for (std::string_view token : tokens) ...
//
// The tokens are the array's own copy: they may be changed in place through data(), and stay valid
// until the array is split again, moved from or destroyed.
class Tokens {
public:
  Tokens() noexcept = default;
  Tokens(Tokens &&other) noexcept : count_(other.count_), tokens_(other.tokens_) {
    other.count_ = 0;
    other.tokens_ = nullptr;
  }
  Tokens &operator=(Tokens &&other) noexcept {
    Tokens moved(std::move(other));
    swap(moved);
    return *this;
  }
  Tokens(const Tokens &) = delete;
  Tokens &operator=(const Tokens &) = delete;
  ~Tokens() { ZrAuTokenFree(count_, tokens_); }

  // Replaces the tokens with those of text, which must not be null, split at every delimiter byte
  // (runs count as one, so no token is empty). On failure (ZrError_InsufficientMemory) no tokens
  // are left.
  ZrError split(const char *text, char delimiter) noexcept {
    // result starts empty, and ZrAuTokenize leaves it empty whenever it fails.
    Tokens result;
    ZrError status = ZrAuTokenize(text, delimiter, &result.count_, &result.tokens_);
    swap(result);
    return status;
  }

  uint32_t size() const noexcept { return count_; }
  bool empty() const noexcept { return count_ == 0; }
  char *operator[](uint32_t index) const noexcept { return tokens_[index]; }
  // Null when there are no tokens; otherwise null-terminated, as ZrAuTokenize made it.
  char *const *data() const noexcept { return tokens_; }
  char *const *begin() const noexcept { return tokens_; }
  char *const *end() const noexcept { return tokens_ + count_; }

  void swap(Tokens &other) noexcept {
    std::swap(count_, other.count_);
    std::swap(tokens_, other.tokens_);
  }

private:
  uint32_t count_ = 0;
  char **tokens_ = nullptr;
};

// A hash table from ZrAuHashtableCreate, released with ZrAuHashtableDestroy. Move-only.
//
//   zrau::Table table;
//   if (table.create(64) == ZrError_Success && table.insert("answer", 42) == ZrError_Success)
//     for (auto [key, value] : table) ...
//
// A range-for over the table uses the table's one built-in cursor: begin() rewinds it. So there
// is one iteration per table at a time; a loop over the same table nested inside another, or
// begun from within it, takes the cursor over, and the outer loop ends when the inner one does.
// During a loop the entry in hand may be erased, but not the one the loop comes to next; the
// other rules of ZrAuHashtableGetNext apply as they stand.
class Table {
public:
  struct Entry {
    std::string_view key; // the entry's own copy, valid until it is erased or the table destroyed
    uintptr_t value;
  };

  class Sentinel {};

  class Iterator {
  public:
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;

    const Entry &operator*() const noexcept { return entry_; }
    const Entry *operator->() const noexcept { return &entry_; }
    Iterator &operator++() noexcept {
      const char *key = nullptr;
      ZrAuHashtableGetNext(table_, &key, &entry_.value);
      entry_.key = key != nullptr ? std::string_view(key) : std::string_view();
      done_ = key == nullptr;
      return *this;
    }
    void operator++(int) noexcept { ++*this; }
    friend bool operator==(const Iterator &it, Sentinel) noexcept { return it.done_; }
    friend bool operator!=(const Iterator &it, Sentinel) noexcept { return !it.done_; }

  private:
    friend class Table;
    explicit Iterator(ZrAuHashtable *table) noexcept : table_(table) {}

    ZrAuHashtable *table_;
    Entry entry_{};
    bool done_ = true;
  };

  Table() noexcept = default;
  // Takes over a table made by ZrAuHashtableCreate.
  explicit Table(ZrAuHashtable *table) noexcept : table_(table) {}
  Table(Table &&other) noexcept : table_(other.release()) {}
  Table &operator=(Table &&other) noexcept {
    reset(other.release());
    return *this;
  }
  Table(const Table &) = delete;
  Table &operator=(const Table &) = delete;
  ~Table() { ZrAuHashtableDestroy(table_); }

  // Replaces the table with a new, empty one of bucketCount chains (it never grows). On failure
  // (ZrError_BadParameter for 0, ZrError_InsufficientMemory) the old table is kept.
  ZrError create(uint32_t bucketCount) noexcept {
    ZrAuHashtable *created = nullptr;
    ZrError status = ZrAuHashtableCreate(bucketCount, &created);
    if (status == ZrError_Success)
      reset(created);
    return status;
  }

  // The table must exist for these, as for the C calls; find also answers 0 when it does not.
  ZrError insert(const char *key, uintptr_t value) noexcept {
    return ZrAuHashtableInsert(table_, key, value);
  }
  // 0 when the key is missing, so a stored 0 cannot be told from a missing key.
  uintptr_t find(const char *key) const noexcept { return ZrAuHashtableFind(table_, key); }
  void erase(const char *key) noexcept { ZrAuHashtableDelete(table_, key); }

  // An empty Table is an empty range.
  Iterator begin() noexcept {
    Iterator it(table_);
    if (table_ == nullptr)
      return it;
    ZrAuHashtableRewind(table_);
    return ++it;
  }
  Sentinel end() const noexcept { return {}; }

  ZrAuHashtable *get() const noexcept { return table_; }
  explicit operator bool() const noexcept { return table_ != nullptr; }
  // Gives the table up to the caller, who must destroy it.
  ZrAuHashtable *release() noexcept {
    ZrAuHashtable *table = table_;
    table_ = nullptr;
    return table;
  }
  void reset(ZrAuHashtable *table = nullptr) noexcept {
    ZrAuHashtableDestroy(table_);
    table_ = table;
  }

private:
  ZrAuHashtable *table_ = nullptr;
};

// A program's command line, scanned with ZrAuGetOpt as a range:
//
//   for (const zrau::Option &option : zrau::Options(argc, argv, "vb:")) {
//     if (option.status != ZrError_Success) ... // refused; the scan goes on after it
//     else if (option.letter == 'b') ... option.value ...
//     else if (option.letter == 0) ... a plain argument, option.value ...
//   }
//
// Each element is what one call gave; the range ends where the scanner reports the end. A refused
// argument is an element too, with the ZrError and the results that tell its case apart (see
// ZrAuGetOpt); a loop that must stop at the first one breaks out itself.
struct Option {
  ZrError status;
  int32_t letter; // 0 for a plain argument
  char *value;    // points into the argument vector; null for a flag
};

class Options {
public:
  class Sentinel {};

  class Iterator {
  public:
    using value_type = Option;
    using difference_type = std::ptrdiff_t;

    const Option &operator*() const noexcept { return option_; }
    const Option *operator->() const noexcept { return &option_; }
    Iterator &operator++() noexcept {
      option_.status = ZrAuGetOpt(options_->argc_, options_->argv_, options_->specification_,
                                  &position_, &option_.letter, &option_.value);
      done_ = option_.status == ZrError_Success && option_.letter == 0 && option_.value == nullptr;
      return *this;
    }
    void operator++(int) noexcept { ++*this; }
    // The position after the element in hand: the index of the next argument to scan.
    int32_t position() const noexcept { return position_; }
    friend bool operator==(const Iterator &it, Sentinel) noexcept { return it.done_; }
    friend bool operator!=(const Iterator &it, Sentinel) noexcept { return !it.done_; }

  private:
    friend class Options;
    explicit Iterator(const Options *options) noexcept : options_(options) {}

    const Options *options_;
    int32_t position_ = 0;
    Option option_{};
    bool done_ = true;
  };

  // Nothing is copied: the vector and the specification must outlive the range.
  Options(int32_t argc, char *const *argv, const char *specification) noexcept
      : argc_(argc), argv_(argv), specification_(specification) {}

  // Each begin() starts a scan of its own, since the position lives in the iterator.
  Iterator begin() const noexcept {
    Iterator it(this);
    return ++it;
  }
  Sentinel end() const noexcept { return {}; }

private:
  int32_t argc_;
  char *const *argv_;
  const char *specification_;
};

} // namespace zrau

#endif // ZRAPPUTIL_HPP
