// Reports on the console: failed assertions and error texts. Neither stops the program.
#include "queltoem/console_reports.h"

#include <cstdarg>
#include <cstdio>

extern "C" void ov_assert_dialog(char* test, char* file, int line) {
  std::printf("Assert Failed\n%s\nFile:'%s':%d", test, file, line);
  std::fflush(stdout);
}

extern "C" int ov_error_dialog(char* string, ...) {
  va_list args;
  va_start(args, string);
  std::vprintf(string, args);
  va_end(args);
  return 0;
}
