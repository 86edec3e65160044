// Raw VTR commands written in hexadecimal, and their replies as text.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "queltoem/control_request.h"

namespace {

constexpr int command_digits = 3;
constexpr std::size_t max_data = ORVEL_VTR_DATA;

struct RawCommand {
  std::uint32_t command = 0;
  std::uint32_t length = 0;
  unsigned char data[max_data] = {};
};

std::optional<unsigned> hex_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return std::nullopt;
}

enum class Parse { ok, no_digits, too_long };

// Three digits of command, then data bytes of two digits each; other characters do not count,
// and a last unpaired digit is dropped.
Parse parse(std::string_view text, RawCommand& raw) {
  int digits = 0;
  unsigned pending = 0;
  for (const char c : text) {
    const auto digit = hex_value(c);
    if (!digit) continue;
    if (digits < command_digits) {
      // From the top nibble down, so that a short command is not taken as its low digits.
      raw.command |= *digit << (4 * (command_digits - 1 - digits));
    } else if ((digits - command_digits) % 2 == 0) {
      pending = *digit;
    } else {
      if (raw.length == max_data) return Parse::too_long;
      raw.data[raw.length++] = static_cast<unsigned char>((pending << 4) | *digit);
    }
    ++digits;
  }
  return digits == 0 ? Parse::no_digits : Parse::ok;
}

// "%03x" and " %02x" per byte: at most 3 + 16 * 3 characters and the terminator.
void format_reply(const orvel_masterraw& record, char* replystr) {
  char* out = replystr;
  out += std::sprintf(out, "%03x", record.reply_command & 0xFFFu);
  const std::uint32_t count = std::min<std::uint32_t>(record.reply_length, max_data);
  for (std::uint32_t i = 0; i < count; ++i) out += std::sprintf(out, " %02x", record.reply_data[i]);
}

}  // namespace

extern "C" int hl_vtrmaster_raw(hl_handle* hl, const char* cmdstr, char* replystr) {
  if (const int state = quelt::handle_error(hl)) return state;
  if (cmdstr == nullptr || *cmdstr == '\0') return HL_ERROR_PARAMETER;
  RawCommand raw;
  if (parse(cmdstr, raw) != Parse::ok) return HL_ERROR_PARAMETER;

  auto record = quelt::request_record<orvel_masterraw>();
  record.backnowledge = replystr != nullptr ? 1 : 0;
  record.vtr_command = raw.command;
  record.vtr_length = raw.length;
  std::copy_n(raw.data, raw.length, record.vtr_data);
  const int result = quelt::exchange(hl, HL_CMD_MASTERRAW, record);
  if (replystr != nullptr) {
    replystr[0] = '\0';
    if (result == HL_OK) format_reply(record, replystr);
  }
  return result;
}
