// The named open programs and open types send what their numbers and open string words send.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "emulator/emulator.h"
#include "quelt_clib.h"

namespace {

class NamedConstants : public ::testing::Test {
 protected:
  void SetUp() override {
    emu = std::make_unique<quelt::emu::Emulator>("generic");
    ASSERT_EQ(emu->error(), "");
    emu->install();
  }
  void TearDown() override { emu.reset(); }

  // The open request that an open sent, as the handle keeps it.
  orvel_open opened(const char* setup, int openprogram, int opentype) {
    hl_handle* hl = nullptr;
    EXPECT_EQ(hl_openex(&hl, setup, openprogram, opentype, 0, 0), HL_OK) << setup;
    orvel_open irp{};
    if (hl == nullptr) return irp;
    static_assert(sizeof irp == sizeof hl->queltoem.openirp);
    std::memcpy(&irp, hl->queltoem.openirp, sizeof irp);
    hl_close(hl);
    return irp;
  }

  std::unique_ptr<quelt::emu::Emulator> emu;
};

TEST_F(NamedConstants, OpenTypesAreTheWordsOfTheOpenString) {
  const struct {
    const char* word;
    int opentype;
  } cases[] = {
      {"default", HL_OPENTYPE_DEFAULT},
      {"output", HL_OPENTYPE_OUTPUT},
      {"input", HL_OPENTYPE_INPUT},
      {"capture", HL_OPENTYPE_CAPTURE},
      {"waitforclose", HL_OPENTYPE_WAITFORCLOSE},
      {"noio", HL_OPENTYPE_NOIO},
  };
  for (const auto& c : cases) {
    const std::string setup = std::string("PCI,type:") + c.word;
    const orvel_open by_word = opened(setup.c_str(), HL_OPENPROGRAM_UPDATER, 0);
    const orvel_open by_name = opened("PCI", HL_OPENPROGRAM_UPDATER, c.opentype);
    EXPECT_EQ(by_word.opentype, by_name.opentype) << c.word;
    EXPECT_EQ(by_name.opentype, static_cast<std::uint32_t>(c.opentype)) << c.word;
  }
}

TEST_F(NamedConstants, OpenProgramsAreSentAsGiven) {
  EXPECT_EQ(opened("PCI", HL_OPENPROGRAM_APPLICATION, 0).openprogram, 1u);
  EXPECT_EQ(opened("PCI", HL_OPENPROGRAM_UPDATER, 0).openprogram, 14u);
  EXPECT_EQ(opened("PCI,openprogram:14", HL_OPENPROGRAM_APPLICATION, 0).openprogram,
            static_cast<std::uint32_t>(HL_OPENPROGRAM_UPDATER | HL_OPENPROGRAM_FROMSTRING));
}

TEST_F(NamedConstants, OnlyTheUpdaterProgramOpensWithAnotherDriverVersion) {
  emu = std::make_unique<quelt::emu::Emulator>("generic:driverversion=5.0.0.0");
  emu->install();
  hl_handle* hl = nullptr;
  EXPECT_EQ(hl_openex(&hl, "PCI", HL_OPENPROGRAM_APPLICATION, 0, 0, 0), HL_ERROR_DRIVER_MISMATCH);
  EXPECT_EQ(hl, nullptr);
  ASSERT_EQ(hl_openex(&hl, "PCI", HL_OPENPROGRAM_UPDATER, 0, 0, 0), HL_OK);
  hl_close(hl);
}

}  // namespace
