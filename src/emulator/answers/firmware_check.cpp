// Request 96: current and recommended firmware, from the keys "firmware" and "recommended"
// (dotted versions) and the card family's board words "firmware.b0" to "firmware.b5".
#include <array>
#include <string>

#include "emulator/answers/record_fields.h"
#include "emulator/handlers.h"
#include "quelt_setup.h"
#include "support/version_word.h"

namespace quelt::emu {

int answer_firmware_check(Board& board, Exchange& exchange) {
  auto* record = exchange.as<orvel_firmware_check>();
  if (record == nullptr) return HL_ERROR_PARAMETER;
  const BoardConfig& config = board.config();
  const support::VersionParts current = support::version_parts(config.version("firmware", 0));
  const support::VersionParts recommended =
      support::version_parts(config.version("recommended", config.version("firmware", 0)));
  record->version_major = current.major;
  record->version_minor = current.minor;
  record->version_patch = current.patch;
  record->version_fix = current.fix;
  record->recommended_major = recommended.major;
  record->recommended_minor = recommended.minor;
  record->recommended_patch = recommended.patch;
  record->recommended_fix = recommended.fix;
  record->cardtype = board.cardtype;
  for (int i = 0; i < 6; ++i) {
    record->board.words[i] = config.number("firmware.b" + std::to_string(i), 0);
  }
  return HL_OK;
}

}  // namespace quelt::emu
