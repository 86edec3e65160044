#include <stdio.h>

#include <quelt_bootstrap.h>

/* The first entry of the built-in board table, through the bootstrap library. */
int main(void) {
  bs_handle* pbs = NULL;
  char name[BS_DESCRIPTION_SIZE] = "";
  int devtype = -1;
  int res = bs_init_data(&pbs, NULL, 0);
  if (res == 0) res = bs_get_supported_info(pbs, 0, name, &devtype);
  bs_free(pbs);
  printf("%d %s %d\n", res, name, devtype);
  return 0;
}
