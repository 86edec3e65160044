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
      [&](hl_handle* hl) { return hl_option_get(hl, 1, &value); },
      [&](hl_handle* hl) { return hl_option_set(hl, 1, 1); },
      [&](hl_handle* hl) { return hl_option_setat(hl, 1, 1, 1); },
      [&](hl_handle* hl) { return hl_option_menu(hl, 0, 0, 0, text, 4, &value, &value); },
      [&](hl_handle* hl) { return hl_tracevalue_get(hl, 1, &value); },
      [&](hl_handle* hl) { return hl_tracevalue_set(hl, 1, 1); },
      [&](hl_handle* hl) { return hl_option_save(hl, 1, 1); },
      [&](hl_handle* hl) { return hl_option_load(hl, 1, &value); },
      [&](hl_handle* hl) { return hl_option_file_write(hl, 0, 1, 1); },
      [&](hl_handle* hl) { return hl_option_file_read(hl, 0, 1, -1, nullptr); },
      [&](hl_handle* hl) { return hl_goto(hl, 1); },
      [&](hl_handle* hl) { return hl_position(hl, 1, 0, 0, 0); },
      [&](hl_handle* hl) { return hl_inpoint(hl, 1); },
      [&](hl_handle* hl) { return hl_outpoint(hl, 1); },
      [&](hl_handle* hl) { return hl_preset(hl, 1); },
      [&](hl_handle* hl) { return hl_pulldown(hl, 0, 1); },
      [&](hl_handle* hl) { return hl_live(hl); },
      [&](hl_handle* hl) { return hl_colorbar(hl); },
      [&](hl_handle* hl) { return hl_black(hl); },
      [&](hl_handle* hl) { return hl_stop(hl); },
      [&](hl_handle* hl) { return hl_showinput(hl, 1, 0); },
      [&](hl_handle* hl) { return hl_sync(hl, 1); },
      [&](hl_handle* hl) { return hl_sync_output(hl, 1); },
      [&](hl_handle* hl) { return hl_videomode(hl, 0x2F); },
      [&](hl_handle* hl) { return hl_option(hl, 68, 0x2F); },
      [&](hl_handle* hl) { return hl_jack_find(hl, -1, text, 4, &value); },
      [&](hl_handle* hl) { return hl_jack_status(hl, 0, &jack); },
      [&](hl_handle* hl) { return hl_jack_query(hl, 0, 1, 0, &value); },
      [&](hl_handle* hl) { return hl_jack_option_get(hl, 0, 1, &value); },
      [&](hl_handle* hl) { return hl_jack_option_set(hl, 0, 1, 1); },
      [&](hl_handle* hl) { return hl_jack_assign(hl, 0, 0); },
      [&](hl_handle* hl) { return hl_jack_memorysetup(hl, 1, memories, 1, &value, 0); },
      [&](hl_handle* hl) { return hl_jack_matrix(hl, 0, 1, 1, 0, &matrix); },
      [&](hl_handle* hl) { return hl_vtrmaster(hl, 0, 0); },
      [&](hl_handle* hl) { return hl_vtrmaster_get(hl, 0, &value, &value); },
      [&](hl_handle* hl) { return hl_vtrslave_get(hl, 0, &value); },
      [&](hl_handle* hl) { return hl_slave(hl, 0); },
      [&](hl_handle* hl) { return hl_vtrcontrol64(hl, 0, 1, 0, 0, &tick, &value, 0); },
      [&](hl_handle* hl) { return hl_vtrcontrol(hl, 0, 0, 0, 0, &value, &value, 0); },
      [&](hl_handle* hl) { return hl_vtredit(hl, 0, 0); },
      [&](hl_handle* hl) { return hl_vtrmaster_info(hl, &value, &value, reply, &tick, &tick); },
      [&](hl_handle* hl) { return hl_vtrmaster_raw(hl, text, reply); },
      [&](hl_handle* hl) { return hl_slaveinfo_get(hl, &slave, nullptr); },
      [&](hl_handle* hl) { return hl_slaveinfo_set(hl, &slave); },
      [&](hl_handle* hl) { return hl_slaveinfo_vdcp(hl, &tick, &tick, reply, &length, &value, &value); },
      [&](hl_handle* hl) {
        return hl_slaveinfo_displaylist(hl, &tick, &tick, list, list, list, list, nullptr, &count, &value,
                                        &value, reply, list);
      },
  };
  hl_handle closed = *hl_;
  closed.magic = 0;
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i](nullptr), HL_ERROR_HLNULL);
    EXPECT_EQ(calls[i](&closed), HL_ERROR_HLMAGIC);
  }
  EXPECT_EQ(requests(), 0u);
}

}  // namespace
}  // namespace quelt::test
