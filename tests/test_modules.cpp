// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The test program runs against the library just built and the stand-in OS services, not against
// the tests' fault-injecting copy of them nor any other copy that the system might find.
#include "loaded_from.h"
#include "zrapputil.h"

#include <gtest/gtest.h>

namespace {

TEST(Modules, TheBuiltLibraryAndTheStandInServicesAreLoaded) {
#if defined(ZRAPPUTIL_STATIC)
  GTEST_SKIP() << "the static library and the stand-in's archive are a part of the program";
#endif
  // Called once, so that the library is surely loaded however the program was linked.
  EXPECT_STREQ(ZrAuErrorName(ZrError_Success), "Success");
  EXPECT_EQ(zrtest::folderOf(zrtest::fileDefining("ZrAuErrorName")),
            zrtest::expectedLibraryFolder());
  EXPECT_EQ(zrtest::folderOf(zrtest::fileDefining("ZrOsAlloc")), zrtest::expectedServicesFolder());
  EXPECT_EQ(zrtest::fileDefining("ZrFaultArm"), "") << "the fault-injecting services are loaded";
}

} // namespace
