// tarsel_update: the chip table, the bridge revision rules and the version skip, against the
// emulated board.
#include <cstdio>

#include "common/case_name.h"
#include "tarsel_fixture.h"

namespace tarsel_test {
namespace {

using Part = TarselModel::Part;

constexpr unsigned kAll = 0xFFFFFFFF;
constexpr unsigned kOwnForm = 0;
constexpr unsigned kSvf = 1;

// The images of the entry, one slot per chip id; records which chips were asked for.
std::vector<unsigned>& asked() {
  static std::vector<unsigned> chips;
  return chips;
}

int slot_provider(bs_device_setup* psetup, unsigned int chipid, unsigned int* ptype,
                  unsigned int* pversion, char* pdescription, unsigned char** pbuffer,
                  unsigned int* pbuffersize) {
  asked().push_back(chipid);
  const bs_chip_image& slot = psetup->data[chipid];
  if (slot.buffer == nullptr) return -1;
  if (ptype) *ptype = slot.type;
  if (pversion) *pversion = slot.version;
  if (pdescription) std::snprintf(pdescription, BS_DESCRIPTION_SIZE, "chip %u", chipid);
  if (pbuffer) *pbuffer = slot.buffer;
  if (pbuffersize) *pbuffersize = slot.buffersize;
  return 0;
}

class TarselUpdate : public TarselBoard {
 protected:
  void start(const std::string& keys = "") {
    open(keys);
    entry.name = "Tarsel";
    entry.devtype = 28;
    entry.bitfile = slot_provider;
    entry.update = tarsel_update;
    asked().clear();
  }
  void give(unsigned chipid, Bytes& image, unsigned type = kOwnForm,
            unsigned version = 0x00010000) {
    entry.data[chipid] = {image.data(), static_cast<unsigned>(image.size()), version, type};
  }
  int update(unsigned singlechipid, std::string* out = nullptr) {
    int result = 0;
    std::string o = printed([&] { result = tarsel_update(pbs, &entry, singlechipid); });
    if (out != nullptr) *out = o;
    return result;
  }
  std::uint32_t eeprom_word0() { return model().bridge().eeprom_word(0); }
  bool programmed(Part part, const Bytes& image) {
    auto* device = model().machxo2(part);
    return device != nullptr && std::equal(image.begin(), image.end(), device->flash().begin());
  }

