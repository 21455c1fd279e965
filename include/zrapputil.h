/* SPDX-License-Identifier: MIT */
/* Copyright (c) 2026 the libzrapputil authors */

/**
 * @file
 * libzrapputil: utilities for the command-line test programs of the device platform.
 *
 * Every function here is a plain C function, cdecl on 32-bit x86 whatever the compiler's default.
 * Nothing needs setting up before the first call or tearing down after the last one, and the
 * library keeps no state of its own between calls: scanning positions, seeds, tables and token
 * arrays all live where the caller can see them.
 *
 * Memory the library hands out (a table, a token array) comes from the OS services' allocator and
 * goes back only through the library's own release calls. Everything else a caller passes in
 * (texts, seeds, positions, table values) remains the caller's.
 *
 * Objects may be used from different threads, one thread at a time per object.
 *
 * A program that links the static library (libzrapputil.a) rather than the shared one defines
 * ZRAPPUTIL_STATIC before including this header: on Windows the entry points are otherwise declared
 * as a DLL's imports. The static library's CMake target and pkg-config file define it for their
 * users.
 */
#ifndef ZRAPPUTIL_H
#define ZRAPPUTIL_H

#include <stdint.h> /* NOLINT(modernize-deprecated-headers): the header is C too */

/**
 * @defgroup zrapputil_version Version
 * The version of this header and of the library it declares. ZRAPPUTIL_VERSION is one number that
 * grows with every release, for comparisons in the preprocessor: 1002003 is version 1.2.3.
 * @{
 */
/** The major version: programs built for one run with every release of the same major version. */
#define ZRAPPUTIL_VERSION_MAJOR 1
/** The minor version, raised when something is added. */
#define ZRAPPUTIL_VERSION_MINOR 2
/** The patch version, raised when something is mended. */
#define ZRAPPUTIL_VERSION_PATCH 0
/** The version as one comparable number. */
#define ZRAPPUTIL_VERSION                                                                          \
  (ZRAPPUTIL_VERSION_MAJOR * 1000000 + ZRAPPUTIL_VERSION_MINOR * 1000 + ZRAPPUTIL_VERSION_PATCH)
/** @} */

/** @cond ZRAPPUTIL_INTERNAL */

#if defined(_WIN32) && defined(ZRAPPUTIL_STATIC)
#define ZRAU_API
#elif defined(_WIN32)
#if defined(ZRAPPUTIL_BUILDING)
#define ZRAU_API __declspec(dllexport)
#else
#define ZRAU_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define ZRAU_API __attribute__((__visibility__("default")))
#else
#define ZRAU_API
#endif

/*
 * Every attribute is spelt with the reserved names (__format__, not format), which no program may
 * define as macros; a header included before this one may well define the plain ones: libintl.h
 * defines printf where it replaces it, and MinGW-w64's <windows.h> defines cdecl as nothing.
 *
 * The format check follows the runtime that ZrAuPrintf really hands its format to. On Windows that
 * is the C runtime the DLL was built for, which must be the program's own: the universal runtime,
 * whose formats are C99's, or msvcrt.dll, which has its own (MinGW-w64's headers define _UCRT for
 * the first). A C++ program whose C++ runtime was built for msvcrt.dll, but which links the
 * universal runtime, cannot define _UCRT; the package's specs file for MinGW-w64's GCC defines
 * ZRAPPUTIL_UCRT for its C++ instead.
 */
#if defined(__GNUC__) && defined(_WIN32) && !defined(__clang__) &&                                 \
    (defined(_UCRT) || defined(ZRAPPUTIL_UCRT))
#define ZRAU_PRINTF_FORMAT __attribute__((__format__(__gnu_printf__, 1, 2)))
#elif defined(__GNUC__) && defined(_WIN32) && !defined(__clang__)
#define ZRAU_PRINTF_FORMAT __attribute__((__format__(__ms_printf__, 1, 2)))
#elif defined(__GNUC__)
#define ZRAU_PRINTF_FORMAT __attribute__((__format__(__printf__, 1, 2)))
#else
#define ZRAU_PRINTF_FORMAT
#endif

/*
 * Every entry point is cdecl, as the library is built, whatever the calling convention a program's
 * compiler takes by default (/Gz, -mrtd). Only 32-bit x86 has more than one.
 */
#if defined(_WIN32) && !defined(__GNUC__)
#define ZRAU_CALL __cdecl
#elif defined(__i386__) && defined(__GNUC__)
#define ZRAU_CALL __attribute__((__cdecl__))
#else
#define ZRAU_CALL
#endif

/* MSVC's __cplusplus reads 199711L unless /Zc:__cplusplus is given; _MSVC_LANG tells the truth. */
#if defined(__cplusplus) && (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) >= 201103L
#define ZRAU_NOEXCEPT noexcept
#else
#define ZRAU_NOEXCEPT
#endif

