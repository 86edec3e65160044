#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/written_text.h"

namespace quelt::support::test {
namespace {

// A conversion that writes into a caller's buffer, with its longest text and the buffer size
// that holds it.
struct Writer {
  const char* name;
  std::function<void(char*, int)> write;
  int size;
  const char* longest;
};

const Writer writers[] = {
    {"preset", [](char* b, int n) { hl_support_preset2string(0xFFF, b, n); },
     HL_SUPPORT_PRESET_SIZE, "VT123456789abcdefgK"},
    {"vtrinfo", [](char* b, int n) { hl_support_vtrinfo2string(b, n, -1); },
     HL_SUPPORT_VTRINFO_SIZE,
     "Offline Standby Stop Eject Rewind Forward Record Play Jog Var Shuttle CassetteOut "
     "RefVideoMissing TapeTrouble HardError Local "},
    {"analog", [](char* b, int n) { hl_support_analog2string(0x3420, b, n); },
     HL_SUPPORT_ANALOG_SIZE, "colorbar forcentsc blacklevel7.5 YUVS "},
    {"iomode", [](char* b, int n) { hl_support_iomode2string(0x1558A0A, b, n); },
     HL_SUPPORT_IOMODE_SIZE, "YUV422STEREO/HEAD/601/CLIPYUV422STEREO/HEAD/601"},
    {"syncmode", [](char* b, int n) { hl_support_syncmode2string(0x100003, b, n); },
     HL_SUPPORT_SYNC_SIZE, "sdtv-genlock digital"},
    {"syncmode numeric", [](char* b, int n) { hl_support_syncmode2string(-1, b, n); },
     HL_SUPPORT_SYNC_SIZE, "mode=65535(ffffffff)"},
    {"syncout", [](char* b, int n) { hl_support_syncout2string(0xFF2003, b, n); },
     HL_SUPPORT_SYNC_SIZE, "hvttl hfvf module 25.5v"},
    {"syncout numeric", [](char* b, int n) { hl_support_syncout2string(0xFF20FF, b, n); },
     HL_SUPPORT_SYNC_SIZE, "mode=255(00ff20ff) module 25.5v"},
};

TEST(BufferBounds, StatedSizeHoldsTheLongestText) {
  for (const Writer& w : writers) {
    EXPECT_EQ(written(w.write, w.size), w.longest) << w.name;
    EXPECT_LE(static_cast<int>(std::string(w.longest).size()), w.size - 1) << w.name;
  }
  EXPECT_EQ(std::string(writers[3].longest).size() + 1, std::size_t{HL_SUPPORT_IOMODE_SIZE});
  EXPECT_EQ(std::string(writers[7].longest).size() + 1, std::size_t{HL_SUPPORT_SYNC_SIZE});
}

// A smaller buffer gets the text cut to size - 1 characters and terminated; nothing is written
// past it, and a size below 1 or a null buffer gets nothing.
TEST(BufferBounds, SmallerBuffersGetACutText) {
  constexpr int guard = 16;
  for (const Writer& w : writers) {
    const std::string longest = w.longest;
    for (int size = 0; size <= w.size; ++size) {
      std::string buffer(static_cast<std::size_t>(size + guard), '#');
      w.write(buffer.data(), size);
      EXPECT_EQ(buffer.substr(static_cast<std::size_t>(size)), std::string(guard, '#'))
          << w.name << " " << size;
      if (size > 0) {
        EXPECT_EQ(std::string(buffer.c_str()),
                  longest.substr(0, static_cast<std::size_t>(size - 1)))
            << w.name << " " << size;
      }
    }
    std::string untouched(guard, '#');
    w.write(untouched.data(), -5);
    EXPECT_EQ(untouched, std::string(guard, '#')) << w.name;
    w.write(nullptr, w.size);
  }
}

}  // namespace
}  // namespace quelt::support::test
