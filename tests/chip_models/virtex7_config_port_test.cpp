#include "emulator/chips/virtex7_config_port.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace quelt::emu {
namespace {

using Port = Virtex7ConfigPort;

// Each byte's bits reversed, as the port takes a word.
std::uint32_t reversed(std::uint32_t word) {
  std::uint32_t out = 0;
  for (unsigned bit = 0; bit < 32; ++bit)
    if (word & (1u << bit)) out |= 1u << ((bit & ~7u) | (7 - (bit & 7)));
  return out;
}

void send(Port& port, std::initializer_list<std::uint32_t> words) {
  for (std::uint32_t word : words) port.write(Port::kData, reversed(word));
}

void clock_out(Port& port) {
  for (int i = 0; i < 64; ++i) port.write(Port::kData, 0xFFFFFFFF);
}

TEST(Virtex7ConfigPort, SyncsOnTheBitReversedSyncWordWhileEnabled) {
  Port port;
  send(port, {Port::kSyncWord});
  EXPECT_FALSE(port.synced());  // not enabled: ignored
  port.write(Port::kEnable, 1);
  port.write(Port::kData, Port::kSyncWord);  // not reversed: just data
  EXPECT_FALSE(port.synced());
  send(port, {Port::kSyncWord});
  EXPECT_TRUE(port.synced());
  EXPECT_EQ(port.words(), 2u);
}

TEST(Virtex7ConfigPort, DoneRisesOnlyAfterTheStartCommandAndTheStartupClocks) {
  Port port;
  port.write(Port::kEnable, 1);
  // A bitstream cut short after its frames: synced, never started.
  send(port, {0xFFFFFFFF, Port::kSyncWord, Port::kNoop, 0x30004000 | 3, 1, 2, 3});
  clock_out(port);
  EXPECT_EQ(port.read(Port::kDone), 0u);

  port.write(Port::kReset, 1);
  EXPECT_EQ(port.words(), 0u);
  // START inside a frame data packet is data, not a command.
  send(port, {Port::kSyncWord, 0x30004000, 0x50000000 | 2, Port::kWriteCommand, Port::kStart});
  clock_out(port);
  EXPECT_FALSE(port.done());

  port.write(Port::kReset, 1);
  send(port, {Port::kSyncWord, Port::kWriteCommand, Port::kStart});
  send(port, {Port::kNoop, Port::kNoop});
  EXPECT_FALSE(port.done());  // the startup sequence is still running
  send(port, {Port::kWriteCommand, Port::kDesync});
  EXPECT_TRUE(port.done());
  port.write(Port::kReset, 1);
  EXPECT_FALSE(port.done());
}

}  // namespace
}  // namespace quelt::emu
