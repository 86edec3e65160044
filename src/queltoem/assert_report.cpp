#include "queltoem/assert_report.h"

#include <cstdio>

void ov_assert_report(const char* test, const char* file, int line) {
  std::fprintf(stderr, "Assert Failed\n%s\nFile:'%s':%d\n", test ? test : "", file ? file : "",
               line);
}
