// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Linked into every test program on the fault-injecting OS services: each test that releases a
// block twice, releases one never allocated, writes past a block's end or leaves a block live
// fails, with the block's size and the call that allocated it.
#include "fault_control.h"

#include <gtest/gtest.h>

namespace {

class BlockChecks : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo &) override { ZrFaultBeginTest(); }
  // Called before the result is printed, while failures still count for the test.
  void OnTestEnd(const testing::TestInfo &) override {
    const char *faults = ZrFaultEndTest();
    if (*faults != '\0')
      ADD_FAILURE() << "the OS services' blocks:\n" << faults;
  }
};

// Registered before main runs: the listeners are called in reverse order at the end of a test, so
// this one's OnTestEnd comes before the printer's.
const bool kRegistered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new BlockChecks);
  return true;
}();

} // namespace
