// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The load configuration of every Windows module that the build links with Control Flow Guard.
// The loader finds the guard's tables through the directory that the linker points at the
// structure named _load_config_used; MinGW-w64 10 defines neither the structure nor the guard
// fields of its type, so the whole record, as the loader reads it on 32-bit and on 64-bit x86, is
// declared here. The two layouts differ in more than the width of the pointers: on 64-bit x86 the
// process affinity mask comes before the heap flags and the SEH handler count is 64 bits wide, and
// the guard flags stay 32 bits wide on both. lld fills in the symbols __guard_* (tables, counts,
// flags), checks the record's size and warns of every guard field that it finds elsewhere than
// where its machine's layout puts it.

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

#if defined(__x86_64__)
// On 64-bit x86 a guarded call goes through the dispatch function instead, which checks the target
// that rax holds and jumps to it, the call's arguments untouched in their registers: so it is
// written in assembly. Until the loader puts its own here, it only jumps.
void zrapputilGuardDispatchNothing(void);
__asm__(".text\n"
        ".globl zrapputilGuardDispatchNothing\n"
        ".def zrapputilGuardDispatchNothing; .scl 2; .type 32; .endef\n"
        "zrapputilGuardDispatchNothing:\n"
        "  jmp *%rax\n");
typedef void (*GuardDispatch)(void);
__attribute__((section(".00cfg"), used)) const GuardDispatch __guard_dispatch_icall_fptr =
    zrapputilGuardDispatchNothing;
#define ZRAPPUTIL_GUARD_DISPATCH &__guard_dispatch_icall_fptr
#else
#define ZRAPPUTIL_GUARD_DISPATCH 0
#endif

struct LoadConfig {
  uint32_t size;
  uint32_t timeDateStamp;
  uint16_t majorVersion, minorVersion;
  uint32_t globalFlagsClear, globalFlagsSet;
  uint32_t criticalSectionDefaultTimeout;
  uintptr_t deCommitFreeBlockThreshold, deCommitTotalFreeThreshold;
  const void *lockPrefixTable;
  uintptr_t maximumAllocationSize, virtualMemoryThreshold;
#if defined(__x86_64__)
  uint64_t processAffinityMask;
  uint32_t processHeapFlags;
#else
  uint32_t processHeapFlags, processAffinityMask;
#endif
  uint16_t csdVersion, dependentLoadFlags;
  const void *editList;
  const void *securityCookie;
  const void *seHandlerTable;
  uintptr_t seHandlerCount;
  const void *guardCFCheckFunctionPointer, *guardCFDispatchFunctionPointer;
  const void *guardCFFunctionTable, *guardCFFunctionCount;
#if defined(__x86_64__)
  // The guard flags are 32 bits wide, followed by the code integrity fields, all zero: one 64-bit
  // field that holds the flags' absolute symbol, which is far below 2^32, lays out both, little
  // endian, since C has no relocation that truncates an address to 32 bits.
  const void *guardFlagsAndCodeIntegrityFlags;
  uint32_t codeIntegrityCatalogOffset, codeIntegrityReserved;
#else
  const void *guardFlags;
  uint16_t codeIntegrityFlags, codeIntegrityCatalog;
  uint32_t codeIntegrityCatalogOffset, codeIntegrityReserved;
#endif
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
  uintptr_t guardEHContinuationCount;
};

__attribute__((used)) const struct LoadConfig _load_config_used = {
    .size = sizeof(struct LoadConfig),
    .guardCFCheckFunctionPointer = &__guard_check_icall_fptr,
    .guardCFDispatchFunctionPointer = ZRAPPUTIL_GUARD_DISPATCH,
    .guardCFFunctionTable = __guard_fids_table,
    .guardCFFunctionCount = __guard_fids_count,
#if defined(__x86_64__)
    .guardFlagsAndCodeIntegrityFlags = __guard_flags,
#else
    .guardFlags = __guard_flags,
#endif
    .guardAddressTakenIatEntryTable = __guard_iat_table,
    .guardAddressTakenIatEntryCount = __guard_iat_count,
    .guardLongJumpTargetTable = __guard_longjmp_table,
    .guardLongJumpTargetCount = __guard_longjmp_count,
};
