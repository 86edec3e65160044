/* Sets an option and reads it back, then keeps it across runs and loads it again: the driver's
 * option store keeps it, or the option file ($HOME/.quelt.rc) where the driver has no store.
 * Usage: option_file CODE VALUE [CARD] */
#include <stdio.h>
#include <stdlib.h>

#include <quelt_clib.h>

static int failed(const char* what, int res) {
  printf("%s: %s\n", what, hl_geterrortext(res));
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s CODE VALUE [CARD]\n", argv[0]);
    return 2;
  }
  const int code = atoi(argv[1]);
  const int value = atoi(argv[2]);
  char setup[32];
  snprintf(setup, sizeof setup, "PCI,card:%d", argc > 3 ? atoi(argv[3]) : 0);
  hl_handle* hl = NULL;
  int res = hl_openex(&hl, setup, HL_OPENPROGRAM_APPLICATION, HL_OPENTYPE_DEFAULT, 0, 0);
  if (res != HL_OK) return failed(setup, res);

  int back = 0;
  if ((res = hl_option_set(hl, code, value)) != HL_OK) return failed("set", res);
  if ((res = hl_option_get(hl, code, &back)) != HL_OK) return failed("get", res);
  printf("option %d set to %d, reads back %d\n", code, value, back);

  int loaded = 0;
  if ((res = hl_option_save(hl, code, value)) != HL_OK) return failed("save", res);
  if ((res = hl_option_load(hl, code, &loaded)) != HL_OK) return failed("load", res);
  printf("option %d saved, loads as %d\n", code, loaded);

  /* What the option file holds for this card; the driver's store leaves it alone. */
  int filed = 0;
  res = hl_option_file_read(hl, -1, 0, code, &filed);
  if (res == HL_ERROR_FILEREAD) {
    printf("no option file\n");
  } else if (res == HL_OK) {
    printf("option file holds %d\n", filed);
  } else {
    return failed("option file", res);
  }
  hl_close(hl);
  return 0;
}
