// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The hash table against a model of buckets and chains with one cursor: random sequences of
// create, insert, find, delete, rewind and get-next, deleting during an iteration included (the
// entry just handed out among them, through its own key). Every value found, every entry handed
// out and the order they come in, and the end of an iteration all equal the model's.
#include "fuzz.h"
#include "zrapputil.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct Entry {
  std::string key;
  uintptr_t value;
  const char *copy = nullptr; // the table's copy of the key, once it has been handed out
  bool live = true;
};

// The chains are kept by bucket for the buckets that have entries only, so that the model's cost
// follows the entries and not the bucket count: a table of thousands of buckets costs the model no
// more than one of a few.
class Model {
public:
  explicit Model(uint32_t bucketCount) : bucketCount_(bucketCount) {}

  // Bytes count as signed: 0xE9 adds -23.
  size_t bucketOf(const std::string &key) const {
    uint32_t hash = 0;
    for (char byte : key)
      hash = hash * 31 + static_cast<uint32_t>(static_cast<signed char>(byte));
    return hash % bucketCount_;
  }

  void insert(const std::string &key, uintptr_t value) {
    std::vector<size_t> &chain = chains_[static_cast<uint32_t>(bucketOf(key))];
    chain.insert(chain.begin(), entries_.size());
    entries_.push_back({key, value});
  }

  // The newest entry with the key, or -1.
  ptrdiff_t newest(const std::string &key) const {
    const auto chain = chains_.find(static_cast<uint32_t>(bucketOf(key)));
    if (chain == chains_.end())
      return -1;
    for (size_t id : chain->second)
      if (entries_[id].key == key)
        return static_cast<ptrdiff_t>(id);
    return -1;
  }

  uintptr_t find(const std::string &key) const {
    const ptrdiff_t id = newest(key);
    return id < 0 ? 0 : entries_[id].value;
  }

  // The table's rules forbid deleting the entry that the cursor hands out next.
  bool mayDelete(const std::string &key) const {
    const ptrdiff_t id = newest(key);
    return id < 0 || id != cursorEntry_;
  }

  void erase(const std::string &key) {
    const ptrdiff_t id = newest(key);
    if (id < 0)
      return;
    const auto bucket = static_cast<uint32_t>(bucketOf(key));
    std::vector<size_t> &chain = chains_[bucket];
    chain.erase(std::find(chain.begin(), chain.end(), static_cast<size_t>(id)));
    if (chain.empty())
      chains_.erase(bucket);
    entries_[id].live = false;
  }

  void rewind() {
    cursorBucket_ = UINT32_MAX;
    cursorEntry_ = -1;
  }

  // The index of the entry handed out, or -1 at the end; the end lasts until a rewind.
  ptrdiff_t next() {
    while (cursorEntry_ < 0) {
      // The first bucket with entries after the cursor's; the cursor stays on the last bucket at
      // the end.
      const auto chain =
          cursorBucket_ == UINT32_MAX ? chains_.begin() : chains_.upper_bound(cursorBucket_);
      if (chain == chains_.end()) {
        cursorBucket_ = bucketCount_ - 1;
        return -1;
      }
      cursorBucket_ = chain->first;
      cursorEntry_ = static_cast<ptrdiff_t>(chain->second.front());
    }
    const ptrdiff_t id = cursorEntry_;
    const std::vector<size_t> &chain = chains_.at(cursorBucket_);
    const auto at = std::find(chain.begin(), chain.end(), static_cast<size_t>(id));
    cursorEntry_ = at + 1 == chain.end() ? -1 : static_cast<ptrdiff_t>(*(at + 1));
    return id;
  }

  std::vector<Entry> &entries() { return entries_; }

private:
  uint32_t bucketCount_;
  std::map<uint32_t, std::vector<size_t>> chains_; // entry indices by bucket, newest first
  std::vector<Entry> entries_;                     // every entry ever inserted, by index
  uint32_t cursorBucket_ = UINT32_MAX;
  ptrdiff_t cursorEntry_ = -1;
};

// Keys from a few bytes, so that equal keys and shared buckets are common; bytes from 0x80 up
// are among them, since they hash as negative numbers. Now and then a longer key of any bytes, and
// rarely one of up to 255 bytes, which spans several of the blocks that the table hashes at a time.
std::string keyFrom(fuzz::Input &input) {
  const uint8_t choice = input.byte();
  if (choice >= 0xF0)
    return input.text(choice == 0xFF ? 255 : 40);
  static const char kBytes[] = {'a', 'b', 'z', '\x01', '\x7F', '\x80', '\xE9', '\xFF'};
  std::string key;
  for (int length = choice % 4; length > 0; --length)
    key += kBytes[input.byte() % sizeof kBytes];
  return key;
}

// Mostly a few buckets, so that chains are long and shared; now and then up to 256. Every walk over
// a table (iteration, destroy) visits each of its buckets, each visit a comparison that libFuzzer
// traces, so a run has at most one large table: with one for every new table, and up to 4096
// buckets, the walks took most of the time, and up to 1024 took 13 to 16 % of the time.
uint32_t bucketCountFrom(fuzz::Input &input, bool &largeTaken) {
  const uint8_t choice = input.byte();
  if (choice < 0xF0 || largeTaken)
    return 1 + choice % 16;
  largeTaken = true;
  return 1 + input.u32() % 256;
}

