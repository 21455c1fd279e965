// An outside C++ program on the installed library, through the C++ layer.
#include <zrapputil.hpp>

int main() {
  zrau::Tokens tokens;
  if (tokens.split("a,b", ',') != ZrError_Success || tokens.size() != 2)
    return 1;
  ZrAuPrintf("C++: %.*s\n", static_cast<int>(zrau::errorName(ZrError_Busy).size()),
             zrau::errorName(ZrError_Busy).data());
  return 0;
}
