// Every single-bit flip of the header fields of a file written by -w, and what it gives now.
// The CRC covers the image only, so these flips are what the loader's header checks are for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bootstrap/board_table.h"
#include "common/blob_builder.h"
#include "emulated_cards.h"

namespace {

using namespace quelt::test;

enum class Field { devtype, chipid, version, type };

struct FieldBits {
  Field field;
  std::size_t offset;  // in the entry header
  unsigned bits;       // the bits that belong to the field
};
constexpr FieldBits fields[] = {
    {Field::devtype, 0, 12},
    {Field::chipid, 4, 32},
    {Field::version, 8, 32},
    {Field::type, 12, 32},
};

// Entries of the -w file: chip ids 0, 1, 2 in this order.
constexpr std::size_t entry_offsets[] = {0, 24 + 4923810, 24 + 4923810 + 24 + 403026};

struct Expected {
  int result;
  unsigned refused_entry;  // 1-based; 0: the file loads
};

// A flipped device type has no programmer. A flipped chip id is beyond 31, beyond the three
// chips, or the chip of another entry (found at the later of the two). Version and type are
// not covered: they load.
Expected expected(unsigned entry, Field field, unsigned bit) {
  const unsigned number = entry + 1;
  switch (field) {
    case Field::devtype:
      return {HL_ERROR_NOTIMPLEMENTED, number};
    case Field::chipid: {
      const unsigned chipid = entry ^ (1u << bit);
      if (chipid >= 32) return {HL_ERROR_PROGRAM, number};
      if (chipid >= 3) return {HL_ERROR_UNKNOWNFLASH, number};
      return {HL_ERROR_FILEFORMAT, std::max(number, chipid + 1)};
    }
    case Field::version:
    case Field::type:
      return {HL_OK, 0};
  }
  return {};
}

class HeaderFlips : public EmulatedCards {
 protected:
  void SetUp() override {
    ScratchDir dir;
    HandleGuard builtin;
    ASSERT_EQ(bs_init_data(&builtin.pbs, nullptr, 0), 0);
    ASSERT_EQ(bs_write_file(builtin.pbs, (dir / "w.cfg").c_str()), 0);
    file = read_bytes(dir / "w.cfg");
    ASSERT_EQ(file.size(), 5523516u);
  }

  int load(HandleGuard& h, bs_file_report& report) const {
    return quelt::bootstrap::load_blob(&h.pbs, file.data(), file.size(), report);
  }

  Bytes file;
};

// Offset of each slot's image in the handle's copy, its length and version.
std::vector<std::size_t> slots(const bs_handle* pbs) {
  std::vector<std::size_t> out;
  const auto* base = reinterpret_cast<const unsigned char*>(pbs->data);
  for (const bs_chip_image& slot : pbs->cards[0].data)
    if (quelt::bootstrap::slot_filled(slot))
      out.insert(out.end(),
                 {static_cast<std::size_t>(slot.buffer - base), slot.buffersize, slot.version});
    else
      out.insert(out.end(), {0, 0, 0});
  return out;
}

TEST_F(HeaderFlips, WhatEachFlipGives) {
  HandleGuard clean;
  bs_file_report report{};
  ASSERT_EQ(load(clean, report), 0);
  const std::vector<std::size_t> clean_slots = slots(clean.pbs);
  unsigned refused = 0, loaded = 0;
  for (unsigned entry = 0; entry < 3; ++entry) {
    for (const FieldBits& f : fields) {
      for (unsigned bit = 0; bit < f.bits; ++bit) {
        const std::size_t at = entry_offsets[entry] + f.offset + bit / 8;
        const std::string what = "entry " + std::to_string(entry + 1) + " field at " +
                                 std::to_string(f.offset) + " bit " + std::to_string(bit);
        file[at] ^= static_cast<unsigned char>(1u << (bit % 8));
        HandleGuard h;
        report = {};
        const int result = load(h, report);
        const Expected want = expected(entry, f.field, bit);
        EXPECT_EQ(result, want.result) << what;
        EXPECT_EQ(report.entry, want.refused_entry) << what;
        if (result == HL_OK) {
          ++loaded;
          // The same images in the same slots; only a flipped version differs, in that bit.
          std::vector<std::size_t> want_slots = clean_slots;
          if (f.field == Field::version) want_slots[entry * 3 + 2] ^= std::size_t{1} << bit;
          EXPECT_EQ(slots(h.pbs), want_slots) << what;
        } else {
          ++refused;
        }
        file[at] ^= static_cast<unsigned char>(1u << (bit % 8));
      }
    }
  }
  // 3 entries x (12 device type + 32 chip id) refused; 3 x (32 version + 32 type) load.
  EXPECT_EQ(refused, 132u);
  EXPECT_EQ(loaded, 192u);
}

// What a version flip that loads does on a board: the right image in the right area, under a
// version that is off by the flipped bit; the verification passes, since the board reports
// the version it was given.
TEST_F(HeaderFlips, AFlippedVersionIsProgrammedAsItReads) {
  start();
  quelt::emu::Board& board = this->board(0);
  ASSERT_EQ(open(), 0);
  file[entry_offsets[1] + 8] ^= 0x01;  // clock FPGA 7.1.5.0 reads 7.1.4.0
  bs_file_report report{};
  HandleGuard h;
  ASSERT_EQ(load(h, report), 0);
  EXPECT_NE(printed([&] {
              EXPECT_EQ(brevix_update(pbs, &h.pbs->cards[0], 0xFFFFFFFF), 0);
            }).find("Firmware upgrade succeeded."),
            std::string::npos);
  EXPECT_EQ(board.nv_values()["flash4.version"], std::to_string(0x00070104));
  const auto& area = board.nv("flash4", 0x100000);
  EXPECT_TRUE(std::equal(file.begin() + entry_offsets[1] + 24, file.begin() + entry_offsets[2],
                         area.begin()));
}

}  // namespace
