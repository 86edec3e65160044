// Stand-in for the option record until the request protocol branch lands; removed at that merge.
#pragma once

#include "quelt_driver.h"

extern "C" {
typedef struct orvel_option {
  orvel_base base;
  uint32_t command;
  uint32_t option;
  uint32_t value;
  uint32_t value_high;
} orvel_option;
QUELT_LAYOUT(sizeof(orvel_option) == 32);
}
