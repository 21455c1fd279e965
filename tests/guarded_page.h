// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// A readable page followed by one that faults on any access, so that a text placed to end with the
// first page's last byte shows any read past its NUL.
#ifndef ZRAPPUTIL_TESTS_GUARDED_PAGE_H
#define ZRAPPUTIL_TESTS_GUARDED_PAGE_H

#include <cstddef>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zrtest {

class GuardedPage {
public:
  GuardedPage() {
#if defined(_WIN32)
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    size_ = system.dwPageSize;
    pages_ = static_cast<char *>(
        VirtualAlloc(nullptr, 2 * size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD previous;
    guarded_ = pages_ != nullptr && VirtualProtect(pages_ + size_, size_, PAGE_NOACCESS, &previous);
#else
    size_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void *pages =
        mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    pages_ = pages == MAP_FAILED ? nullptr : static_cast<char *>(pages);
    guarded_ = pages_ != nullptr && mprotect(pages_ + size_, size_, PROT_NONE) == 0;
#endif
  }
  ~GuardedPage() {
#if defined(_WIN32)
    VirtualFree(pages_, 0, MEM_RELEASE);
#else
    munmap(pages_, 2 * size_);
#endif
  }
  GuardedPage(const GuardedPage &) = delete;
  GuardedPage &operator=(const GuardedPage &) = delete;

  bool guarded() const {
    return guarded_;
  }

  // A copy of text whose NUL is the readable page's last byte.
  char *atEnd(const std::string &text) {
    char *placed = pages_ + size_ - text.size() - 1;
    std::memcpy(placed, text.c_str(), text.size() + 1);
    return placed;
  }

private:
  size_t size_ = 0;
  char *pages_ = nullptr;
  bool guarded_ = false;
};

} // namespace zrtest

#endif
