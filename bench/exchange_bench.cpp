// What one register read costs: in the chip model alone; as a program makes it, hl_csrr
// through the library, the platform seam and the emulator's exchange, with the request log on
// (as by default) and off; and the library's own part, with a driver that answers at once.
#include <benchmark/benchmark.h>

#include "emulator/emulator.h"
#include "emulator/models/tarsel.h"
#include "quelt_clib.h"
#include "quelt_platform.h"
#include "queltoem/quelt_private_csr.h"

namespace {

constexpr std::uint32_t kFlashStatus = 0x160050;  // RDSR1 of SPI flash chip 0

void ChipModelRead(benchmark::State& state) {
  quelt::emu::Emulator emulator("tarsel");
  quelt::emu::Board& board = emulator.board(0);
  for (auto _ : state) benchmark::DoNotOptimize(board.read_register(kFlashStatus));
}
BENCHMARK(ChipModelRead);

// Card 0 of the installed emulator, or nullptr (the benchmark then reports the error).
hl_handle* open_card(benchmark::State& state) {
  hl_handle* hl = nullptr;
  char setup[] = "PCI,card:0";
  if (hl_openex(&hl, setup, 14, 0, 0, 0) == HL_OK) return hl;
  state.SkipWithError("open failed");
  return nullptr;
}

// Argument: 1 with the request log, 0 without.
void CsrrThroughTheLibrary(benchmark::State& state) {
  quelt::emu::Emulator emulator("tarsel");
  if (state.range(0) == 0) emulator.board(0).log_limit = 0;
  emulator.install();
  hl_handle* hl = open_card(state);
  if (!hl) return;
  for (auto _ : state) benchmark::DoNotOptimize(hl_csrr(hl, kFlashStatus, 0));
  hl_close(hl);
  state.SetLabel(state.range(0) ? "log on" : "log off");
}
BENCHMARK(CsrrThroughTheLibrary)->Arg(1)->Arg(0);

int answer_at_once(int, unsigned long, void* record) {
  static_cast<orvel_base*>(record)->cmd_reply = HL_OK;
  return 0;
}

void CsrrWithAnInstantDriver(benchmark::State& state) {
  quelt::emu::Emulator emulator("tarsel");
  emulator.install();
  hl_handle* hl = open_card(state);
  if (!hl) return;
  static ov_platform_ops instant;
  instant = *ov_platform();
  instant.ioctl = answer_at_once;
  const ov_platform_ops* emulated = ov_platform_set(&instant);
  for (auto _ : state) benchmark::DoNotOptimize(hl_csrr(hl, kFlashStatus, 0));
  ov_platform_set(emulated);
  hl_close(hl);
}
BENCHMARK(CsrrWithAnInstantDriver);

}  // namespace
