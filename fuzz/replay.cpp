// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Runs a fuzz target without libFuzzer: each file named on the command line, and each file in a
// folder named there, is handed to the target once, in name order. Nothing run is a failure, so
// that a wrong corpus path cannot pass as a clean replay, and so is anything that cannot be read.
//
// Folders are read with opendir and files with stdio rather than with std::filesystem and
// iostreams: MinGW's libstdc++ is built for msvcrt.dll, and its std::filesystem does not link
// for the universal C runtime.
#if !defined(_WIN32)
// The large-file interfaces on 32-bit Linux: the others' readdir and stat fail with EOVERFLOW for
// an entry whose inode number or position in its folder does not fit in 32 bits. ext4 gives the
// positions of 64-bit hashes to every 64-bit process, qemu's emulation of a 32-bit one included.
#define _FILE_OFFSET_BITS 64
#endif

#include "fuzz.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// The type bits of the file at path (S_IFDIR, S_IFREG, ...), or 0 with errno set when there is
// none or it cannot be read.
unsigned typeOf(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

bool cannotRead(const std::string &path, int error) {
  std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), std::strerror(error));
  return false;
}

// Adds the regular files in the folder at path to files, or says what cannot be read: the folder,
// or an entry of it.
bool addFolder(const std::string &path, std::vector<std::string> &files) {
  DIR *folder = opendir(path.c_str());
  if (folder == nullptr)
    return cannotRead(path, errno);
  std::string unread = path;
  int error = 0;
  for (;;) {
    // readdir tells its end from a failure by errno alone.
    errno = 0;
    const dirent *entry = readdir(folder);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    const std::string file = path + '/' + entry->d_name;
    const unsigned type = typeOf(file);
    if (type == 0) {
      error = errno;
      unread = file;
      break;
    }
    if (type == S_IFREG)
      files.push_back(file);
  }
  closedir(folder);
  return error == 0 || cannotRead(unread, error);
}

} // namespace

int main(int argc, char **argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string path(argv[i]);
    if (typeOf(path) != S_IFDIR)
      files.push_back(path);
    else if (!addFolder(path, files))
      return 1;
  }
  if (files.empty()) {
    std::fprintf(stderr, "no inputs: the folders named hold no files\n");
    return 1;
  }
  std::sort(files.begin(), files.end());

  for (const std::string &file : files) {
    std::FILE *stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
      cannotRead(file, errno);
      return 1;
    }
    std::vector<uint8_t> bytes;
    uint8_t block[4096];
    for (size_t got; (got = std::fread(block, 1, sizeof block, stream)) > 0;)
      bytes.insert(bytes.end(), block, block + got);
    const bool failed = std::ferror(stream) != 0;
    const int error = errno;
    std::fclose(stream);
    if (failed) {
      cannotRead(file, error);
      return 1;
    }
    // A block of exactly the input's size, as libFuzzer hands it over, so that reading past the
    // end is seen by AddressSanitizer.
    const std::unique_ptr<uint8_t[]> input(new uint8_t[std::max<size_t>(bytes.size(), 1)]);
    std::copy(bytes.begin(), bytes.end(), input.get());
    LLVMFuzzerTestOneInput(input.get(), bytes.size());
  }
  std::printf("%lu inputs run\n", static_cast<unsigned long>(files.size()));
  return 0;
}
