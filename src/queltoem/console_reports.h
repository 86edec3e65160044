// Reports on standard output: a failed assertion, an error text. The program goes on.
#pragma once

extern "C" {

void ov_assert_dialog(char* test, char* file, int line);
int ov_error_dialog(char* string, ...) __attribute__((format(printf, 1, 2)));
}
