// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// An outside C++ program on the installed library, through the C++ layer.
#include <zrapputil.hpp>

int main() {
  zrau::Tokens tokens;
  if (tokens.split("a,b", ',') != ZrError_Success || tokens.size() != 2)
    return 1;
  ZrAuPrintf("C++: %s\n", zrau::errorName(ZrError_Busy));
  return 0;
}
