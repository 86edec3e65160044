#include <stdio.h>

#include <quelt_clib.h>
#include <quelt_platform.h>
#include <quelt_support.h>

/* Card 0's serial number, through the device access library alone: the open, a query and the
 * platform under them, which a static link gets only with the C++ runtime. */
int main(void) {
  hl_handle* hl = NULL;
  int res = hl_openex(&hl, "PCI,card:0", HL_OPENPROGRAM_APPLICATION, HL_OPENTYPE_DEFAULT, 0, 0);
  int serial = 0;
  if (res == HL_OK) res = hl_query(hl, HL_QUERY_SERIALNUMBER, 0, &serial);
  if (hl) hl_close(hl);
  if (res != HL_OK) {
    printf("%s\n", hl_geterrortext(res));
    return 1;
  }
  printf("serial %d\n", serial);
  return 0;
}
