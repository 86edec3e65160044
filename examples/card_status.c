/* Reads the state of a board and its monitoring values: card number as argument, default 0. */
#include <stdio.h>
#include <stdlib.h>

#include <quelt_clib.h>
#include <quelt_support.h>

static void show_status(hl_handle* hl) {
  hl_info info = {0};
  int res = hl_status(hl, &info);
  if (res != HL_OK) printf("status: %s\n", hl_geterrortext(res)); /* some fields still hold */
  char sync[HL_SUPPORT_SYNC_SIZE];
  hl_support_syncmode2string(info.sync, sync, sizeof sync);
  printf("video: %s, %d x %d, %d bits, %d.%03d Hz, sync %s\n",
         hl_support_videomode2string(info.config), info.xsize, info.ysize, info.nbit,
         info.video.framerate_mHz / 1000, info.video.framerate_mHz % 1000, sync);
  printf("memory: %d frames, %d KiB, state %s\n", info.setup.nframes, info.setup.ramsize,
         hl_support_devmode2string(info.video.state));
}

static void show_clock(hl_handle* hl) {
  hl_clock_info clock;
  int res = hl_realtimeclock(hl, 0, &clock, 0);
  if (res != HL_OK && res != HL_ERROR_WRONG_TIME) {
    printf("clock: %s\n", hl_geterrortext(res));
    return;
  }
  printf("clock: %04d-%02d-%02d %02d:%02d:%02d%s\n", clock.year, clock.month, clock.day,
         clock.hours, clock.minutes, clock.seconds, res == HL_OK ? "" : " (not set)");
}

static void show_monitoring(hl_handle* hl) {
  static const int queries[] = {HL_QUERY_TEMPERATURE, HL_QUERY_FANSPEED, HL_QUERY_VOLTAGE_1V2,
                                HL_QUERY_VOLTAGE_3V3, HL_QUERY_VOLTAGE_12V0};
  for (size_t i = 0; i < sizeof queries / sizeof queries[0]; i++) {
    int value = 0;
    int res = hl_query(hl, queries[i], 0, &value);
    const char* label = hl_query_value2string(hl, queries[i], value);
    if (res == HL_OK) {
      printf("%s: %d\n", label, value);
    } else {
      printf("%s: not reported (%s)\n", label, hl_geterrortext(res));
    }
  }
}

static void show_firmware(hl_handle* hl) {
  char current[64], recommended[64];
  int res = hl_version_check_firmware(hl, current, sizeof current, recommended, sizeof recommended);
  /* "---": the card family has no text form; the result still compares the versions. */
  printf("firmware: %s, recommended %s: %s\n", current, recommended,
         res == HL_OK ? "up to date" : hl_geterrortext(res));
}

int main(int argc, char** argv) {
  char setup[32];
  snprintf(setup, sizeof setup, "PCI,card:%d", argc > 1 ? atoi(argv[1]) : 0);
  hl_handle* hl = NULL;
  int res = hl_openex(&hl, setup, HL_OPENPROGRAM_APPLICATION, HL_OPENTYPE_DEFAULT, 0, 0);
  if (res != HL_OK) {
    printf("%s: %s\n", setup, hl_geterrortext(res));
    return 1;
  }
  show_status(hl);
  show_clock(hl);
  show_monitoring(hl);
  show_firmware(hl);
  hl_close(hl);
  return 0;
}
