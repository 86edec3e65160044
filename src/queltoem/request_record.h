// A request record as its caller hands it over: zeroed, stamped with its size and the magic.
#pragma once

#include "quelt_driver.h"

namespace quelt {

template <class Record>
Record request_record() {
  Record record{};
  record.base.cmd_size = sizeof(Record);
  record.base.cmd_magic = ORVEL_MAGIC;
  return record;
}

}  // namespace quelt
