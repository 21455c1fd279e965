// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Status names: every named code, the irregular spellings, holes and values outside the table.
#include "zrapputil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>

namespace {

const std::string kUnknown = "Unknown error code";

// Returning a std::string makes the checks below compare characters, not addresses; the cast lets
// them pass numbers that match no enumerator.
std::string nameOf(uint32_t code) {
  return ZrAuErrorName(static_cast<ZrError>(code));
}

TEST(ErrorName, NamesTheCodesOfEveryGroup) {
  struct Case {
    uint32_t code;
    const char *name;
  } cases[] = {
      {0x00000000, "Success"},
      {0x00000001, "NotImplemented"},
      {0x00000006, "InsufficientMemory"},
      {0x00000010, "CountMismatch"},
      {0x00010003, "SurfaceNotSupported"},
      {0x00020006, "DispAttachDissallowed"},
      {0x00030012, "KernelDriverNotFound"},
      {0x00043005, "UsbfCableDisConnected"},
      {0x00044004, "UartBreakReceived"},
      {0x00070003, "I2CCommunicationError"},
      {0x00080002, "TestCommandLineError"},
      {0x00090006, "ColorFormatNotSupported"},
      {0x000A0001, "TransportPortAlreadyExist"},
      {0x000E3002, "VideoDecMataDataFound"},
      {0x000E3080, "VideoDecFrameDecodedPlusVideoDecEvent"},
      {0x000E3800, "VideoDecProvideCurrentIPBuffer"},
      {0x00100000, "ParserEndOfStream"},
      {0x00100002, "InSufficientBufferSize"},
      {0x00100005, "UnSupportedStream"},
      {0x0010000D, "ParserSeekUnSupported"},
      {0x0010000E, "ParserTrickModeUnSupported"},
      {0x00101001, "WriterOpenFailure"},
      {0x00102009, "UnSupportedMetadata"},
      {0x00110001, "TrackListInvalidTrackIndex"},
      {0x0014001C, "NandTagAreaSearchFailure"},
      {0x00140206, "MipiHsiTransferIncomplete"},
      {0x00150000, "SCCompileFail"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(nameOf(c.code), c.name) << std::hex << c.code;
}

TEST(ErrorName, EveryConstantLooksUpItsOwnName) {
// The map calls this once per entry: the name is pasted into the enumerator and also turned into
// the expected text, so Success checks ZrError_Success against "Success". The code argument goes
// unused, and the semicolon inside the macro ends each expansion.
#define ZR_EXPECT_NAME(name, code) EXPECT_EQ(ZrAuErrorName(ZrError_##name), std::string(#name));
  ZR_ERROR_MAP(ZR_EXPECT_NAME)
#undef ZR_EXPECT_NAME
}

TEST(ErrorName, ExactlyTheNamedCodesHaveNames) {
  // Everything up to well past the last group, so every hole and every unknown group is seen.
  std::set<std::string> names;
  uint32_t named = 0;
  for (uint32_t code = 0; code < 0x00400000; ++code) {
    std::string name = nameOf(code);
    if (name != kUnknown) {
      ++named;
      names.insert(name);
    }
  }
  // The first count is of codes, the second of distinct texts; both being equal means no two codes
  // share a name. Adding or removing a named code changes both numbers.
  EXPECT_EQ(named, 228u);
  EXPECT_EQ(names.size(), 228u);
}

TEST(ErrorName, HolesAndOtherValuesGetTheFallback) {
  // The last two values are 0x00080002, a named code, with one high bit set, so a lookup that
  // dropped the upper bits would wrongly return TestCommandLineError.
  for (uint32_t code :
       {0x0000000Cu, 0x0003000Bu, 0x0003000Eu, 0x00044003u, 0x000B000Au, 0x000E3003u, 0x000E3000u,
        0x00101000u, 0x00070000u, 0x00140000u, 0x00150001u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu,
        0x80080002u, 0x01080002u})
    EXPECT_EQ(nameOf(code), kUnknown) << std::hex << code;
}

TEST(ErrorName, AnyValueGivesTheSameConstantText) {
  std::mt19937 random(7);
  // These are plain pointers, so the checks below compare addresses: the fallback has to be the
  // same string each time, not merely equal text.
  const char *unknown = ZrAuErrorName(static_cast<ZrError>(-1));
  for (int i = 0; i < 1000000; ++i) {
    uint32_t code = random();
    // Smaller codes may have names of their own; skipping them loses only about 336 of the million
    // draws.
    if (code >= 0x00160000) {
      ASSERT_EQ(ZrAuErrorName(static_cast<ZrError>(code)), unknown) << std::hex << code;
    }
  }
  EXPECT_EQ(ZrAuErrorName(ZrError_Success), ZrAuErrorName(ZrError_Success));
}

} // namespace
