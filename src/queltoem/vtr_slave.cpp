// VTR slave: parameters, mode, and what the slave side received and shows.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "queltoem/control_request.h"
#include "queltoem/option_request.h"

namespace {

struct SlaveMode {
  int mode;
  std::uint32_t command;
};

constexpr SlaveMode slave_modes[] = {
    {0, 0},
    {4, 2},
    {5, 3},
};

auto u32(int value) { return static_cast<std::uint32_t>(value); }
auto s32(std::uint32_t value) { return static_cast<int>(value); }

// Both records name the same fields; the byte arrays are 16 bytes on either side.
template <class To, class From>
void copy_fields(To& to, const From& from, auto convert) {
  to.command_cmd = convert(from.command_cmd);
  to.command_length = convert(from.command_length);
  std::memcpy(to.command_data, from.command_data, sizeof(to.command_data));
  to.command_lost = convert(from.command_lost);
  std::memcpy(to.status_data, from.status_data, sizeof(to.status_data));
  to.status_timecode = convert(from.status_timecode);
  to.status_speed = convert(from.status_speed);
  to.status_userbytes = convert(from.status_userbytes);
  to.flags = convert(from.flags);
  to.edit_preset = convert(from.edit_preset);
  to.edit_inpoint = convert(from.edit_inpoint);
  to.edit_outpoint = convert(from.edit_outpoint);
  to.edit_ainpoint = convert(from.edit_ainpoint);
  to.edit_aoutpoint = convert(from.edit_aoutpoint);
  to.setup_devicetype = convert(from.setup_devicetype);
  to.setup_preroll = convert(from.setup_preroll);
  to.setup_recinhibit = convert(from.setup_recinhibit);
  to.setup_timermode = convert(from.setup_timermode);
  to.setup_postroll = convert(from.setup_postroll);
  to.command_tick_high = convert(from.command_tick_high);
}

static_assert(sizeof(orvel_slaveinfo::command_data) == sizeof(hl_slaveinfo::command_data));
static_assert(sizeof(orvel_slaveinfo::status_data) == sizeof(hl_slaveinfo::status_data));

}  // namespace

extern "C" {

int hl_vtrslave_get(hl_handle* hl, int option, int* pvalue) {
  if (hl == nullptr) return HL_ERROR_HLNULL;
  orvel_option reply{};
  const int result = quelt::option_request(hl, HL_OPTIONCMD_SLAVE_GET, option, 0, &reply);
  quelt::store_result(pvalue, s32(reply.value));
  return result;
}

int hl_vtrslave_set(hl_handle* hl, int option, int value) {
  return quelt::option_request(hl, HL_OPTIONCMD_SLAVE_SET, option, value);
}

int hl_slave(hl_handle* hl, int mode) {
  if (const int state = quelt::handle_error(hl)) return state;
  const auto* found = std::ranges::find(slave_modes, mode, &SlaveMode::mode);
  if (found == std::end(slave_modes)) return HL_ERROR_PARAMETER;
  auto record = quelt::request_record<orvel_slave>();
  record.command = found->command;
  return quelt::exchange(hl, HL_CMD_SLAVE, record);
}

int hl_slaveinfo_get(hl_handle* hl, hl_slaveinfo* slaveinfo, hl_overlapped* poverlapped) {
  if (const int state = quelt::handle_error(hl)) return state;
  if (poverlapped != nullptr) return HL_ERROR_PARAMETER;  // there is no asynchronous form
  if (slaveinfo == nullptr) return HL_ERROR_BUFFER_NULL;
  auto record = quelt::request_record<orvel_slaveinfo>();
  record.flags = u32(slaveinfo->flags);
  const int result = quelt::exchange(hl, HL_CMD_SLAVEINFO_GET, record);
  copy_fields(*slaveinfo, record, s32);
  slaveinfo->command_tick = s32(record.command_tick_low);
  return result;
}

int hl_slaveinfo_set(hl_handle* hl, hl_slaveinfo* slaveinfo) {
  if (const int state = quelt::handle_error(hl)) return state;
  if (slaveinfo == nullptr) return HL_ERROR_BUFFER_NULL;
  auto record = quelt::request_record<orvel_slaveinfo>();
  copy_fields(record, *slaveinfo, u32);
  record.command_tick_low = u32(slaveinfo->command_tick);
  return quelt::exchange(hl, HL_CMD_SLAVEINFO_SET, record);
}

}  // extern "C"