  bs_device_setup entry{};
  Bytes cpld = Bytes(32, 0x3C);
  Bytes plx2 = Bytes(8, 0x22);
  Bytes plx8 = Bytes(8, 0x88);
  Bytes svf = Bytes(16, 'S');
};

struct Revision {
  const char* name;
  const char* bridge;
  unsigned singlechipid;
  int result;
  std::vector<unsigned> asked;
  std::uint32_t eeprom;
};

class TarselRevision : public TarselUpdate, public ::testing::WithParamInterface<Revision> {};

TEST_P(TarselRevision, ServesOnlyTheBridgeOfItsRevision) {
  const Revision& c = GetParam();
  start(std::string("bridge=") + c.bridge);
  give(2, plx2);
  give(8, plx8);
  std::string out;
  EXPECT_EQ(update(c.singlechipid, &out), c.result);
  EXPECT_EQ(asked(), c.asked);
  EXPECT_EQ(eeprom_word0(), c.eeprom);
  EXPECT_EQ(out.find("skipped"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TarselRevision,
    ::testing::Values(Revision{"BA", "0xBA", kAll, HL_OK, {0, 1, 2, 3, 4, 5, 6, 7, 9}, 0x22222222},
                      Revision{"CA", "0xCA", 10, HL_OK, {0, 1, 3, 4, 5, 6, 7, 8, 9}, 0x88888888},
                      Revision{"Unknown", "0x00", kAll, HL_ERROR_UNKNOWNFLASH, {}, 0xFFFFFFFF}),
    quelt::test::CaseName());

TEST_F(TarselUpdate, SingleBridgeChipOfTheOtherRevisionReturnsAtOnce) {
  start("bridge=0xCA");
  give(2, plx2);
  std::string out;
  EXPECT_EQ(update(2, &out), HL_OK);
  EXPECT_TRUE(asked().empty());
  EXPECT_EQ(out, "\n");
}

struct Currency {
  const char* name;
  bool force;
  unsigned board_version;
  unsigned image_version;
  bool programmed;
};

class TarselCurrency : public TarselUpdate, public ::testing::WithParamInterface<Currency> {};

TEST_P(TarselCurrency, SkipsAChipThatIsAlreadyCurrentUnlessForced) {
  const Currency& c = GetParam();
  start();
  pbs->bforce = c.force;
  set_chip_version("pcie", c.board_version);
  give(2, plx2, kOwnForm, c.image_version);
  std::string out;
  EXPECT_EQ(update(2, &out), HL_OK);
  EXPECT_EQ(model().bridge().eeprom_writes() > 0, c.programmed);
  bool skipped = out.find("  'chip 2' skipped. Already up-to-date.\n") != std::string::npos;
  EXPECT_EQ(skipped, !c.programmed) << out;
}

INSTANTIATE_TEST_SUITE_P(Cases, TarselCurrency,
                         ::testing::Values(Currency{"Current", false, 0x00020100, 0x00020100,
                                                    false},
                                           Currency{"Older", false, 0x00020000, 0x00020100, true},
                                           Currency{"NeverReported", false, 0, 0, true},
                                           Currency{"Forced", true, 0x00020100, 0x00020100, true}),
                         quelt::test::CaseName());

TEST_F(TarselUpdate, SkippedChipLetsTheUpdateGoOn) {
  start();
  set_chip_version("cpld", 0x00010000);
  give(0, cpld);
  give(2, plx2);
  std::string out;
  EXPECT_EQ(update(kAll, &out), HL_OK);
  EXPECT_NE(out.find("'chip 0' skipped"), std::string::npos);
  EXPECT_FALSE(programmed(Part::cpld, cpld));
  EXPECT_EQ(eeprom_word0(), 0x22222222u);
}

struct Fitted {
  const char* name;
  const char* ral;
  const char* sdi3g;
};

class TarselOptionalParts : public TarselUpdate, public ::testing::WithParamInterface<Fitted> {};

TEST_P(TarselOptionalParts, AbsentPartCountsAsDone) {
  const Fitted& c = GetParam();
  start(std::string("ralpresent=") + c.ral + ",sdi3gpresent=" + c.sdi3g);
  Bytes ral(16, 0x70), sdi3g(16, 0x90);
  give(7, ral);
  give(9, sdi3g);
  EXPECT_EQ(update(kAll), HL_OK);
  EXPECT_EQ(programmed(Part::ral, ral), std::string(c.ral) == "1");
  EXPECT_EQ(programmed(Part::sdi3g, sdi3g), std::string(c.sdi3g) == "1");
  EXPECT_EQ(asked().back(), 9u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TarselOptionalParts,
                         ::testing::Values(Fitted{"WithoutRal", "0", "1"},
                                           Fitted{"WithoutSdi3g", "1", "0"}),
                         quelt::test::CaseName());

TEST_F(TarselUpdate, SvfImageEndsTheRunAfterTheChipsBeforeIt) {
  start();
  Bytes fpga(8192, 0x5A);
  give(0, cpld);
  give(1, fpga);
  give(2, plx2);
  give(3, svf, kSvf);
  give(4, svf, kSvf);
  EXPECT_EQ(update(kAll), HL_ERROR_NOTIMPLEMENTED);
  EXPECT_EQ(asked(), (std::vector<unsigned>{0, 1, 2, 3}));
  EXPECT_TRUE(programmed(Part::cpld, cpld));
  EXPECT_EQ(model().flash().image(0, fpga.size()), fpga);
  EXPECT_EQ(eeprom_word0(), 0x22222222u);
  // The player did not succeed, so the follow-up writes of chip 3 never came.
  EXPECT_EQ(board().registers.count(0x100018), 0u);
  EXPECT_EQ(board().registers.count(0x100014), 0u);
}

struct Kind {
  const char* name;
  unsigned chipid;
  unsigned type;
  int result;
};

class TarselImageKind : public TarselUpdate, public ::testing::WithParamInterface<Kind> {};

TEST_P(TarselImageKind, DecidesTheProgrammerOfAMachxo2Part) {
  const Kind& c = GetParam();
  start();
  give(c.chipid, cpld, c.type);
  std::string out;
  EXPECT_EQ(update(c.chipid, &out), c.result);
  Part part = c.chipid == 0 ? Part::cpld : Part::sdi3g;
  EXPECT_EQ(programmed(part, cpld), c.result == HL_OK);
  if (c.result != HL_OK) {
    EXPECT_TRUE(model().machxo2(part)->frames().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TarselImageKind,
                         ::testing::Values(Kind{"CpldOwnForm", 0, kOwnForm, HL_OK},
                                           Kind{"CpldSvf", 0, kSvf, HL_ERROR_NOTIMPLEMENTED},
                                           Kind{"CpldOther", 0, 2, HL_ERROR_PROGRAM},
                                           Kind{"Sdi3gOther", 9, 7, HL_ERROR_PROGRAM}),
                         quelt::test::CaseName());

TEST_F(TarselUpdate, ProviderErrorIsTheResult) {
  start();
  entry.bitfile = [](bs_device_setup*, unsigned int, unsigned int*, unsigned int*, char*,
                     unsigned char**, unsigned int*) -> int { return HL_ERROR_UNKNOWNFLASH; };
  EXPECT_EQ(update(kAll), HL_ERROR_UNKNOWNFLASH);
  EXPECT_EQ(board().register_writes(), 0u);
}

}  // namespace
}  // namespace tarsel_test
