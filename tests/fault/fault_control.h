/* SPDX-License-Identifier: MIT */
/* Copyright (c) 2026 the libzrapputil authors */

/*
 * Control of the tests' fault-injecting OS services, a library of the same name as the stand-in
 * that the allocation-failure tests load in its place.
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

/* Lets every allocation through again. */
ZROS_API void ZrFaultDisarm(void);

/* Allocations asked for since the last arm or disarm, failed ones included. */
ZROS_API uint32_t ZrFaultAllocations(void);

/* Blocks allocated and not yet released. */
ZROS_API int32_t ZrFaultLiveBlocks(void);

/*
 * From now on ZrOsStrlen reports this length for every text (UINT32_MAX and the like, which no test
 * could allocate); 0 returns to measuring.
 */
ZROS_API void ZrFaultPretendLength(uint32_t length);

#ifdef __cplusplus
}
#endif

#endif
