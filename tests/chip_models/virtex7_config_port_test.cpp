#include "emulator/chips/virtex7_config_port.h"

#include <gtest/gtest.h>

namespace quelt::emu {
namespace {

using Port = Virtex7ConfigPort;

TEST(Virtex7ConfigPort, DoneRisesOnTheBitReversedSyncWordWhileEnabled) {
  Port port;
  port.write(Port::kData, 0x5599AA66);  // AA 99 55 66, each byte's bits reversed
  EXPECT_FALSE(port.done());            // not enabled: ignored
  port.write(Port::kEnable, 1);
  port.write(Port::kData, Port::kSyncWord);  // not reversed: just data
  EXPECT_EQ(port.read(Port::kDone), 0u);
  port.write(Port::kData, 0x5599AA66);
  EXPECT_EQ(port.read(Port::kDone), 1u);
  EXPECT_EQ(port.words(), 2u);
  port.write(Port::kReset, 1);
  EXPECT_FALSE(port.done());
}

}  // namespace
}  // namespace quelt::emu
