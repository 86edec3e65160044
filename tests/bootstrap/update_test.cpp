#include <string>
#include <vector>

#include "common/blob_builder.h"
#include "emulated_cards.h"

namespace {

using namespace quelt::test;

struct Call {
  bs_device_setup* setup;
  unsigned chipid;
};
std::vector<Call> calls;

int recording_programmer(bs_handle*, bs_device_setup* setup, unsigned chipid) {
  calls.push_back({setup, chipid});
  return HL_ERROR_TIMEOUT;
}

class Update : public EmulatedCards {
 protected:
  void SetUp() override { calls.clear(); }

  std::string update() {
    return printed([&] { result = bs_update(pbs); });
  }
  int result = -1;
};

TEST_F(Update, UnservedDeviceTypeIsSkipped) {
  start("velorahdmi:devtype=23");
  const quelt::emu::Board& board = this->board(0);
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(update(), "\nSkipped BreviX\n");
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(sent(board, HL_CMD_JTAG).empty());
}

TEST_F(Update, ProgrammerRunsForAllChipsWithoutAPrompt) {
  start("velorahdmi:serial=77");
  pbs->cards[0].update = recording_programmer;
  pbs->bnoprompt = 1;
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(update(), "\n 'Velora HDMI' (77) Current Firmware: 3.1.0.0\n");
  EXPECT_EQ(result, HL_ERROR_TIMEOUT);  // the programmer's error, unchanged
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].setup, &pbs->cards[0]);
  EXPECT_EQ(calls[0].chipid, 0xFFFFFFFFu);
}

// bs_flash_chip leaves a wildcard entry without a programmer; it must never be called.
TEST_F(Update, EntryWithoutProgrammerIsPassedOver) {
  ScratchDir dir;
  write_bytes(dir / "cpld.bit", pattern(64, 1));
  bs_handle* loaded = nullptr;
  printed([&] {
    ASSERT_EQ(bs_flash_chip(&loaded, (dir / "cpld.bit").c_str(), 0), HL_ERROR_NOTIMPLEMENTED);
  });
  start("velorahdmi", loaded);
  pbs->bnoprompt = 1;
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(update(), "\nSkipped Velora HDMI\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(bs_update_device(pbs, pbs->hl), 0);
  EXPECT_EQ(bs_update_device_chip(pbs, pbs->hl, 0), 0);
}

TEST_F(Update, SilentFormsChooseByExactDeviceType) {
  const Bytes bytes = blob({{26, 0, 1, bit_image(100, 1)}, {26, 2, 1, pattern(8, 2)}});
  bs_handle* loaded = nullptr;
  ASSERT_EQ(bs_init_data(&loaded, const_cast<unsigned char*>(bytes.data()),
                         static_cast<unsigned>(bytes.size())),
            0);
  start("velorahdmi", loaded);
  pbs->cards[0].update = recording_programmer;
  ASSERT_EQ(open(), 0);
  hl_handle* card = pbs->hl;

  CapturedOutput output;
  EXPECT_EQ(bs_update_device(pbs, card), HL_ERROR_TIMEOUT);
  EXPECT_EQ(bs_update_device_chip(pbs, card, 1), HL_ERROR_TIMEOUT);
  EXPECT_EQ(bs_update_device_chip(pbs, card, 2), HL_ERROR_PARAMETER);
  EXPECT_EQ(output.text(), "");  // nothing printed, nothing asked
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].chipid, 0xFFFFFFFFu);
  EXPECT_EQ(calls[1].chipid, 2u);  // chip index 1 is the second filled slot

  // The wildcard type does not serve the silent forms.
  pbs->cards[0].devtype = 0xFFF;
  EXPECT_EQ(bs_update_device(pbs, card), 0);
  EXPECT_EQ(bs_update_device_chip(pbs, card, 0), 0);
  EXPECT_EQ(calls.size(), 2u);

  EXPECT_EQ(bs_update_device(nullptr, card), HL_ERROR_PARAMETER);
  EXPECT_EQ(bs_update_device(pbs, nullptr), HL_ERROR_HLNULL);
  EXPECT_EQ(bs_update_device_chip(pbs, nullptr, 0), HL_ERROR_HLNULL);
}

// The caller of the silent forms opened the library handle and closes it after bs_free.
TEST_F(Update, FreeLeavesTheCallersLibraryHandleOpen) {
  start();
  pbs->cards[0].update = recording_programmer;
  char setup[] = "PCI,card:0";
  hl_handle* callers = nullptr;
  ASSERT_EQ(hl_openex(&callers, setup, 14, 0, 0, 0), 0);
  EXPECT_EQ(bs_update_device(pbs, callers), HL_ERROR_TIMEOUT);
  bs_free(pbs);
  pbs = nullptr;
  EXPECT_EQ(emulator().open_descriptors(), 1u);
  EXPECT_EQ(hl_close(callers), 0);
  EXPECT_EQ(emulator().open_descriptors(), 0u);
}

}  // namespace
