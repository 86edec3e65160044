// Pieces shared by the synchronous and the asynchronous request paths.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quelt_clib.h"

// Entry checks of a request: 10, 11, 1 for a null record, 166 for a record magic other than
// ORVEL_MAGIC, 4 for a cmd_size smaller than the header; 0 when the request may go out.
int ov_request_check(const hl_handle* hl, const void* record);

// Word `index` of the record (4 and 5 are the first two after the header), or 0 when the
// record's cmd_size does not reach it.
std::uint32_t ov_request_word(const orvel_base* record, std::size_t index);
bool ov_request_word_fits(const orvel_base* record, std::size_t index);

// One exchange on the handle's transport (USB or the device node).
int ov_request_exchange(hl_handle* hl, int code, orvel_base* record);

// Repeats `attempt` while the driver answers 219, pausing 100 ms through hl_usleep after each
// such answer, at most 150 times; returns the last answer.
template <class Attempt>
int ov_request_retry_asleep(hl_handle* hl, Attempt&& attempt) {
  constexpr int attempts = 150;
  constexpr int pause_usec = 100000;
  int result = HL_ERROR_SLEEPING;
  for (int i = 0; i < attempts; ++i) {
    result = attempt();
    if (result != HL_ERROR_SLEEPING) break;
    hl_usleep(hl, pause_usec);
  }
  return result;
}
