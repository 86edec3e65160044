/* Lists the boards with their identity and the versions of their modules. */
#include <stdio.h>

#include <quelt_clib.h>
#include <quelt_support.h>

/* A version word: fix in bits 31..24, major 23..16, minor 15..8, patch 7..0. */
static void print_version_word(unsigned word) {
  printf("%u.%u.%u.%u", word >> 16 & 0xFF, word >> 8 & 0xFF, word & 0xFF, word >> 24);
}

static int list_modules(hl_handle* hl) {
  hl_version v;
  int devices = 1;
  for (int d = 0; d < devices; d++) {
    int modules = 1;
    for (int m = 0; m < modules; m++) {
      int res = hl_version_status(hl, &v, sizeof v, d, m, 0);
      if (res != HL_OK) return res;
      devices = v.devicecount;
      modules = v.modulecount;
      printf("  device %d module %d: %-10s %u.%u.%u.%u%s%s\n", d, m, v.module, v.release.v.major,
             v.release.v.minor, v.release.v.patch, v.release.v.fix, v.comment[0] ? "  " : "",
             v.comment);
    }
  }
  return HL_OK;
}

static int show_card(hl_handle* hl, int card) {
  int devtype = 0, serial = 0, hardware = 0;
  int res = hl_query(hl, HL_QUERY_DEVTYPE, 0, &devtype);
  if (res == HL_OK) res = hl_query(hl, HL_QUERY_SERIALNUMBER, 0, &serial);
  if (res == HL_OK) res = hl_query(hl, HL_QUERY_HW_EPLDVERSION, 0, &hardware);
  if (res != HL_OK) return res;
  printf("card %d: %s, serial %d, hardware ", card, hl_support_devtype2string(devtype), serial);
  print_version_word((unsigned)hardware);
  printf("\n");
  return list_modules(hl);
}

int main(void) {
  int found = 0;
  for (int card = 0; card < 8; card++) {
    char setup[32];
    snprintf(setup, sizeof setup, "PCI,card:%d", card);
    hl_handle* hl = NULL;
    int res = hl_openex(&hl, setup, HL_OPENPROGRAM_APPLICATION, HL_OPENTYPE_DEFAULT, 0, 0);
    if (res == HL_ERROR_DEVICENOTFOUND) break; /* card numbers have no gaps */
    if (res == HL_OK) {
      found++;
      res = show_card(hl, card);
      hl_close(hl);
    }
    if (res != HL_OK) printf("card %d: %s\n", card, hl_geterrortext(res));
  }
  printf("%d board(s)\n", found);
  return found > 0 ? 0 : 1;
}
