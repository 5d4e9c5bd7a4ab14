#pragma once
// Address-space limits and huge allocations cannot be exercised under a sanitizer,
// whose shadow memory needs the address space for itself.
#include <gtest/gtest.h>

#ifdef KELTO_SANITIZADO
#define SALTA_SOB_SANITIZADOR() GTEST_SKIP() << "address-space limits are not testable under a sanitizer"
#else
#define SALTA_SOB_SANITIZADOR() (void)0
#endif
