// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// Runs a fuzz target without libFuzzer: each file named on the command line, and each file in a
// folder named there, is handed to the target once, in name order. Nothing run is a failure, so
// that a wrong corpus path cannot pass as a clean replay.
//
// Folders are read with opendir and files with stdio rather than with std::filesystem and
// iostreams: MinGW's libstdc++ is built for msvcrt.dll, and its std::filesystem does not link
// for the universal C runtime.
#include "fuzz.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

// The type bits of the file at path (S_IFDIR, S_IFREG, ...), 0 when there is none.
unsigned typeOf(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

} // namespace

int main(int argc, char **argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string path(argv[i]);
    if (typeOf(path) != S_IFDIR) {
      files.push_back(path);
      continue;
    }
    DIR *folder = opendir(path.c_str());
    if (folder == nullptr) {
      std::fprintf(stderr, "cannot read the folder %s\n", path.c_str());
      return 1;
    }
    while (const dirent *entry = readdir(folder)) {
      const std::string file = path + '/' + entry->d_name;
      if (typeOf(file) == S_IFREG)
        files.push_back(file);
    }
    closedir(folder);
  }
  std::sort(files.begin(), files.end());

  for (const std::string &file : files) {
    std::FILE *stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
      std::fprintf(stderr, "cannot read %s\n", file.c_str());
      return 1;
    }
    std::vector<uint8_t> bytes;
    uint8_t block[4096];
    for (size_t got; (got = std::fread(block, 1, sizeof block, stream)) > 0;)
      bytes.insert(bytes.end(), block, block + got);
    const bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (failed) {
      std::fprintf(stderr, "cannot read %s\n", file.c_str());
      return 1;
    }
    // A block of exactly the input's size, as libFuzzer hands it over, so that reading past the
    // end is seen by AddressSanitizer.
    const std::unique_ptr<uint8_t[]> input(new uint8_t[std::max<size_t>(bytes.size(), 1)]);
    std::copy(bytes.begin(), bytes.end(), input.get());
    LLVMFuzzerTestOneInput(input.get(), bytes.size());
  }
  std::printf("%lu inputs run\n", static_cast<unsigned long>(files.size()));
  return files.empty() ? 1 : 0;
}
