// Assertion reports of the platform layer: printed on stderr, the program goes on.
#pragma once

// Prints "Assert Failed\n<test>\nFile:'<file>':<line>\n" on standard error.
void ov_assert_report(const char* test, const char* file, int line);

#define OV_ASSERT_TEXT(text) ov_assert_report((text), __FILE_NAME__, __LINE__)
#define OV_ASSERT(cond) ((cond) ? (void)0 : OV_ASSERT_TEXT(#cond))
