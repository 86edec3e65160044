#include <stdio.h>

#include <quelt_bootstrap.h>
#include <quelt_clib.h>
#include <quelt_support.h>

int main(void) {
  printf("%s\n", hl_geterrortext(162));
  return 0;
}