// A run reads at most this much of its input, a few hundred operations: longer runs found nothing
// new and cost time in proportion (a limit of 1 KiB ran a quarter fewer inputs a second).
constexpr size_t kLongestInput = 512;

class Checked {
public:
  explicit Checked(uint32_t bucketCount) : model_(bucketCount), large_(bucketCount > 16) {
    FUZZ_CHECK(ZrAuHashtableCreate(bucketCount, &table_) == ZrError_Success);
  }
  ~Checked() { ZrAuHashtableDestroy(table_); }
  Checked(const Checked &) = delete;
  Checked &operator=(const Checked &) = delete;

  void insert(const std::string &key, uintptr_t value) {
    const fuzz::Placed text(key, nextOffset());
    FUZZ_CHECK(ZrAuHashtableInsert(table_, text.get(), value) == ZrError_Success);
    model_.insert(key, value);
  }

  void find(const std::string &key) {
    const fuzz::Placed text(key, nextOffset());
    FUZZ_CHECK(ZrAuHashtableFind(table_, text.get()) == model_.find(key));
  }

  void erase(const std::string &key) {
    if (!model_.mayDelete(key))
      return;
    const fuzz::Placed text(key, nextOffset());
    ZrAuHashtableDelete(table_, text.get());
    model_.erase(key);
  }

  // Deletes by the table's own copy of the key last handed out: with no newer entry of that key,
  // the block holding the very text being compared is the one released.
  void eraseLastHandedOut() {
    if (last_ < 0)
      return;
    const Entry entry = model_.entries()[last_];
    if (!entry.live || !model_.mayDelete(entry.key))
      return;
    ZrAuHashtableDelete(table_, entry.copy);
    model_.erase(entry.key);
  }

  void rewind() {
    ZrAuHashtableRewind(table_);
    model_.rewind();
  }

  // Returns whether an entry was handed out.
  bool next() {
    const char *key = "not written";
    uintptr_t value = 12345;
    ZrAuHashtableGetNext(table_, &key, &value);
    const ptrdiff_t id = model_.next();
    if (id < 0) {
      FUZZ_CHECK(key == nullptr && value == 0);
      return false;
    }
    Entry &expected = model_.entries()[id];
    FUZZ_CHECK(key != nullptr && expected.key == key && value == expected.value);
    // The copy handed out is the entry's own, the same every time.
    FUZZ_CHECK(expected.copy == nullptr || expected.copy == key);
    expected.copy = key;
    last_ = id;
    return true;
  }

  // The whole content, in order, then the end twice; and every key's newest value.
  void compareAll() {
    rewind();
    while (next()) {
    }
    FUZZ_CHECK(!next());
    for (size_t id = 0; id < model_.entries().size(); ++id)
      find(model_.entries()[id].key);
  }

private:
  // Each key goes to the table at the next of the 16 offsets in an aligned block, counted per
  // table so that a run repeats exactly.
  size_t nextOffset() { return placed_++ % 16; }

  ZrAuHashtable *table_ = nullptr;
  size_t placed_ = 0;
  Model model_;
  ptrdiff_t last_ = -1; // the entry last handed out

public:
  const bool large_;
};

// Counts that cannot make a table are refused, with the caller's variable left alone.
void checkRefusedCount(uint32_t bucketCount, ZrError status) {
  ZrAuHashtable *untouched = reinterpret_cast<ZrAuHashtable *>(&untouched);
  ZrAuHashtable *table = untouched;
  FUZZ_CHECK(ZrAuHashtableCreate(bucketCount, &table) == status);
  FUZZ_CHECK(table == untouched);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::Input input(data, size < kLongestInput ? size : kLongestInput);
  bool largeTaken = false;
  auto table = std::make_unique<Checked>(bucketCountFrom(input, largeTaken));
  uintptr_t counter = 0;
  while (!input.empty()) {
    switch (input.byte() % 8) {
    case 0: {
      // Stored values are all distinct, a pointer's full width wide, and 0 now and then, which
      // a find cannot tell from a missing key.
      const std::string key = keyFrom(input);
      const uintptr_t value = input.byte() % 8 == 0 ? 0 : UINTPTR_MAX - counter++;
      table->insert(key, value);
      break;
    }
    case 1:
      table->find(keyFrom(input));
      break;
    case 2:
      table->erase(keyFrom(input));
      break;
    case 3:
      table->eraseLastHandedOut();
      break;
    case 4:
      // An iteration of a large table walks its thousands of mostly empty buckets, so that there
      // one rewind in eight is taken: with every one, the walks took most of the time.
      if (!table->large_ || input.byte() % 8 == 0)
        table->rewind();
      break;
    case 5:
    case 6:
      table->next();
      break;
    case 7:
      switch (input.byte() % 4) {
      case 0:
        checkRefusedCount(0, ZrError_BadParameter);
        break;
      case 1:
        checkRefusedCount(UINT32_MAX / sizeof(void *) + 1 + input.u32() % 64,
                          ZrError_InsufficientMemory);
        break;
      default:
        table.reset();
        table = std::make_unique<Checked>(bucketCountFrom(input, largeTaken));
        break;
      }
      break;
    }
  }
  table->compareAll();
  return 0;
}
