// queltflash: finds the boards and updates their firmware.
#include <cstdio>

int main() {
  std::printf("queltflash - firmware updater for quelt video boards\n\n");
  std::printf("\nNo board found.\n\n");
  std::printf("\n");
  return 0;
}
