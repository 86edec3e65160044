// The open string: bus token, then ",option" items (card, channel, type, openprogram).
#pragma once

#include <optional>
#include <string_view>

// Bit that marks an open program given in the open string.
inline constexpr int ov_openprogram_from_string = 0x1000000;

// What the bus token selects (ov_open_setup::devtype): node families, or the USB transport.
inline constexpr int ov_devtype_pci = 0;  // the general PCI families
inline constexpr int ov_devtype_emberkit = 24;
inline constexpr int ov_devtype_breviraw = 23;
inline constexpr int ov_devtype_usb = -1;

// What an open string selects. Fields that the string leaves out keep the caller's values.
struct ov_open_setup {
  int devtype = ov_devtype_pci;
  int card = 0;
  int channel = 0;  // N + 1 for "channel:N"; 0 when no channel was named
  int opentype = 0;
  int openprogram = 0;
};

// Parses `text` into `setup`; false on a syntax error. `setup` holds the defaults and the
// caller's opentype and openprogram on entry.
bool ov_open_string_parse(std::string_view text, ov_open_setup& setup);

// The open string the environment decides on when the caller gives none: ORVEL if set (also
// when empty), else HARLO_CMD unless it names a transport this library does not serve.
std::optional<std::string_view> ov_open_string_from_environment();
