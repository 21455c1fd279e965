// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The load configuration of every Windows module that the build links with Control Flow Guard.
// The loader finds the guard's tables through the directory that the linker points at the
// structure named _load_config_used; MinGW-w64 10 defines neither the structure nor the guard
// fields of its type, so the whole record, as the loader reads it on 32-bit x86, is declared here.
// lld fills in the symbols __guard_* (tables, counts, flags) and checks the record's size.

#include <stdint.h>

// The addresses of the linker's tables, and counts and flags that it defines as absolute symbols:
// their addresses are the values.
extern const char __guard_fids_table[], __guard_fids_count[], __guard_flags[];
extern const char __guard_iat_table[], __guard_iat_count[];
extern const char __guard_longjmp_table[], __guard_longjmp_count[];

// The function that a guarded indirect call goes through first. It checks nothing until the loader
// of a system that enforces the guard puts its own here; the section is the one the loader expects
// it in, and is read-only once loaded.
typedef void(__fastcall *GuardCheck)(uintptr_t target);
static void __fastcall checkNothing(uintptr_t target) {
  (void)target;
}
__attribute__((section(".00cfg"), used)) const GuardCheck __guard_check_icall_fptr = checkNothing;

struct LoadConfig {
  uint32_t size;
  uint32_t timeDateStamp;
  uint16_t majorVersion, minorVersion;
  uint32_t globalFlagsClear, globalFlagsSet;
  uint32_t criticalSectionDefaultTimeout;
  uint32_t deCommitFreeBlockThreshold, deCommitTotalFreeThreshold;
  const void *lockPrefixTable;
  uint32_t maximumAllocationSize, virtualMemoryThreshold;
  uint32_t processHeapFlags, processAffinityMask;
  uint16_t csdVersion, dependentLoadFlags;
  const void *editList;
  const void *securityCookie;
  const void *seHandlerTable;
  uint32_t seHandlerCount;
  const void *guardCFCheckFunctionPointer, *guardCFDispatchFunctionPointer;
  const void *guardCFFunctionTable, *guardCFFunctionCount;
  const void *guardFlags;
  uint16_t codeIntegrityFlags, codeIntegrityCatalog;
  uint32_t codeIntegrityCatalogOffset, codeIntegrityReserved;
  const void *guardAddressTakenIatEntryTable, *guardAddressTakenIatEntryCount;
  const void *guardLongJumpTargetTable, *guardLongJumpTargetCount;
  const void *dynamicValueRelocTable, *chpeMetadataPointer;
  const void *guardRFFailureRoutine, *guardRFFailureRoutineFunctionPointer;
  uint32_t dynamicValueRelocTableOffset;
  uint16_t dynamicValueRelocTableSection, reserved2;
  const void *guardRFVerifyStackPointerFunctionPointer;
  uint32_t hotPatchTableOffset, reserved3;
  const void *enclaveConfigurationPointer, *volatileMetadataPointer;
  const void *guardEHContinuationTable;
  uint32_t guardEHContinuationCount;
};

__attribute__((used)) const struct LoadConfig _load_config_used = {
    .size = sizeof(struct LoadConfig),
    .guardCFCheckFunctionPointer = &__guard_check_icall_fptr,
    .guardCFFunctionTable = __guard_fids_table,
    .guardCFFunctionCount = __guard_fids_count,
    .guardFlags = __guard_flags,
    .guardAddressTakenIatEntryTable = __guard_iat_table,
    .guardAddressTakenIatEntryCount = __guard_iat_count,
    .guardLongJumpTargetTable = __guard_longjmp_table,
    .guardLongJumpTargetCount = __guard_longjmp_count,
};
