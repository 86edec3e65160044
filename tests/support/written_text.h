// Runs a conversion that writes into a caller's buffer and returns what it wrote.
#pragma once

#include <string>

#include "quelt_clib.h"
#include "quelt_support.h"

namespace quelt::support::test {

// `write(buffer, size)` fills a generous buffer; the text is what precedes the terminator.
template <typename Write>
std::string written(Write write, int size = 256) {
  std::string buffer(static_cast<std::size_t>(size), '#');
  write(buffer.data(), size);
  return buffer.substr(0, buffer.find('\0'));
}

inline std::string preset_text(int preset) {
  return written([&](char* b, int n) { hl_support_preset2string(preset, b, n); });
}
inline std::string vtrinfo_text(int info) {
  return written([&](char* b, int n) { hl_support_vtrinfo2string(b, n, info); });
}
inline std::string analog_text(int mode) {
  return written([&](char* b, int n) { hl_support_analog2string(mode, b, n); });
}
inline std::string iomode_text(int iomode) {
  return written([&](char* b, int n) { hl_support_iomode2string(iomode, b, n); });
}
inline std::string syncmode_text(int syncmode) {
  return written([&](char* b, int n) { hl_support_syncmode2string(syncmode, b, n); });
}
inline std::string syncout_text(int syncout) {
  return written([&](char* b, int n) { hl_support_syncout2string(syncout, b, n); });
}

// The parsers take char*; tests hand them copies so that a parser that wrote would be caught.
inline int videomode_of(std::string text, int offset = 0) {
  return hl_support_string2videomode(text.data(), offset);
}
inline int iomode_of(std::string text, int offset = 0) {
  return hl_support_string2iomode(text.data(), offset);
}

}  // namespace quelt::support::test
