// A request record as its caller hands it over: zeroed, stamped with its size and the magic.
#pragma once

#include "quelt_driver.h"

namespace quelt {

// Stamps the header of a record that its caller has zeroed.
template <class Record>
void stamp_request(Record& record) {
  record.base.cmd_size = sizeof(Record);
  record.base.cmd_magic = ORVEL_MAGIC;
}

template <class Record>
Record request_record() {
  Record record{};
  stamp_request(record);
  return record;
}

}  // namespace quelt
