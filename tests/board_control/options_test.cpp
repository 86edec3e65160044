// Options, trace values, timed options, the option menu, and the driver's option store.
#include <functional>
#include <string>

#include "control_fixture.h"
#include "emulator/answers/option_state.h"

namespace quelt::test {
namespace {

using OptionsTest = ControlTest;

struct OptionCall {
  const char* name;
  std::function<int(hl_handle*)> call;
  std::uint32_t command;
  std::uint32_t option;
  std::uint32_t value;
};

TEST_F(OptionsTest, EachCallSendsItsCommand) {
  int out = 0;
  int high = 0;
  const OptionCall calls[] = {
      {"get", [&](hl_handle* handle) { return hl_option_get(handle, 68, &out); }, 0, 68, 0},
      {"set", [](hl_handle* handle) { return hl_option_set(handle, 68, 0x2F); }, 1, 68, 0x2F},
      {"load", [&](hl_handle* handle) { return hl_option_load(handle, 5, &out); }, 2, 5, 0},
      {"save", [](hl_handle* handle) { return hl_option_save(handle, 5, 7); }, 3, 5, 7},
      {"slave get", [&](hl_handle* handle) { return hl_vtrslave_get(handle, 46, &out); }, 4, 46, 0},
      {"master get", [&](hl_handle* handle) { return hl_vtrmaster_get(handle, 37, &out, &high); },
       6, 37, 0},
      {"master", [](hl_handle* handle) { return hl_vtrmaster(handle, 20, -1); }, 7, 20, 0xFFFFFFFF},
      {"trace get", [&](hl_handle* handle) { return hl_tracevalue_get(handle, 3, &out); }, 8, 3, 0},
      {"trace set", [](hl_handle* handle) { return hl_tracevalue_set(handle, 3, 9); }, 9, 3, 9},
  };
  state<emu::OptionState>().stored[5] = 1;  // so that the load succeeds
  for (const OptionCall& c : calls) {
    SCOPED_TRACE(c.name);
    board().log.clear();
    EXPECT_EQ(c.call(hl), HL_OK);
    const auto records = sent<orvel_option>(HL_CMD_OPTION);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].base.cmd_size, sizeof(orvel_option));
    EXPECT_EQ(records[0].command, c.command);
    EXPECT_EQ(records[0].option, c.option);
    EXPECT_EQ(records[0].value, c.value);
  }
}

TEST_F(OptionsTest, ValuesComeBackFromTheDriver) {
  ASSERT_EQ(hl_option_set(hl, 64, 3), HL_OK);
  ASSERT_EQ(hl_tracevalue_set(hl, 2, 0x55), HL_OK);
  int value = -1;
  EXPECT_EQ(hl_option_get(hl, 64, &value), HL_OK);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(hl_tracevalue_get(hl, 2, &value), HL_OK);
  EXPECT_EQ(value, 0x55);
  EXPECT_EQ(hl_option_get(hl, 999, nullptr), HL_OK);
}

TEST_F(OptionsTest, ReadValueFollowsTheRecordAfterAFailure) {
  board().faults.fail.push_back({HL_CMD_OPTION, 1, HL_ERROR_WRONGMODE});
  int value = -1;
  EXPECT_EQ(hl_option_get(hl, 64, &value), HL_ERROR_WRONGMODE);
  EXPECT_EQ(value, 0);

  hl_handle unopened = *hl;
  unopened.magic = 0;
  value = -1;
  EXPECT_EQ(hl_option_get(&unopened, 64, &value), HL_ERROR_HLMAGIC);
  EXPECT_EQ(value, 0);
  value = -1;
  EXPECT_EQ(hl_option_get(nullptr, 64, &value), HL_ERROR_HLNULL);
  EXPECT_EQ(value, -1);
}

TEST_F(OptionsTest, TimedOptionCarriesTheTimeInTwoWords) {
  ASSERT_EQ(hl_option_setat64(hl, 68, 0x2F, 0x123456789AULL), HL_OK);
  ASSERT_EQ(hl_option_setat(hl, 64, 1, -2), HL_OK);
  const auto records = sent<orvel_option_at>(HL_CMD_OPTION_AT);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].base.cmd_size, 100u);
  EXPECT_EQ(records[0].command, 0u);
  EXPECT_EQ(records[0].option, 68u);
  EXPECT_EQ(records[0].value, 0x2Fu);
  EXPECT_EQ(records[0].when_low, 0x3456789Au);
  EXPECT_EQ(records[0].when_high, 0x12u);
  // A 32-bit time is widened with its sign.
  EXPECT_EQ(records[1].when_low, 0xFFFFFFFEu);
  EXPECT_EQ(records[1].when_high, 0xFFFFFFFFu);
}

TEST_F(OptionsTest, MenuEntryIsAddressedAndItsLabelCut) {
  ASSERT_EQ(hl_option_set(hl, 64, 2), HL_OK);
  char label[8];
  std::memset(label, 'x', sizeof(label));
  int value = 0;
  int mask = 0;
  EXPECT_EQ(hl_option_menu(hl, 0, 1, 0, label, 5, &value, &mask), HL_OK);
  EXPECT_STREQ(label, "Sync");
  EXPECT_EQ(label[5], 'x');
  EXPECT_EQ(value, 2);
  EXPECT_EQ(mask, 0xFF);
  EXPECT_EQ(sent<orvel_menu>(HL_CMD_MENU).at(0).id, 0x000100u);
  EXPECT_EQ(sent<orvel_menu>(HL_CMD_MENU).at(0).base.cmd_size, 108u);
}

TEST_F(OptionsTest, MenuLabelThatFillsTheRecordIsNotReadPastIt) {
  const std::string full(64, 'L');
  state<emu::OptionState>().menu[0x020304] = {full, 68, 1};
  char label[100];
  std::memset(label, 'x', sizeof(label));
  EXPECT_EQ(hl_option_menu(hl, 2, 3, 4, label, sizeof(label), nullptr, nullptr), HL_OK);
  EXPECT_EQ(std::string(label), full);

  // An unknown entry fails and leaves an empty label.
  EXPECT_EQ(hl_option_menu(hl, 9, 9, 9, label, sizeof(label), nullptr, nullptr),
            HL_ERROR_PARAMETER);
  EXPECT_STREQ(label, "");
}

TEST_F(OptionsTest, DriverStoreIsUsedWhenItExists) {
  ASSERT_EQ(hl_option_save(hl, 5, 7), HL_OK);
  int value = 0;
  EXPECT_EQ(hl_option_load(hl, 5, &value), HL_OK);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(state<emu::OptionState>().stored.at(5), 7u);
}

}  // namespace
}  // namespace quelt::test
