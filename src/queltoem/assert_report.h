// Assertion reports of the platform layer: printed on stderr, the program goes on.
#pragma once

// Prints "Assert Failed\n<test>\nFile:'<file>':<line>\n" on standard error.
void ov_assert_report(const char* test, const char* file, int line);

// The name of the source file without its folders; gcc before 12 lacks __FILE_NAME__.
constexpr const char* ov_file_name(const char* path) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/') name = p + 1;
  }
  return name;
}

#ifdef __FILE_NAME__
#define OV_FILE_NAME __FILE_NAME__
#else
#define OV_FILE_NAME ov_file_name(__FILE__)
#endif

#define OV_ASSERT_TEXT(text) ov_assert_report((text), OV_FILE_NAME, __LINE__)
#define OV_ASSERT(cond) ((cond) ? (void)0 : OV_ASSERT_TEXT(#cond))
