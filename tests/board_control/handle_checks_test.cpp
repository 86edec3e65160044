// Every control call refuses a null handle with 10 and a handle that is not open with 11,
// before anything reaches the driver.
#include <functional>

#include "control_fixture.h"

namespace quelt::test {
namespace {

using HandleChecksTest = ControlTest;

TEST_F(HandleChecksTest, NullAndClosedHandlesAreRefused) {
  int value = 0;
  int list[4] = {};
  int count = 4;
  std::uint64_t tick = 0;
  char text[64] = "12 34";
  char reply[64];
  hl_jack_info jack{};
  hl_jack_memoryinfo memory{};
  hl_jack_memoryinfo* memories[] = {&memory};
  hl_jack_matrixinfo matrix{};
  hl_slaveinfo slave{};
  unsigned char length = 0;
  const std::function<int(hl_handle*)> calls[] = {
      [&](hl_handle* handle) { return hl_option_get(handle, 1, &value); },
      [&](hl_handle* handle) { return hl_option_set(handle, 1, 1); },
      [&](hl_handle* handle) { return hl_option_setat(handle, 1, 1, 1); },
      [&](hl_handle* handle) { return hl_option_menu(handle, 0, 0, 0, text, 4, &value, &value); },
      [&](hl_handle* handle) { return hl_tracevalue_get(handle, 1, &value); },
      [&](hl_handle* handle) { return hl_tracevalue_set(handle, 1, 1); },
      [&](hl_handle* handle) { return hl_option_save(handle, 1, 1); },
      [&](hl_handle* handle) { return hl_option_load(handle, 1, &value); },
      [&](hl_handle* handle) { return hl_option_file_write(handle, 0, 1, 1); },
      [&](hl_handle* handle) { return hl_option_file_read(handle, 0, 1, -1, nullptr); },
      [&](hl_handle* handle) { return hl_goto(handle, 1); },
      [&](hl_handle* handle) { return hl_position(handle, 1, 0, 0, 0); },
      [&](hl_handle* handle) { return hl_inpoint(handle, 1); },
      [&](hl_handle* handle) { return hl_outpoint(handle, 1); },
      [&](hl_handle* handle) { return hl_preset(handle, 1); },
      [&](hl_handle* handle) { return hl_pulldown(handle, 0, 1); },
      [&](hl_handle* handle) { return hl_live(handle); },
      [&](hl_handle* handle) { return hl_colorbar(handle); },
      [&](hl_handle* handle) { return hl_black(handle); },
      [&](hl_handle* handle) { return hl_stop(handle); },
      [&](hl_handle* handle) { return hl_showinput(handle, 1, 0); },
      [&](hl_handle* handle) { return hl_sync(handle, 1); },
      [&](hl_handle* handle) { return hl_sync_output(handle, 1); },
      [&](hl_handle* handle) { return hl_videomode(handle, 0x2F); },
      [&](hl_handle* handle) { return hl_option(handle, 68, 0x2F); },
      [&](hl_handle* handle) { return hl_jack_find(handle, -1, text, 4, &value); },
      [&](hl_handle* handle) { return hl_jack_status(handle, 0, &jack); },
      [&](hl_handle* handle) { return hl_jack_query(handle, 0, 1, 0, &value); },
      [&](hl_handle* handle) { return hl_jack_option_get(handle, 0, 1, &value); },
      [&](hl_handle* handle) { return hl_jack_option_set(handle, 0, 1, 1); },
      [&](hl_handle* handle) { return hl_jack_assign(handle, 0, 0); },
      [&](hl_handle* handle) { return hl_jack_memorysetup(handle, 1, memories, 1, &value, 0); },
      [&](hl_handle* handle) { return hl_jack_matrix(handle, 0, 1, 1, 0, &matrix); },
      [&](hl_handle* handle) { return hl_vtrmaster(handle, 0, 0); },
      [&](hl_handle* handle) { return hl_vtrmaster_get(handle, 0, &value, &value); },
      [&](hl_handle* handle) { return hl_vtrslave_get(handle, 0, &value); },
      [&](hl_handle* handle) { return hl_slave(handle, 0); },
      [&](hl_handle* handle) { return hl_vtrcontrol64(handle, 0, 1, 0, 0, &tick, &value, 0); },
      [&](hl_handle* handle) { return hl_vtrcontrol(handle, 0, 0, 0, 0, &value, &value, 0); },
      [&](hl_handle* handle) { return hl_vtredit(handle, 0, 0); },
      [&](hl_handle* handle) {
        return hl_vtrmaster_info(handle, &value, &value, reply, &tick, &tick);
      },
      [&](hl_handle* handle) { return hl_vtrmaster_raw(handle, text, reply); },
      [&](hl_handle* handle) { return hl_slaveinfo_get(handle, &slave, nullptr); },
      [&](hl_handle* handle) { return hl_slaveinfo_set(handle, &slave); },
      [&](hl_handle* handle) {
        return hl_slaveinfo_vdcp(handle, &tick, &tick, reply, &length, &value, &value);
      },
      [&](hl_handle* handle) {
        return hl_slaveinfo_displaylist(handle, &tick, &tick, list, list, list, list, nullptr,
                                        &count, &value, &value, reply, list);
      },
  };
  hl_handle unopened = *hl;
  unopened.magic = 0;
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i](nullptr), HL_ERROR_HLNULL);
    EXPECT_EQ(calls[i](&unopened), HL_ERROR_HLMAGIC);
  }
  EXPECT_EQ(requests(), 0u);
}

}  // namespace
}  // namespace quelt::test
