// The driver's option menu: one labelled entry per menu address.
#include <algorithm>
#include <cstring>

#include "queltoem/control_request.h"

extern "C" int hl_option_menu(hl_handle* hl, int menu, int submenu, int menulabel, char* plabel,
                              int labelsize, int* pvalue, int* pmask) {
  if (const int state = quelt::handle_error(hl)) return state;
  auto record = quelt::request_record<orvel_menu>();
  record.id = ((menu & 0xFFu) << 16) | ((submenu & 0xFFu) << 8) | (menulabel & 0xFFu);
  const int result = quelt::exchange(hl, HL_CMD_MENU, record);

  if (plabel != nullptr && labelsize > 0) {
    // The driver need not terminate its label: never read past the record's 64 bytes.
    const std::size_t length = std::min(strnlen(record.label, sizeof(record.label)),
                                        static_cast<std::size_t>(labelsize - 1));
    std::memcpy(plabel, record.label, length);
    plabel[length] = '\0';
  }
  quelt::store_result(pvalue, static_cast<int>(record.value));
  quelt::store_result(pmask, static_cast<int>(record.mask));
  return result;
}
