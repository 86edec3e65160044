// Jacks: names and numbers, status, queries and options.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "queltoem/control_request.h"

namespace {

constexpr int jack_info_size = sizeof(hl_jack_info);

orvel_jack jack_record(std::uint32_t command, int jack) {
  auto record = quelt::request_record<orvel_jack>();
  record.command = command;
  record.jack = static_cast<std::uint32_t>(jack);
  return record;
}

// Reads one value of a jack; the output follows the record also after a failure.
int jack_value(hl_handle* hl, orvel_jack record, int* pvalue) {
  const int state = quelt::handle_error(hl);
  if (state == HL_ERROR_HLNULL) return state;
  const int result = state == HL_OK ? quelt::exchange(hl, HL_CMD_JACK, record) : state;
  quelt::store_result(pvalue, state == HL_OK ? static_cast<int>(record.value) : 0);
  return result;
}

// The reply's name, never more than the record holds, cut to the caller's buffer.
void copy_name(const orvel_jack& record, char* pstring, int stringsize) {
  if (pstring == nullptr || stringsize <= 0) return;
  std::memset(pstring, 0, static_cast<std::size_t>(stringsize));
  const std::size_t length = std::min(strnlen(record.string, sizeof(record.string)),
                                      static_cast<std::size_t>(stringsize - 1));
  std::memcpy(pstring, record.string, length);
}

}  // namespace

extern "C" {

int hl_jack_find(hl_handle* hl, int jack, char* pstring, int stringsize, int* pjack) {
  if (const int state = quelt::handle_error(hl)) return state;
  if (jack == -1) {
    auto record = jack_record(HL_JACKCMD_NUMBER, 0);
    if (pstring != nullptr) {
      std::memcpy(record.string, pstring, strnlen(pstring, sizeof(record.string) - 1));
    }
    const int result = quelt::exchange(hl, HL_CMD_JACK, record);
    quelt::store_result(pjack, static_cast<int>(record.value));
    return result;
  }
  auto record = jack_record(HL_JACKCMD_NAME, jack);
  const int result = quelt::exchange(hl, HL_CMD_JACK, record);
  copy_name(record, pstring, stringsize);
  return result;
}

int hl_jack_status(hl_handle* hl, int jack, hl_jack_info* pinfo) {
  if (const int state = quelt::handle_error(hl)) return state;
  auto record = jack_record(HL_JACKCMD_STATUS, jack);
  const int result = quelt::exchange(hl, HL_CMD_JACK, record);
  if (result == HL_OK && pinfo != nullptr) {
    pinfo->size = jack_info_size;
    pinfo->version = 0;
    pinfo->channel = static_cast<int>(record.channel);
    pinfo->card2host = static_cast<int>(record.card2host);
  }
  return result;
}

int hl_jack_query(hl_handle* hl, int jack, int query_code, int param, int* pvalue) {
  auto record = jack_record(HL_JACKCMD_QUERY, jack);
  record.option = static_cast<std::uint32_t>(query_code);
  record.param = static_cast<std::uint32_t>(param);
  return jack_value(hl, record, pvalue);
}

int hl_jack_option_get(hl_handle* hl, int jack, int option, int* pvalue) {
  auto record = jack_record(HL_JACKCMD_OPTION_GET, jack);
  record.option = static_cast<std::uint32_t>(option);
  return jack_value(hl, record, pvalue);
}

int hl_jack_option_set(hl_handle* hl, int jack, int option, int value) {
  if (const int state = quelt::handle_error(hl)) return state;
  auto record = jack_record(HL_JACKCMD_OPTION_SET, jack);
  record.option = static_cast<std::uint32_t>(option);
  record.value = static_cast<std::uint32_t>(value);
  return quelt::exchange(hl, HL_CMD_JACK, record);
}

int hl_jack_assign(hl_handle* hl, int /*jack*/, int /*channel*/) {
  if (const int state = quelt::handle_error(hl)) return state;
  return HL_ERROR_OBSOLETE;
}

}  // extern "C"
