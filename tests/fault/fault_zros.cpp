// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The OS services with a failing allocator that records every block by address: succeeds a set
// number of times, then fails once or for good; catches blocks released twice, releases of blocks
// it never gave, writes past a block's end and leaks. The text services read text as the stand-in's
// do (zros_text.h), with copies optionally padded as the C runtime pads them.
#include "fault_control.h"
#include "zros_text.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif
#if defined(__linux__)
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

std::atomic<uint32_t> allocations{0};
std::atomic<uint32_t> failAt{UINT32_MAX}; // index of the first allocation to fail
std::atomic<bool> failForGood{false};
std::atomic<uint32_t> pretendedLength{0};
std::atomic<bool> padCopies{false};
[[maybe_unused]] std::atomic<uint32_t> largeBlocks{0}; // used on 64-bit Linux only

constexpr uint32_t kRecordedSizes = 64;
std::atomic<uint32_t> requestedSizes[kRecordedSizes];

// Every block is followed by these bytes, checked when it is released: the library never writes
// them, so any change is a write past the block's end. Not NUL, which an overlong copy would write.
// Under AddressSanitizer or valgrind there are none: their own checks see reads past the end too,
// which bytes of ours would hide from them.
#if defined(__SANITIZE_ADDRESS__)
#define ZROS_FAULT_NO_RED_ZONE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZROS_FAULT_NO_RED_ZONE 1
#endif
#endif
constexpr size_t kMostRedZone = 16;
size_t redZoneSize() {
#if defined(ZROS_FAULT_NO_RED_ZONE)
  return 0;
#elif defined(RUNNING_ON_VALGRIND)
  static const size_t size = RUNNING_ON_VALGRIND ? 0 : kMostRedZone;
  return size;
#else
  return kMostRedZone;
#endif
}
constexpr unsigned char kRedZoneByte = 0xA5;

struct Block {
  uint32_t size;
  uint64_t serial;    // allocations since the program started, this one excluded
  const void *caller; // the return address of the ZrOsAlloc call
  size_t mapped;      // the size of the mapping for a large block made of one chunk, or 0
  bool sinceBegin;    // allocated since the last ZrFaultBeginTest
};

// The records, under one lock: the services may be called from several threads at once.
struct Records {
  std::unordered_map<uintptr_t, Block> live;
  std::unordered_map<uintptr_t, Block> released; // the last block released at each address
  std::string faults;
  std::string report;
  uint64_t serial = 0;
};

std::atomic_flag locked = ATOMIC_FLAG_INIT;

