// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Which file the system loader really took a library from. A test program that picked up the wrong
// copy of the OS services would still pass, since the stand-in and the fault-injecting copy behave
// alike until the latter is armed.
#ifndef ZRAPPUTIL_TESTS_LOADED_FROM_H
#define ZRAPPUTIL_TESTS_LOADED_FROM_H

#include <string>

#if defined(_WIN32)
#include <windows.h>
// windows.h first.
#include <psapi.h>
#else
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>
#endif

namespace zrtest {

// The file of the loaded module that exports symbol, or "" when none does.
inline std::string fileDefining(const char *symbol) {
#if defined(_WIN32)
  HMODULE modules[512];
  DWORD bytes = 0;
  if (!EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &bytes))
    return "(modules unknown)";
  for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
    if (GetProcAddress(modules[i], symbol) != nullptr) {
      char path[MAX_PATH];
      DWORD length = GetModuleFileNameA(modules[i], path, MAX_PATH);
      return std::string(path, length);
    }
  }
  return "";
#else
  void *address = dlsym(RTLD_DEFAULT, symbol);
  Dl_info info;
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr)
    return "";
  // The loader names the file by the search path that found it, which may be relative to the
  // program ($ORIGIN/../src).
  char *real = realpath(info.dli_fname, nullptr);
  if (real == nullptr)
    return info.dli_fname;
  std::string file(real);
  free(real);
  return file;
#endif
}

// The running program's own file.
inline std::string programFile() {
#if defined(_WIN32)
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, length);
#else
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
#endif
}

inline std::string folderOf(const std::string &file) {
  size_t separator = file.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : file.substr(0, separator);
}

// Where the build put the library and the OS services for this program: on Windows the program's
// own folder, where the DLL search starts; elsewhere the folders that the build names.
#if defined(_WIN32)
inline std::string expectedLibraryFolder() {
  return folderOf(programFile());
}
inline std::string expectedServicesFolder() {
  return folderOf(programFile());
}
#else
inline std::string expectedLibraryFolder() {
  return ZRAPPUTIL_TEST_LIBRARY_FOLDER;
}
inline std::string expectedServicesFolder() {
  return ZRAPPUTIL_TEST_SERVICES_FOLDER;
}
#endif

} // namespace zrtest

#endif