#ifdef __cplusplus
extern "C" {
#endif
/** @endcond */

/**
 * @defgroup zrapputil_status Status names
 * The status codes of the whole platform, and their names.
 * @{
 */

/**
 * Every status code of the platform with its name: X(name, code). The enumeration below and the
 * name table inside the library are both generated from this one list. Codes are grouped by the
 * value with its low 12 bits cleared, and listed in ascending order, each once: the library does
 * not build otherwise, so a program may rely on the order, to list the codes sorted or to search
 * them.
 */
#define ZR_ERROR_MAP(X)                                                                            \
  /* General */                                                                                    \
  X(Success, 0x00000000)                                                                           \
  X(NotImplemented, 0x00000001)                                                                    \
  X(NotSupported, 0x00000002)                                                                      \
  X(NotInitialized, 0x00000003)                                                                    \
  X(BadParameter, 0x00000004)                                                                      \
  X(Timeout, 0x00000005)                                                                           \
  X(InsufficientMemory, 0x00000006)                                                                \
  X(ReadOnlyAttribute, 0x00000007)                                                                 \
  X(InvalidState, 0x00000008)                                                                      \
  X(InvalidAddress, 0x00000009)                                                                    \
  X(InvalidSize, 0x0000000A)                                                                       \
  X(BadValue, 0x0000000B)                                                                          \
  X(AlreadyAllocated, 0x0000000D)                                                                  \
  X(Busy, 0x0000000E)                                                                              \
  X(ResourceError, 0x0000000F)                                                                     \
  X(CountMismatch, 0x00000010)                                                                     \
  /* Surfaces and video memory */                                                                  \
  X(InsufficientVideoMemory, 0x00010000)                                                           \
  X(BadSurfaceColorScheme, 0x00010001)                                                             \
  X(InvalidSurface, 0x00010002)                                                                    \
  X(SurfaceNotSupported, 0x00010003)                                                               \
  /* Displays */                                                                                   \
  X(DispInitFailed, 0x00020000)                                                                    \
  X(DispAlreadyAttached, 0x00020001)                                                               \
  X(DispTooManyDisplays, 0x00020002)                                                               \
  X(DispNoDisplaysAttached, 0x00020003)                                                            \
  X(DispModeNotSupported, 0x00020004)                                                              \
  X(DispNotFound, 0x00020005)                                                                      \
  X(DispAttachDissallowed, 0x00020006)                                                             \
  X(DispTypeNotSupported, 0x00020007)                                                              \
  X(DispAuthenticationFailed, 0x00020008)                                                          \
  /* Operating-system services */                                                                  \
  X(FileWriteFailed, 0x00030000)                                                                   \
  X(FileReadFailed, 0x00030001)                                                                    \
  X(EndOfFile, 0x00030002)                                                                         \
  X(FileOperationFailed, 0x00030003)                                                               \
  X(DirOperationFailed, 0x00030004)                                                                \
  X(EndOfDirList, 0x00030005)                                                                      \
  X(ConfigVarNotFound, 0x00030006)                                                                 \
  X(InvalidConfigVar, 0x00030007)                                                                  \
  X(LibraryNotFound, 0x00030008)                                                                   \
  X(SymbolNotFound, 0x00030009)                                                                    \
  X(MemoryMapFailed, 0x0003000A)                                                                   \
  X(IoctlFailed, 0x0003000F)                                                                       \
  X(AccessDenied, 0x00030010)                                                                      \
  X(DeviceNotFound, 0x00030011)                                                                    \
  X(KernelDriverNotFound, 0x00030012)                                                              \
  /* SPI */                                                                                        \
  X(SpiReceiveError, 0x00040000)                                                                   \
  X(SpiTransmitError, 0x00040001)                                                                  \
  /* HSMMC */                                                                                      \
  X(HsmmcCardNotPresent, 0x00041000)                                                               \
  X(HsmmcControllerBusy, 0x00041001)                                                               \
  X(HsmmcAutoDetectCard, 0x00041002)                                                               \
  /* SDIO */                                                                                       \
  X(SdioCardNotPresent, 0x00042000)                                                                \
  X(SdioInstanceTaken, 0x00042001)                                                                 \
  X(SdioControllerBusy, 0x00042002)                                                                \
  X(SdioReadFailed, 0x00042003)                                                                    \
  X(SdioWriteFailed, 0x00042004)                                                                   \
  X(SdioBadBlockSize, 0x00042005)                                                                  \
  X(SdioClockNotConfigured, 0x00042006)                                                            \
  X(SdioSdhcPatternIntegrityFailed, 0x00042007)                                                    \
  X(SdioCommandFailed, 0x00042008)                                                                 \
  X(SdioCardAlwaysPresent, 0x00042009)                                                             \
  X(SdioAutoDetectCard, 0x0004200A)                                                                \
  /* USB */                                                                                        \
  X(UsbInvalidEndpoint, 0x00043000)                                                                \
  X(UsbfTxfrActive, 0x00043001)                                                                    \
  X(UsbfTxfrComplete, 0x00043002)                                                                  \
  X(UsbfTxfrFail, 0x00043003)                                                                      \
  X(UsbfEpStalled, 0x00043004)                                                                     \
  X(UsbfCableDisConnected, 0x00043005)                                                             \
  /* UART */                                                                                       \
  X(UartOverrun, 0x00044000)                                                                       \
  X(UartFraming, 0x00044001)                                                                       \
  X(UartParity, 0x00044002)                                                                        \
  X(UartBreakReceived, 0x00044004)                                                                 \
  /* I2C */                                                                                        \
  X(I2cReadFailed, 0x00045000)                                                                     \
  X(I2cWriteFailed, 0x00045001)                                                                    \
  X(I2cDeviceNotFound, 0x00045003)                                                                 \
  /* IDE */                                                                                        \
  X(IdeHwError, 0x00046000)                                                                        \
  /* Operations */                                                                                 \
  X(InvalidOperation, 0x00050000)                                                                  \
  /* Rm */                                                                                         \
  X(RmInitFailed, 0x00060000)                                                                      \
  X(RmChannelInitFailure, 0x00060001)                                                              \
  X(RmStreamInitFailure, 0x00060002)                                                               \
  X(RmSyncPointAllocFailure, 0x00060003)                                                           \
  X(ResourceAlreadyInUse, 0x00060004)                                                              \
  /* DMA */                                                                                        \
  X(DmaBusy, 0x00061000)                                                                           \
  X(InvalidSourceId, 0x00061001)                                                                   \
  X(DmaChannelNotAvailable, 0x00061002)                                                            \
  /* Imager and ISP configuration */                                                               \
  X(NoConnectedImager, 0x00070001)                                                                 \
  X(UnsupportedResolution, 0x00070002)                                                             \
  X(I2CCommunicationError, 0x00070003)                                                             \
  X(IspConfigFileParseError, 0x00070004)                                                           \
  X(TooDark, 0x00070006)                                                                           \
  X(InvalidIspConfigAttribute, 0x00070007)                                                         \
  X(InvalidIspConfigAttributeElement, 0x00070008)                                                  \
  X(IspConfigSyntaxError, 0x00070009)                                                              \
  X(ImagerVersionNotSupported, 0x0007000A)                                                         \
  /* Test applications */                                                                          \
  X(TestApplicationFailed, 0x00080000)                                                             \
  X(TestNoUserInput, 0x00080001)                                                                   \
  X(TestCommandLineError, 0x00080002)                                                              \
  X(TestDataVerificationFailed, 0x00080003)                                                        \
  /* Test server */                                                                                \
  X(TestServerFileReadFailed, 0x00081000)                                                          \
  X(TestServerInvalidAddress, 0x00081001)                                                          \
  X(TestServerMemoryLimitExceeded, 0x00081002)                                                     \
  /* Colour formats */                                                                             \
  X(ColorFormatNotSupported, 0x00090006)                                                           \
  /* Transport */                                                                                  \
  X(TransportPortAlreadyExist, 0x000A0001)                                                         \
  X(TransportMessageBoxEmpty, 0x000A0003)                                                          \
  X(TransportMessageBoxFull, 0x000A0004)                                                           \
  X(TransportConnectionFailed, 0x000A0006)                                                         \
  X(TransportNotConnected, 0x000A0007)                                                             \
  X(ModuleNotPresent, 0x000A000E)                                                                  \
  /* NAND */                                                                                       \
  X(NandReadFailed, 0x000B0000)                                                                    \
  X(NandProgramFailed, 0x000B0001)                                                                 \
  X(NandEraseFailed, 0x000B0002)                                                                   \
  X(NandCopyBackFailed, 0x000B0003)                                                                \
  X(NandOperationFailed, 0x000B0004)                                                               \
  X(NandBusy, 0x000B0005)                                                                          \
  X(NandNotOpened, 0x000B0006)                                                                     \
  X(NandAlreadyOpened, 0x000B0007)                                                                 \
  X(NandBadOperationRequest, 0x000B0008)                                                           \
  X(NandCommandQueueError, 0x000B0009)                                                             \
  X(NandReadEccFailed, 0x000B0010)                                                                 \
  X(NandFlashNotSupported, 0x000B0011)                                                             \
  X(NandLockFailed, 0x000B0012)                                                                    \
  X(NandErrorThresholdReached, 0x000B0013)                                                         \
  X(NandWriteFailed, 0x000B0014)                                                                   \
  X(NandBadBlock, 0x000B0015)                                                                      \
  X(NandBadState, 0x000B0016)                                                                      \
  X(NandBlockIsLocked, 0x000B0017)                                                                 \
  /* Window system */                                                                              \
  X(WinSysBadDisplay, 0x000C0000)                                                                  \
  X(WinSysNoDevice, 0x000C0001)                                                                    \
  X(WinSysBadDrawable, 0x000C0002)                                                                 \
  /* BL server */                                                                                  \
  X(BLServerFileReadFailed, 0x000D0000)                                                            \
  X(BLServerInvalidAddress, 0x000D0001)                                                            \
  X(BLServerInvalidElfFile, 0x000D0002)                                                            \
  X(BLServerConnectionFailed, 0x000D0003)                                                          \
  X(BLServerMemoryLimitExceeded, 0x000D0005)                                                       \
  /* Audio mixer */                                                                                \
  X(AudioMixerPinTypeNotSupported, 0x000E0000)                                                     \
  X(AudioMixerDirectionNotSupported, 0x000E0001)                                                   \
  X(AudioMixerNoMorePinsAvailable, 0x000E0002)                                                     \
  X(AudioMixerBadPinNumber, 0x000E0003)                                                            \
  /* Video encoder */                                                                              \
  X(VideoEncResolutionNotSupported, 0x000E1000)                                                    \
  /* JPEG encoder */                                                                               \
  X(JPEGEncHWError, 0x000E2000)                                                                    \
  /* Video decoder */                                                                              \
  X(VideoDecRetainLock, 0x000E3001)                                                                \
  X(VideoDecMataDataFound, 0x000E3002)                                                             \
  X(VideoDecFrameDecoded, 0x000E3004)                                                              \
  X(VideoDecDecodedPartialFrame, 0x000E3008)                                                       \
  X(VideoDecInsufficientBitstream, 0x000E3010)                                                     \
  X(VideoDecOutputSurfaceUnavailable, 0x000E3020)                                                  \
  X(VideoDecUnsupportedStreamFormat, 0x000E3040)                                                   \
  X(VideoDecFrameDecodedPlusVideoDecEvent, 0x000E3080)                                             \
  X(VideoDecFailed, 0x000E3100)                                                                    \
  X(VideoDecDecodingComplete, 0x000E3200)                                                          \
  X(VideoDecProvideNextIPBuffer, 0x000E3400)                                                       \
  X(VideoDecProvideCurrentIPBuffer, 0x000E3800)                                                    \
  /* Pipes */                                                                                      \
  X(PipeNotConnected, 0x000F0000)                                                                  \
  X(ReadQNotCreated, 0x000F0001)                                                                   \
  /* Parser */                                                                                     \
  X(ParserEndOfStream, 0x00100000)                                                                 \
  X(ParserFailedToGetData, 0x00100001)                                                             \
  X(InSufficientBufferSize, 0x00100002)                                                            \
  X(ParserReadFailure, 0x00100003)                                                                 \
  X(ParserOpenFailure, 0x00100004)                                                                 \
  X(UnSupportedStream, 0x00100005)                                                                 \
  X(ParserFailure, 0x00100006)                                                                     \
  X(ParserHeaderDecodeNotComplete, 0x00100007)                                                     \
  X(ParserCloseFailure, 0x00100008)                                                                \
  X(ParserMarkerHit, 0x00100009)                                                                   \
  X(ParserCorruptedStream, 0x0010000A)                                                             \
  X(ParserSeekUnSupported, 0x0010000D)                                                             \
  X(ParserTrickModeUnSupported, 0x0010000E)                                                        \
  X(ParserCoreNotCreated, 0x0010000F)                                                              \
  /* Writer */                                                                                     \
  X(WriterOpenFailure, 0x00101001)                                                                 \
  X(WriterUnsupportedStream, 0x00101002)                                                           \
  X(WriterUnsupportedUserData, 0x00101003)                                                         \
  X(WriterFileSizeLimitExceeded, 0x00101004)                                                       \
  X(WriterInsufficientMemory, 0x00101005)                                                          \
  X(WriterFailure, 0x00101006)                                                                     \
  X(WriterCloseFailure, 0x00101007)                                                                \
  /* Content pipe */                                                                               \
  X(ContentPipeNoData, 0x00102001)                                                                 \
  X(ContentPipeNoFreeBuffers, 0x00102002)                                                          \
  X(ContentPipeSpareAreaInUse, 0x00102003)                                                         \
  X(ContentPipeEndOfStream, 0x00102004)                                                            \
  X(ContentPipeNotReady, 0x00102005)                                                               \
  X(ContentPipeInNonCachingMode, 0x00102006)                                                       \
  X(ContentPipeInsufficientMemory, 0x00102007)                                                     \
  X(ContentPipeNotInvalidated, 0x00102008)                                                         \
  X(UnSupportedMetadata, 0x00102009)                                                               \
  X(MetadataSuccess, 0x0010200A)                                                                   \
  X(MetadataFailure, 0x0010200B)                                                                   \
  /* Track list */                                                                                 \
  X(TrackListInvalidTrackIndex, 0x00110001)                                                        \
  X(TrackListError, 0x00110002)                                                                    \
  X(TrackListItemStillPlayingError, 0x00110003)                                                    \
  X(TrackListNotPlaying, 0x00110004)                                                               \
  /* Zr3p protocol */                                                                              \
  X(Zr3pUnrecoverableProtocol, 0x00120000)                                                         \
  X(Zr3pBadPacketType, 0x00120001)                                                                 \
  X(Zr3pPacketNacked, 0x00120002)                                                                  \
  X(Zr3pBadReceiveLength, 0x00120003)                                                              \
  X(Zr3pBadReturnData, 0x00120004)                                                                 \
  /* AES */                                                                                        \
  X(AesClearSbkFailed, 0x00130000)                                                                 \
  X(AesLockSskFailed, 0x00130001)                                                                  \
  X(AesDisableCryptoFailed, 0x00130002)                                                            \
  /* Block drivers and MIPI HSI */                                                                 \
  X(BlockDriverIllegalIoctl, 0x00140001)                                                           \
  X(BlockDriverOverlappedPartition, 0x00140002)                                                    \
  X(BlockDriverNoPartition, 0x00140003)                                                            \
  X(BlockDriverIllegalPartId, 0x00140004)                                                          \
  X(BlockDriverWriteVerifyFailed, 0x00140005)                                                      \
  X(NandBlockDriverEraseFailure, 0x00140011)                                                       \
  X(NandBlockDriverWriteFailure, 0x00140012)                                                       \
  X(NandBlockDriverReadFailure, 0x00140013)                                                        \
  X(NandBlockDriverLockFailure, 0x00140014)                                                        \
  X(NandRegionIllegalAddress, 0x00140015)                                                          \
  X(NandRegionTableOpFailure, 0x00140016)                                                          \
  X(NandBlockDriverMultiInterleave, 0x00140017)                                                    \
  X(NandTagAreaSearchFailure, 0x0014001C)                                                          \
  X(EmmcBlockDriverLockNotSupported, 0x00140101)                                                   \
  X(EmmcBlockDriverLockUnaligned, 0x00140102)                                                      \
  X(EmmcBlockDriverIllegalStateRead, 0x00140103)                                                   \
  X(EmmcBlockDriverIllegalStateWrite, 0x00140104)                                                  \
  X(EmmcCommandFailed, 0x00140105)                                                                 \
  X(EmmcReadFailed, 0x00140106)                                                                    \
  X(EmmcWriteFailed, 0x00140107)                                                                   \
  X(EmmcBlockDriverEraseFailure, 0x00140108)                                                       \
  X(EmmcBlockDriverIllegalAddress, 0x00140109)                                                     \
  X(EmmcBlockDriverLockFailure, 0x0014010A)                                                        \
  X(EmmcBlockDriverBlockIsLocked, 0x0014010B)                                                      \
  X(MipiHsiTxFifoEmpty, 0x00140200)                                                                \
  X(MipiHsiRxFifoEmpty, 0x00140201)                                                                \
  X(MipiHsiBusy, 0x00140202)                                                                       \
  X(MipiHsiHandleNotConfigured, 0x00140203)                                                        \
  X(MipiHsiTransmitError, 0x00140204)                                                              \
  X(MipiHsiReceiveError, 0x00140205)                                                               \
  X(MipiHsiTransferIncomplete, 0x00140206)                                                         \
  /* Compilation */                                                                                \
  X(SCCompileFail, 0x00150000)

/**
 * A status code: 0 is success, every other value a failure (or, for a few codes of other
 * components, a condition). The library itself returns only ZrError_Success,
 * ZrError_NotImplemented, ZrError_BadParameter, ZrError_InsufficientMemory and
 * ZrError_TestCommandLineError; the others exist so that ZrAuErrorName can name a code that came
 * from any component of the platform.
 */
/* NOLINTNEXTLINE(modernize-use-using): the header is C too */
typedef enum ZrError {
#define ZR_ERROR_ENUMERATOR(name, code) ZrError_##name = (code),
  ZR_ERROR_MAP(ZR_ERROR_ENUMERATOR)
#undef ZR_ERROR_ENUMERATOR
  /** Not a status code: without a negative value compilers may make the type unsigned. */
  ZrError_ForceSigned32 = -0x7FFFFFFF - 1
} ZrError;

/**
 * @brief the name of a status code
 *
 * Returns the name of a status code, such as "TestCommandLineError" for 0x00080002, exactly as the
 * platform spells it, or "Unknown error code" for any value that has no name (holes inside a
 * group, unknown groups, negative values). Never returns null. The text is constant data of the
 * library: it must not be changed or released and stays valid while the library is loaded. Never
 * allocates, so it is safe to call while reporting an out-of-memory failure.
 *
 * @param code any value, named or not
 * @return the name, or "Unknown error code"
 */
ZRAU_API const char *ZRAU_CALL ZrAuErrorName(ZrError code) ZRAU_NOEXCEPT;

/** @} */

/**
 * @defgroup zrapputil_options Command-line options
 * The scanner of single-letter options.
 * @{
 */

/**
 * @brief scan the next argument of a command line for options
 *
 * Scans one argument of argv per call. specification lists the known option letters; a letter
 * followed by ':' takes a value ("ab:c": flags 'a' and 'c', option 'b' with a value). *position is
 * the caller's scanning position: set it to 0 to start; the scan begins at argv[1]. Only argv[1] to
 * argv[argc - 1] are read, and none of them may be null.
 *
 * On ZrError_Success, *option and *value tell what was found: a letter and null for a flag; a
 * letter and its value for an option ("-bfile" or "-b file"; the argument after the option is
 * taken whatever it looks like); 0 and the argument for a plain argument (one not starting with
 * '-'); 0 and null at the end of the arguments.
 *
 * Returns ZrError_TestCommandLineError for an argument it cannot accept, having moved *position
 * past it, so the caller may report it and go on: an unknown letter or a bare '-' (option 0, value
 * the whole argument); the letter ':' where the specification contains ':' (0, null); a flag
 * followed by more text, so grouped flags such as "-ac" are refused (the letter, null); an option
 * whose value is missing (the letter, null). A negative *position is refused the same way with
 * option 0 and value null, and the position is left as it was.
 *
 * Option letters are widened from signed bytes: the byte 0xE9 is reported as -23. Nothing is
 * copied or allocated: values point into argv.
 *
 * @param argc the number of arguments, the program's name included
 * @param argv the arguments, as main receives them
 * @param specification the option letters, each followed by ':' if it takes a value
 * @param[in,out] position the caller's scanning position
 * @param[out] option the letter found, or 0
 * @param[out] value the option's value or the plain argument, or null
 * @retval ZrError_Success an option, a plain argument or the end of the arguments was found
 * @retval ZrError_TestCommandLineError the argument cannot be accepted, or *position is negative
 */
ZRAU_API ZrError ZRAU_CALL ZrAuGetOpt(int32_t argc, char *const *argv, const char *specification,
                                      int32_t *position, int32_t *option,
                                      char **value) ZRAU_NOEXCEPT;

/** @} */

/**
 * @defgroup zrapputil_argval Argument values
 * Whole-text converters to 32-bit numbers, and the decimal reader behind the float conversion.
 * @{
 */

/**
 * @brief convert a whole text to an unsigned 32-bit number
 *
 * Converts a whole text to an unsigned 32-bit number: leading white space, one optional sign and
 * the prefixes 0x (hexadecimal) and 0 (octal) are accepted, and a '-' negates modulo 2^32 ("-1"
 * gives 4294967295). The text must be used up entirely: otherwise, and for a null or empty text,
 * returns ZrError_TestCommandLineError. *result receives the value read even when trailing text
 * makes the call fail ("12 " stores 12), and is left alone for a null text. A number that does not
 * fit in 32 bits ("4294967296") is refused on every platform, with 4294967295 in *result, instead
 * of wrapping or saturating. extra is not read.
 *
 * @param text the text to convert
 * @param[out] result the number
 * @param extra not read
 * @retval ZrError_Success the whole text is a number of 32 bits
 * @retval ZrError_TestCommandLineError the text is null, empty, not a number as a whole, or a
 *         number above 4294967295
 */
ZRAU_API ZrError ZRAU_CALL ZrAuGetArgValU32(const char *text, uint32_t *result,
                                            uint32_t extra) ZRAU_NOEXCEPT;

/**
 * @brief convert a whole text to a signed 32-bit number
 *
 * Converts a whole text to a signed 32-bit number: one optional sign, then what ZrAuGetArgValU32
 * accepts, negated in two's complement for '-'. There is no range check: "4294967295" gives -1 and
 * "-2147483648" the most negative value. On any failure returns ZrError_TestCommandLineError and
 * leaves *result alone. extra is passed on to ZrAuGetArgValU32.
 *
 * @param text the text to convert
 * @param[out] result the number
 * @param extra passed on
 * @retval ZrError_Success the whole text is a number
 * @retval ZrError_TestCommandLineError the text, after one optional sign, is one that
 *         ZrAuGetArgValU32 refuses
 */
ZRAU_API ZrError ZRAU_CALL ZrAuGetArgValS32(const char *text, int32_t *result,
                                            uint32_t extra) ZRAU_NOEXCEPT;

/**
 * @brief convert a whole text to a float
 *
 * Converts a whole text to a float with ZrAuStrtod, rounding its result to single precision.
 * Returns ZrError_TestCommandLineError unless the whole text was read; *result receives the value
 * read even then ("12.5x" stores 12.5) and is left alone for a null text.
 *
 * @param text the text to convert
 * @param[out] result the number
 * @retval ZrError_Success the whole text was read as a number
 * @retval ZrError_TestCommandLineError the text is null, or ZrAuStrtod did not read all of it
 */
ZRAU_API ZrError ZRAU_CALL ZrAuGetArgValF32(const char *text, float *result) ZRAU_NOEXCEPT;

/**
 * @brief read a decimal number from the start of a text
 *
 * Reads a decimal number from the start of text: an optional sign, digits, and optionally a '.'
 * with digits after it. At least one digit is needed in all, on either side of the '.': "5." is
 * read whole as 5.0 and ".5" as 0.5, while ".", "-." and "-" are no number. No white space,
 * exponent, hexadecimal, infinity or NaN; the decimal mark is always '.'. If end is not null it
 * receives the address of the first byte not read; when no number is there the result is positive
 * 0.0 and *end is text (null for a null text).
 *
 * The result is not always the double nearest to the text: the fraction's digits are divided by
 * their power of ten and the integer part is then added, each step rounded to double, so "1.14"
 * gives 1.1400000000000001. With an integer part above 4294967295 or more than nine fraction
 * digits, the result stays within a relative 1e-9 of the text while the text's magnitude lies
 * between DBL_MIN and DBL_MAX, the smallest normal and the largest double. Below DBL_MIN (about
 * 2.2e-308) the result is a subnormal double or zero, whose precision shrinks with it: it stays
 * within 1e-9 * DBL_MIN of the text, and a text below about 2.5e-324, half the smallest subnormal,
 * reads as 0.0 (-0.0 with a '-'). Above DBL_MAX (about 1.8e308) the result is HUGE_VAL, infinity,
 * with the text's sign; so it may be for a text within a relative 1e-9 below DBL_MAX.
 *
 * @param text the text to read from
 * @param[out] end where reading stopped; may be null
 * @return the number, or 0.0
 */
ZRAU_API double ZRAU_CALL ZrAuStrtod(const char *text, char **end) ZRAU_NOEXCEPT;

/** @} */

/**
 * @defgroup zrapputil_console Console and random numbers
 * Printing to standard output, and a reproducible 16-bit pseudo-random generator.
 * @{
 */

/**
 * @brief print formatted text on standard output
 *
 * Prints to standard output through the C runtime's vprintf and returns its result: the number of
 * characters written, negative on an output error. Adds nothing and flushes nothing of its own.
 * The runtime locks standard output for the whole call, so the texts of two calls never mix.
 *
 * @param format a format of the C runtime's printf, followed by its arguments
 * @return the number of characters written, or a negative number
 */
ZRAU_API int32_t ZRAU_CALL ZrAuPrintf(const char *format, ...) ZRAU_NOEXCEPT ZRAU_PRINTF_FORMAT;

/**
 * @brief read a line from the console (not provided)
 *
 * Not provided by this library: returns ZrError_NotImplemented and touches neither argument.
 *
 * @param buffer not used
 * @param size not used
 * @retval ZrError_NotImplemented always
 */
ZRAU_API ZrError ZRAU_CALL ZrAuReadline(char *buffer, uint32_t size) ZRAU_NOEXCEPT;

/**
 * @brief the next number of a reproducible 16-bit pseudo-random sequence
 *
 * Returns the next number from 0 to 65535 of a reproducible sequence whose whole state is the
 * caller's *seed: seed = seed * 1103515245 + 12345 (mod 2^32), and the result is the new seed's
 * upper 16 bits. The same starting seed always gives the same sequence.
 *
 * @param[in,out] seed the sequence's state
 * @return a number from 0 to 65535
 */
ZRAU_API uint32_t ZRAU_CALL ZrAuRand16(uint32_t *seed) ZRAU_NOEXCEPT;

/** @} */

/**
 * @defgroup zrapputil_hashtable Hash table
 * A hash table keyed by text, of a fixed number of chains, with one built-in iteration cursor.
 * @{
 */

/** The hash table; only the ZrAuHashtable functions look inside it. */
typedef struct ZrAuHashtable ZrAuHashtable; /* NOLINT(modernize-use-using): the header is C too */

/**
 * @brief create a hash table
 *
 * Creates a table of bucketCount chains; it never grows, so choose the count for the number of
 * keys expected. On ZrError_Success *table receives the table, which the caller owns until
 * ZrAuHashtableDestroy. Returns ZrError_BadParameter for a count of 0 and
 * ZrError_InsufficientMemory when memory runs out or the bucket array would be too large; on any
 * failure *table is left alone and nothing is kept.
 *
 * @param bucketCount the number of chains, at least 1
 * @param[out] table the new table
 * @retval ZrError_Success the table was created
 * @retval ZrError_BadParameter a bucketCount of 0
 * @retval ZrError_InsufficientMemory memory ran out, or the bucket array would be too large
 */
ZRAU_API ZrError ZRAU_CALL ZrAuHashtableCreate(uint32_t bucketCount,
                                               ZrAuHashtable **table) ZRAU_NOEXCEPT;

/**
 * @brief add an entry to a hash table
 *
 * Adds an entry with a copy of key and the caller's value, ahead of any older entry with the same
 * key (which stays, hidden, behind it). The value is stored as it is and never interpreted or
 * released. Returns ZrError_InsufficientMemory, with the table unchanged, when memory runs out.
 * Neither table nor key may be null.
 *
 * @param table the table
 * @param key the key, copied
 * @param value the value, stored as it is
 * @retval ZrError_Success the entry was added
 * @retval ZrError_InsufficientMemory memory ran out; the table is unchanged
 */
ZRAU_API ZrError ZRAU_CALL ZrAuHashtableInsert(ZrAuHashtable *table, const char *key,
                                               uintptr_t value) ZRAU_NOEXCEPT;

/**
 * @brief find the value of a key in a hash table
 *
 * Returns the value of the newest entry with this key, or 0 when there is none or table is null;
 * a stored 0 therefore looks like a missing key. key must not be null when table is not.
 *
 * @param table the table, or null
 * @param key the key
 * @return the value, or 0
 */
ZRAU_API uintptr_t ZRAU_CALL ZrAuHashtableFind(ZrAuHashtable *table, const char *key) ZRAU_NOEXCEPT;

/**
 * @brief remove an entry from a hash table
 *
 * Removes the newest entry with this key, if there is one, and releases its copy of the key; the
 * value is the caller's and is not touched. An older entry with the same key becomes visible again.
 * Neither table nor key may be null.
 *
 * @param table the table
 * @param key the key
 */
ZRAU_API void ZRAU_CALL ZrAuHashtableDelete(ZrAuHashtable *table, const char *key) ZRAU_NOEXCEPT;

/**
 * @brief restart the iteration of a hash table
 *
 * Puts the table's one iteration cursor before the first entry. A new table needs no rewind. table
 * must not be null.
 *
 * @param table the table
 */
ZRAU_API void ZRAU_CALL ZrAuHashtableRewind(ZrAuHashtable *table) ZRAU_NOEXCEPT;

/**
 * @brief hand out the next entry of a hash table's iteration
 *
 * Hands out the entry at the cursor and moves the cursor on: *key receives the entry's own copy of
 * the key, valid until that entry is deleted or the table destroyed, and *value its value. At the
 * end, and on every call after it until the next rewind, *key receives null and *value 0.
 *
 * The order is bucket by bucket from bucket 0, newest entry first within a bucket. A key's bucket
 * is its hash modulo the table's bucket count, and its hash is computed over its bytes before the
 * NUL, each taken as a signed value from -128 to 127, as hash = hash * 31 + byte from 0 in unsigned
 * 32-bit arithmetic. So the order depends only on the bucket count, the keys and the sequence of
 * inserts and deletes, never on the values, addresses or platform: the same calls give the same
 * order everywhere. It follows no order of the keys themselves. During an iteration the entry that
 * the next call would hand out must not be deleted; any other entry may be, and one still ahead of
 * the cursor is then not handed out. An entry inserted during an iteration is seen only if its
 * bucket lies after the cursor's bucket, or if the cursor has just been rewound and has handed out
 * nothing yet. table must not be null.
 *
 * @param table the table
 * @param[out] key the entry's key, or null at the end
 * @param[out] value the entry's value, or 0 at the end
 */
ZRAU_API void ZRAU_CALL ZrAuHashtableGetNext(ZrAuHashtable *table, const char **key,
                                             uintptr_t *value) ZRAU_NOEXCEPT;

/**
 * @brief release a hash table
 *
 * Releases the table and all its entries, but not the values. A null table is accepted.
 *
 * @param table the table, or null
 */
ZRAU_API void ZRAU_CALL ZrAuHashtableDestroy(ZrAuHashtable *table) ZRAU_NOEXCEPT;

/** @} */

/**
 * @defgroup zrapputil_tokens Tokens
 * A splitter that cuts a text into tokens at a delimiter byte.
 * @{
 */

/**
 * @brief split a text into tokens at a delimiter byte
 *
 * Splits text at every delimiter byte into tokens; runs of delimiters count as one and delimiters
 * at either end are ignored, so no token is empty. *count receives the number of tokens and
 * *tokens a null-terminated array of them in the order of the text, or null when there are none
 * (an empty text, or one of delimiters only). The tokens are a private copy that the caller may
 * change in place; the input is never changed. Release the result with ZrAuTokenFree, and leave
 * (*tokens)[0] as it is, since that is how the copy is found again. text must not be null.
 *
 * Returns ZrError_InsufficientMemory when memory runs out: if the copy could not be made, *count
 * and *tokens are left alone; if the array could not be made, they read 0 and null.
 *
 * @param text the text to split
 * @param delimiter the byte between tokens
 * @param[out] count the number of tokens
 * @param[out] tokens the array of tokens, or null
 * @retval ZrError_Success the text was split
 * @retval ZrError_InsufficientMemory memory ran out
 */
ZRAU_API ZrError ZRAU_CALL ZrAuTokenize(const char *text, char delimiter, uint32_t *count,
                                        char ***tokens) ZRAU_NOEXCEPT;

/**
 * @brief release the tokens of a text
 *
 * Releases a result of ZrAuTokenize. count is not read. A null array, or one whose entry 0 is null,
 * is left alone.
 *
 * @param count not read
 * @param tokens the array, or null
 */
ZRAU_API void ZRAU_CALL ZrAuTokenFree(uint32_t count, char **tokens) ZRAU_NOEXCEPT;

/** @} */

/** @cond ZRAPPUTIL_INTERNAL */
#ifdef __cplusplus
}
#endif
/** @endcond */

#endif /* ZRAPPUTIL_H */