class Lock {
public:
  Lock() {
    while (locked.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~Lock() { locked.clear(std::memory_order_release); }
  Lock(const Lock &) = delete;
  Lock &operator=(const Lock &) = delete;
};

Records &records() {
  static auto *kept = new Records; // never destroyed: blocks may be released during exit
  return *kept;
}

// "a block of 12 bytes from ZrAuTokenize+0x3a (allocation 7)": the exported symbol nearest below
// the call, where the host can name it.
std::string describe(const Block &block) {
  char text[256];
  const char *name = nullptr;
  uintptr_t offset = 0;
#if defined(__linux__)
  Dl_info info;
  if (dladdr(block.caller, &info) != 0 && info.dli_sname != nullptr) {
    name = info.dli_sname;
    offset =
        reinterpret_cast<uintptr_t>(block.caller) - reinterpret_cast<uintptr_t>(info.dli_saddr);
  }
#endif
  if (name != nullptr)
    std::snprintf(text, sizeof text,
                  "a block of %" PRIu32 " bytes from %s+0x%" PRIxPTR " (allocation %" PRIu64 ")",
                  block.size, name, offset, block.serial);
  else
    std::snprintf(text, sizeof text,
                  "a block of %" PRIu32 " bytes from the call returning to %p"
                  " (allocation %" PRIu64 ")",
                  block.size, block.caller, block.serial);
  return text;
}

std::string describeAddress(const void *block) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", block);
  return text;
}

void fault(const std::string &what) {
  records().faults += what;
  records().faults += '\n';
}

bool redZoneIntact(const unsigned char *block, uint32_t size) {
  for (size_t i = 0; i < redZoneSize(); ++i)
    if (block[size + i] != kRedZoneByte)
      return false;
  return true;
}

#if defined(__linux__) && UINTPTR_MAX > UINT32_MAX
constexpr size_t kChunk = size_t{1} << 20;

// A block whose bytes up to the chunk that holds its last byte are one chunk mapped again and
// again; that chunk's room and the red zone have pages of their own.
void *mapLarge(size_t size, size_t &mapped) {
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t repeated = (size - 1) / kChunk * kChunk;
  mapped = (size + kMostRedZone + page - 1) / page * page;
  void *base = mmap(nullptr, mapped, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED)
    return nullptr;
  auto *bytes = static_cast<char *>(base);
  const int chunk = memfd_create("zros-fault-chunk", 0);
  bool made = chunk >= 0 && ftruncate(chunk, kChunk) == 0;
  for (size_t at = 0; made && at < repeated; at += kChunk)
    made = mmap(bytes + at, kChunk, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED | MAP_POPULATE,
                chunk, 0) != MAP_FAILED;
  if (chunk >= 0)
    close(chunk);
  made = made && mmap(bytes + repeated, mapped - repeated, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED;
  if (!made) {
    munmap(base, mapped);
    return nullptr;
  }
  return base;
}
#endif

} // namespace

extern "C" {

void ZrFaultArm(uint32_t succeed, int persistent) {
  failAt = succeed;
  failForGood = persistent != 0;
  allocations = 0;
  for (auto &size : requestedSizes)
    size = UINT32_MAX;
}

void ZrFaultDisarm(void) {
  failAt = UINT32_MAX;
  allocations = 0;
  for (auto &size : requestedSizes)
    size = UINT32_MAX;
}

uint32_t ZrFaultAllocations(void) {
  return allocations;
}

uint32_t ZrFaultRequestedSize(uint32_t index) {
  return index < kRecordedSizes ? requestedSizes[index].load() : UINT32_MAX;
}

uint32_t ZrFaultRedZoneSize(void) {
  return static_cast<uint32_t>(redZoneSize());
}

int32_t ZrFaultLiveBlocks(void) {
  const Lock lock;
  return static_cast<int32_t>(records().live.size());
}

void ZrFaultPretendLength(uint32_t length) {
  pretendedLength = length;
}

void ZrFaultPadCopies(int pad) {
  padCopies = pad != 0;
}

int ZrFaultMapLargeBlocks(uint32_t threshold) {
#if defined(__linux__) && UINTPTR_MAX > UINT32_MAX
  largeBlocks = threshold;
  return 1;
#else
  (void)threshold;
  return 0;
#endif
}

void ZrFaultBeginTest(void) {
  const Lock lock;
  records().faults.clear();
  for (auto &entry : records().live)
    entry.second.sinceBegin = false;
}

const char *ZrFaultEndTest(void) {
  const Lock lock;
  Records &all = records();
  all.report = all.faults;
  all.faults.clear();
  std::vector<Block *> leaked;
  for (auto &entry : all.live)
    if (entry.second.sinceBegin)
      leaked.push_back(&entry.second);
  std::sort(leaked.begin(), leaked.end(),
            [](const Block *left, const Block *right) { return left->serial < right->serial; });
  for (Block *block : leaked) {
    all.report += "leaked: " + describe(*block) + '\n';
    block->sinceBegin = false; // reported once
  }
  return all.report.c_str();
}

void *ZrOsAlloc(uint32_t size) {
  const void *caller = __builtin_return_address(0);
  const uint32_t index = allocations++;
  if (index < kRecordedSizes)
    requestedSizes[index] = size;
  if (index == failAt || (failForGood && index > failAt))
    return nullptr;
#if SIZE_MAX <= UINT32_MAX
  if (size > SIZE_MAX - kMostRedZone)
    return nullptr; // a 32-bit host has no room for it anyway
#endif
  size_t mapped = 0;
  void *block = nullptr;
#if defined(__linux__) && UINTPTR_MAX > UINT32_MAX
  const uint32_t threshold = largeBlocks;
  if (threshold != 0 && size >= threshold)
    block = mapLarge(size, mapped);
  else
#endif
    block = std::malloc(size + redZoneSize());
  if (block == nullptr)
    return nullptr;
  std::memset(static_cast<unsigned char *>(block) + size, kRedZoneByte, redZoneSize());
  const Lock lock;
  Records &all = records();
  all.released.erase(reinterpret_cast<uintptr_t>(block));
  all.live[reinterpret_cast<uintptr_t>(block)] = Block{size, all.serial++, caller, mapped, true};
  return block;
}

void ZrOsFree(void *block) {
  if (block == nullptr)
    return;
  const auto address = reinterpret_cast<uintptr_t>(block);
  const Lock lock;
  Records &all = records();
  const auto found = all.live.find(address);
  if (found == all.live.end()) {
    // Not released: the block is not this allocator's to give back, or is gone already.
    const auto gone = all.released.find(address);
    if (gone != all.released.end())
      fault("released twice: " + describe(gone->second));
    else
      fault("released, but never allocated: the block at " + describeAddress(block));
    return;
  }
  const Block record = found->second;
  all.live.erase(found);
  if (!redZoneIntact(static_cast<unsigned char *>(block), record.size))
    fault("written past its end: " + describe(record));
  all.released[address] = record;
#if defined(__linux__) && UINTPTR_MAX > UINT32_MAX
  if (record.mapped != 0) {
    munmap(block, record.mapped);
    return;
  }
#endif
  std::free(block);
}

uint32_t ZrOsStrlen(const char *text) {
  uint32_t pretended = pretendedLength;
  return pretended != 0 ? pretended : zros::strlen32(text);
}

char *ZrOsStrncpy(char *destination, const char *source, uint32_t size) {
  if (padCopies)
    return std::strncpy(destination, source, size);
  return zros::strncpy32(destination, source, size);
}

int32_t ZrOsStrcmp(const char *left, const char *right) {
  return zros::strcmp32(left, right);
}

uint32_t ZrUStrtoul(const char *text, char **end, int32_t radix) {
  return zros::strtoul32(text, end, radix);
}
}
