/* SPDX-License-Identifier: MIT */
/* Copyright (c) 2026 the libzrapputil authors */

/* Libraries that the export check must refuse for their dependencies: REFUSED_LIBM needs the maths
 * library; REFUSED_LOADER takes a variable from the dynamic loader, and with the stack protector
 * on a platform whose canary the loader defines, the canary too, which alone would be allowed. */
#if defined(REFUSED_LIBM)
#include <math.h>

double refusedCos(double x) {
  return cos(x);
}
#elif defined(REFUSED_LOADER)
#include <link.h>

/* _r_debug, the loader's record for debuggers, and a local whose address escapes, which
 * -fstack-protector-strong guards. */
struct link_map *refusedFirst(void (*visit)(char *)) {
  char name[16] = "loader";
  visit(name);
  return _r_debug.r_map;
}
#endif
