/* SPDX-License-Identifier: MIT */
/* Copyright (c) 2026 the libzrapputil authors */

/*
 * Control of the tests' fault-injecting OS services, a library of the same name as the stand-in
 * that the allocation-failure tests load in its place. Besides failing allocations on demand, it
 * records every block by address: a block released twice, the release of a block it never gave, a
 * write past a block's end and a block left live at the end of a test are each reported with the
 * block's size and the call that allocated it.
 */
#ifndef ZRAPPUTIL_TESTS_FAULT_CONTROL_H
#define ZRAPPUTIL_TESTS_FAULT_CONTROL_H

#include "zros.h"

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Lets the next `succeed` allocations through and fails the one after; with persistent set, every
 * allocation from then on fails too. Resets the allocation count.
 */
ZROS_API void ZrFaultArm(uint32_t succeed, int persistent);

/* Lets every allocation through again. Resets the allocation count. */
ZROS_API void ZrFaultDisarm(void);

/* Allocations asked for since the last arm or disarm, failed ones included. */
ZROS_API uint32_t ZrFaultAllocations(void);

/*
 * The size that allocation `index` (counted from 0 since the last arm or disarm, failed ones
 * included) asked for; UINT32_MAX for one not made, or past the first 64.
 */
ZROS_API uint32_t ZrFaultRequestedSize(uint32_t index);

/*
 * The bytes after each block that are checked for writes when it is released: none under
 * AddressSanitizer or valgrind, whose own checks take their place.
 */
ZROS_API uint32_t ZrFaultRedZoneSize(void);

/* Blocks allocated and not yet released. */
ZROS_API int32_t ZrFaultLiveBlocks(void);

/*
 * From now on ZrOsStrlen reports this length for every text (UINT32_MAX and the like, which no test
 * could allocate); 0 returns to measuring.
 */
ZROS_API void ZrFaultPretendLength(uint32_t length);

/*
 * With pad set, ZrOsStrncpy fills the rest of its size with NULs after the source's NUL, as the C
 * runtime's strncpy does and the OS services' contract allows: a copy asked for more bytes than its
 * block holds then writes past it.
 */
ZROS_API void ZrFaultPadCopies(int pad);

/*
 * From now on a block of at least `threshold` bytes (0: none) is made of one small chunk of memory
 * mapped again and again, with pages of its own only at its end: it costs a few megabytes however
 * large it is, and a write to one repetition of the chunk shows in all of them. Returns whether
 * this host can (64-bit Linux).
 */
ZROS_API int ZrFaultMapLargeBlocks(uint32_t threshold);

/*
 * Starts a test: the faults found so far are forgotten, and a block allocated from now on that is
 * still live at ZrFaultEndTest is a leak.
 */
ZROS_API void ZrFaultBeginTest(void);

/*
 * Ends a test: a description of every fault found since ZrFaultBeginTest (a block released twice, a
 * release of a block never allocated, a write past a block's end, and every block allocated since
 * and still live), one per line, or an empty text when there was none. The text lasts until the
 * next call.
 */
ZROS_API const char *ZrFaultEndTest(void);

#ifdef __cplusplus
}
#endif

#endif
