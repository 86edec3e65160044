// hl_openex, hl_open, hl_close: from an open string to an open handle and back.
#include "queltoem/open.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "queltoem/handle_check.h"
#include "queltoem/mapping.h"
#include "queltoem/open_string.h"
#include "queltoem/platform_unix.h"
#include "queltoem/request_record.h"
#include "queltoem/usb_transport.h"
#include "support/version_word.h"

namespace {

constexpr std::array<int, 11> accepted_openprograms = {1, 2, 3, 4, 7, 8, 11, 12, 13, 14, 15};
constexpr std::array<int, 3> version_exempt_openprograms = {13, 14, 15};
constexpr std::array<int, 2> emberkit_exempt_openprograms = {8, 11};

// Open type bits that make the handle a VTR slave handle.
constexpr int opentype_vtrslave = 0xF0;
constexpr int vtrslave_option_ready = 46;

// The library speaks to drivers of version 6.0.x.x.
constexpr int driver_major = 6;
constexpr int driver_minor = 0;

bool contains(std::span<const int> values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

bool openprogram_accepted(int openprogram) {
  return (openprogram & ov_openprogram_from_string) || contains(accepted_openprograms, openprogram);
}

bool version_check_exempt(int openprogram, int devtype) {
  return contains(version_exempt_openprograms, openprogram) ||
         (devtype == ov_devtype_emberkit && contains(emberkit_exempt_openprograms, openprogram));
}

bool driver_version_fits(int driverversion) {
  const auto version = quelt::support::version_parts(static_cast<std::uint32_t>(driverversion));
  return version.major == driver_major && version.minor == driver_minor;
}

int open_transport(hl_handle* hl, const ov_open_setup& setup, int spare) {
  if (setup.devtype == ov_devtype_usb) {
    const int result = usb_driver_open(hl, hl->id, 0, spare);
    if (result == HL_OK) hl->usbdriver = 1;
    return result;
  }
  return ov_driver_open_unix(hl, hl->id, setup.opentype, setup.devtype);
}

// Exchanges the open request (no lock, no sleep retry) and keeps it in openirp.
int exchange_open_request(hl_handle* hl, const ov_open_setup& setup, orvel_open& irp) {
  irp = quelt::request_record<orvel_open>();
  irp.base.cmd_code = HL_CMD_OPEN;
  irp.openprogram = static_cast<std::uint32_t>(setup.openprogram);
  irp.opentype = static_cast<std::uint32_t>(setup.opentype);
  irp.cardindex = static_cast<std::uint32_t>(hl->id);
  irp.channelid = static_cast<std::uint32_t>(setup.channel);
  int result;
  if (hl->usbdriver == 1) {
    result = usb_driver_call(static_cast<usb_handle*>(hl->usbhandle), &irp);
  } else {
    int ticket = 0;
    result = ov_driver_unix_asyncioctl(hl->fd, HL_CMD_OPEN, &irp.base, &ticket);
  }
  static_assert(sizeof irp == sizeof hl->queltoem.openirp);
  std::memcpy(hl->queltoem.openirp, &irp, sizeof irp);
  return result;
}

// Takes the driver's values from the open answer. Returns 0 to go on, else the open's error.
int judge_open_answer(hl_handle* hl, int answer, const orvel_open& irp) {
  if (answer == HL_OK || answer == HL_ACTIVE) {
    hl->queltoem.drivermagic = static_cast<int>(irp.drivermagic);
    hl->queltoem.driverversion = static_cast<int>(irp.driverversion);
    hl->queltoem.cardtype = static_cast<int>(irp.cardtype);
    hl->queltoem.serialnumber = static_cast<int>(irp.serialnumber);
    hl->trace = static_cast<int>(irp.queltoemtrace);
    return HL_OK;
  }
  // A driver without the open request accepts the record magic.
  if (answer == HL_ERROR_NOTIMPLEMENTED) {
    hl->queltoem.drivermagic = ORVEL_MAGIC;
    return HL_OK;
  }
  // Also an undeliverable open request (83): a handle without the driver's magic is useless.
  return answer;
}

void prepare_vtr_slave(hl_handle* hl, int channel) {
  hl_vtrslave_vdcpmemory_map(hl, channel > 0 ? channel - 1 : channel);
  hl_vtrslave_set(hl, vtrslave_option_ready, 1);
}

}  // namespace

extern "C" int internal_hl_internal_openex(hl_handle** psv, const char* setup, int openprogram,
                                           int opentype, int /*timeout*/, int spare) {
  if (!psv) return HL_ERROR_PARAMETER;
  *psv = nullptr;

  ov_open_setup chosen;
  chosen.openprogram = openprogram;
  chosen.opentype = opentype;
  const std::optional<std::string_view> text =
      setup && *setup ? std::optional<std::string_view>(setup) : ov_open_string_from_environment();
  if (text && !ov_open_string_parse(*text, chosen)) return HL_ERROR_HLOPENSTRING;
  if (!openprogram_accepted(chosen.openprogram)) return HL_ERROR_PARAMETER;

  hl_handle* hl = ov_handle_create(chosen.card);
  if (!hl) return HL_ERROR_MALLOC;
  if (const int result = open_transport(hl, chosen, spare)) {
    ov_handle_free(hl);
    return result;
  }

  orvel_open irp;
  const int answer = exchange_open_request(hl, chosen, irp);
  if (const int result = judge_open_answer(hl, answer, irp)) {
    ov_driver_close(hl);
    return result;
  }
  *psv = hl;

  if (chosen.opentype & opentype_vtrslave) prepare_vtr_slave(hl, chosen.channel);
  hl_shared_streambuffer_map(hl);

  if (!version_check_exempt(chosen.openprogram, chosen.devtype) &&
      !driver_version_fits(hl->queltoem.driverversion)) {
    ov_driver_close(hl);
    *psv = nullptr;
    return HL_ERROR_DRIVER_MISMATCH;
  }
  return HL_OK;
}

extern "C" int hl_openex(hl_handle** psv, const char* setup, int openprogram, int opentype,
                         int timeout, int spare) {
  return internal_hl_internal_openex(psv, setup, openprogram, opentype, timeout, spare);
}

extern "C" hl_handle* internal_hl_internal_open(const char* setup) {
  hl_handle* hl = nullptr;
  if (hl_openex(&hl, setup, 1, 0, 0, 99999) != HL_OK) {
    if (hl) hl_close(hl);
    return nullptr;
  }
  return hl;
}

extern "C" hl_handle* hl_open(const char* setup) { return internal_hl_internal_open(setup); }

extern "C" int ov_driver_close(hl_handle* hl) {
  if (const int refused = quelt::handle_error(hl)) return refused;
  hl_vtrslave_vdcpmemory_unmap(hl);
  hl_shared_streambuffer_unmap(hl);
  hl->magic = 0;
  if (hl->usbdriver == 1) {
    usb_driver_close(static_cast<usb_handle*>(hl->usbhandle));
  } else {
    ov_driver_unix_closenode(hl->fd);
  }
  ov_handle_free(hl);
  return HL_OK;
}

extern "C" int hl_close(hl_handle* hl) {
  if (const int refused = quelt::handle_error(hl)) return refused;
  ov_driver_close(hl);
  return HL_OK;
}
