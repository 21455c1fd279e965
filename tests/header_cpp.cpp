// The public header as a C++ program sees it.
#include "zrapputil.h"

#include <cstring>
#include <type_traits>

static_assert(sizeof(ZrError) == 4, "ZrError is 32 bits");
static_assert(std::is_signed<std::underlying_type<ZrError>::type>::value, "ZrError is signed");
static_assert(noexcept(ZrAuErrorName(ZrError_Success)), "entry points are noexcept");

int main() {
  return std::strcmp(ZrAuErrorName(ZrError_InsufficientMemory), "InsufficientMemory") == 0 ? 0 : 1;
}
