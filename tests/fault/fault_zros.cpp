// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The OS services with a failing allocator: succeeds a set number of times, then fails once or for
// good, and counts the blocks still live. The other text services are the stand-in's own
// (zros/text.cpp).
#include "fault_control.h"
#include "zros_text.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<uint32_t> allocations{0};
std::atomic<uint32_t> failAt{UINT32_MAX}; // index of the first allocation to fail
std::atomic<bool> failForGood{false};
std::atomic<int32_t> liveBlocks{0};
std::atomic<uint32_t> pretendedLength{0};

} // namespace

extern "C" {

void ZrFaultArm(uint32_t succeed, int persistent) {
  failAt = succeed;
  failForGood = persistent != 0;
  allocations = 0;
}

void ZrFaultDisarm(void) {
  failAt = UINT32_MAX;
  allocations = 0;
}

uint32_t ZrFaultAllocations(void) {
  return allocations;
}

int32_t ZrFaultLiveBlocks(void) {
  return liveBlocks;
}

void ZrFaultPretendLength(uint32_t length) {
  pretendedLength = length;
}

void *ZrOsAlloc(uint32_t size) {
  uint32_t index = allocations++;
  if (index == failAt || (failForGood && index > failAt))
    return nullptr;
  void *block = std::malloc(size ? size : 1);
  if (block != nullptr)
    ++liveBlocks;
  return block;
}

void ZrOsFree(void *block) {
  if (block != nullptr)
    --liveBlocks;
  std::free(block);
}

uint32_t ZrOsStrlen(const char *text) {
  uint32_t pretended = pretendedLength;
  return pretended != 0 ? pretended : zros::strlen32(text);
}
}
