// The three Velora HDMI images linked into the program, and the version texts of the two FPGA
// images. Each image runs from its symbol up to, not including, its _end symbol.
#pragma once

#include <cstdint>
#include <span>

extern "C" {
extern const unsigned char fx100t_top_7_6_3_1_bit[];
extern const unsigned char fx100t_top_7_6_3_1_bit_end[];
extern const unsigned char clock_7_1_5_bit[];
extern const unsigned char clock_7_1_5_bit_end[];
extern const unsigned char firmware_velora_20150513_sea[];
extern const unsigned char firmware_velora_20150513_sea_end[];

extern char* velorahdmi_virtex5_version;
extern char* velorahdmi_spartan3_version;
}

namespace quelt::brevix {

// The linked bytes between a start and an end symbol.
inline std::span<const unsigned char> linked_image(const unsigned char* start,
                                                   const unsigned char* end) {
  const auto length =
      reinterpret_cast<std::uintptr_t>(end) - reinterpret_cast<std::uintptr_t>(start);
  return {start, static_cast<std::size_t>(length)};
}

inline std::span<const unsigned char> virtex5_image() {
  return linked_image(fx100t_top_7_6_3_1_bit, fx100t_top_7_6_3_1_bit_end);
}
inline std::span<const unsigned char> spartan3_image() {
  return linked_image(clock_7_1_5_bit, clock_7_1_5_bit_end);
}
inline std::span<const unsigned char> firmware_image() {
  return linked_image(firmware_velora_20150513_sea, firmware_velora_20150513_sea_end);
}

}  // namespace quelt::brevix
