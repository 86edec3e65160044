// One formatted line into the driver's trace log (request 39).
#include <cstdarg>
#include <cstdio>

#include "queltoem/request_record.h"
#include "queltoem/requests.h"

extern "C" void hl_trace(hl_handle* hl, const char* string, ...) {
  if (string == nullptr) return;
  auto record = quelt::request_record<orvel_debugdump>();
  va_list args;
  va_start(args, string);
  // The caller's format is passed through, as by any printf-like call.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::vsnprintf(record.buffer, sizeof record.buffer, string, args);
#pragma GCC diagnostic pop
  va_end(args);
  // Nothing to report to: a trace that cannot be sent is simply not logged.
  ov_driver_call(hl, HL_CMD_TRACE, &record);
}
