#include <stdio.h>

#include <quelt_clib.h>
#include <quelt_platform.h>
#include <quelt_support.h>

/* An error text, through the device access library alone. */
int main(void) {
  printf("%s\n", hl_geterrortext(162));
  return 0;
}
