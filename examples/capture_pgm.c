/* Captures one input frame into host memory by DMA and writes its luma as a PGM file.
 * Usage: capture_pgm FILE [CARD] */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <quelt_clib.h>

static int failed(const char* what, int res) {
  printf("%s: %s\n", what, hl_geterrortext(res));
  return 1;
}

/* 8-bit 4:2:2 lines hold U Y0 V Y1 per two pixels: the luma is every second byte. */
static int write_pgm(const char* path, const unsigned char* frame, int xsize, int ysize,
                     int lineoffset) {
  FILE* f = fopen(path, "wb");
  if (!f) return 0;
  fprintf(f, "P5\n%d %d\n255\n", xsize, ysize);
  for (int y = 0; y < ysize; y++) {
    const unsigned char* line = frame + (size_t)y * (size_t)lineoffset;
    for (int x = 0; x < xsize; x++) fputc(line[2 * x + 1], f);
  }
  return fclose(f) == 0;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s FILE [CARD]\n", argv[0]);
    return 2;
  }
  char setup[32];
  snprintf(setup, sizeof setup, "PCI,card:%d", argc > 2 ? atoi(argv[2]) : 0);
  hl_handle* hl = NULL;
  int res = hl_openex(&hl, setup, HL_OPENPROGRAM_APPLICATION, HL_OPENTYPE_DEFAULT, 0, 0);
  if (res != HL_OK) return failed(setup, res);

  hl_capture_info info;
  if ((res = hl_capture_status(hl, &info)) != HL_OK) return failed("capture status", res);
  if ((info.storagemode & (HL_MODE_COLORMASK | HL_MODE_NBITMASK)) != 0) {
    printf("the input is not stored as 8-bit YUV 4:2:2\n");
    return 1;
  }
  unsigned char* buffer = malloc((size_t)info.maxbuffersize);
  if (!buffer) return failed("buffer", HL_ERROR_MALLOC);

  /* Asynchronous: the capture starts, the DMA runs, hl_memory_dma_ready() waits for it. */
  hl_overlapped overlapped;
  memset(&overlapped, 0, sizeof overlapped);
  int start = hl_capture(hl, (char*)buffer, info.maxbuffersize, info.lineoffset, NULL, NULL, NULL,
                         NULL, NULL, 0, &overlapped);
  if ((res = hl_memory_dma_ready(hl, &overlapped, start)) != HL_OK) return failed("capture", res);
  int xsize = 0, ysize = 0;
  uint64_t tick = 0;
  res = hl_capture_ready64(hl, &overlapped, &xsize, &ysize, &tick, NULL);
  if (res != HL_OK) return failed("capture result", res);
  int lineoffset = info.lineoffset >= 2 * xsize ? info.lineoffset : 2 * xsize;
  if ((long long)lineoffset * ysize > info.maxbuffersize) {
    printf("the frame (%d x %d) does not fit the buffer\n", xsize, ysize);
    return 1;
  }
  if (!write_pgm(argv[1], buffer, xsize, ysize, lineoffset)) {
    printf("cannot write %s\n", argv[1]);
    return 1;
  }
  printf("captured %d x %d at tick %llu into %s\n", xsize, ysize, (unsigned long long)tick,
         argv[1]);
  free(buffer);
  hl_close(hl);
  return 0;
}
