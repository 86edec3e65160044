// The named open programs and open types send what their numbers and open string words send.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/emulated_card.h"
#include "quelt_clib.h"

namespace {

class NamedConstants : public quelt::test::EmulatedCard {
 protected:
  void SetUp() override { start("generic"); }

  // The open request that an open sent, as the handle keeps it.
  orvel_open opened(const char* setup, int openprogram, int opentype) {
    hl_handle* handle = nullptr;
    EXPECT_EQ(hl_openex(&handle, setup, openprogram, opentype, 0, 0), HL_OK) << setup;
    orvel_open irp{};
    if (handle == nullptr) return irp;
    static_assert(sizeof irp == sizeof handle->queltoem.openirp);
    std::memcpy(&irp, handle->queltoem.openirp, sizeof irp);
    hl_close(handle);
    return irp;
  }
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
  start("generic:driverversion=5.0.0.0");
  hl_handle* handle = nullptr;
  EXPECT_EQ(hl_openex(&handle, "PCI", HL_OPENPROGRAM_APPLICATION, 0, 0, 0),
            HL_ERROR_DRIVER_MISMATCH);
  EXPECT_EQ(handle, nullptr);
  ASSERT_EQ(hl_openex(&handle, "PCI", HL_OPENPROGRAM_UPDATER, 0, 0, 0), HL_OK);
  hl_close(handle);
}

}  // namespace
