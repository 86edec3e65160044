// Opening a card by index and reading its identity and module versions into the handle.
#include <cstdio>
#include <cstring>

#include "boards/version_status.h"
#include "bootstrap/board_table.h"
#include "support/version_word.h"

namespace {

constexpr int open_program = 14;
constexpr std::size_t open_string_size = 64;

constexpr const char* step_open = "opening the card";
constexpr const char* step_version_status = "reading the version status";

struct IdentityQuery {
  int code;
  const char* name;
  int bs_handle::*field;
  const char* step;
};
constexpr IdentityQuery identity_queries[] = {
    {HL_QUERY_DEVTYPE, "HL_QUERY_DEVTYPE", &bs_handle::devtype, "reading the device type"},
    {HL_QUERY_SERIALNUMBER, "HL_QUERY_SERIALNUMBER", &bs_handle::serial,
     "reading the serial number"},
    {HL_QUERY_HW_EPLDVERSION, "HL_QUERY_HW_EPLDVERSION", &bs_handle::version,
     "reading the hardware version"},
};

int query_identity(bs_handle* pbs, const char** pstep) {
  for (const IdentityQuery& q : identity_queries) {
    if (const int res = hl_query(pbs->hl, q.code, 0, &(pbs->*q.field))) {
      std::printf("hl_query(%s) failed: %s\n", q.name, hl_geterrortext(res));
      *pstep = q.step;
      return res;
    }
  }
  return HL_OK;
}

void append_chip_version(bs_handle* pbs, const hl_version& record) {
  bs_chip_version& entry = pbs->chipversions[pbs->chipversioncount++];
  std::snprintf(entry.name, sizeof entry.name, "%.*s", static_cast<int>(sizeof record.module),
                record.module);
  entry.version = static_cast<int>(quelt::support::release_word(record));
}

int read_chip_versions(bs_handle* pbs) {
  pbs->chipversioncount = 0;
  return quelt::boards::walk_version_status(pbs->hl, BS_CHIP_VERSIONS,
                                            [pbs](int, int, const hl_version& record) {
                                              append_chip_version(pbs, record);
                                              return HL_OK;
                                            });
}

int device_info(bs_handle* pbs, const char** pstep) {
  if (const int res = query_identity(pbs, pstep)) return res;
  const int res = read_chip_versions(pbs);
  if (res) *pstep = step_version_status;
  return res;
}

}  // namespace

extern "C" int bs_get_device_info(bs_handle* pbs) {
  const char* step = nullptr;
  return device_info(pbs, &step);
}

extern "C" int bs_open(bs_handle* pbs, unsigned int cardindex, unsigned int cardtype) {
  return bs_open_report(pbs, cardindex, cardtype, nullptr);
}

extern "C" int bs_open_report(bs_handle* pbs, unsigned int cardindex, unsigned int cardtype,
                              const char** pstep) {
  const char* unused = nullptr;
  if (!pstep) pstep = &unused;
  *pstep = nullptr;
  if (!pbs) return HL_ERROR_PARAMETER;
  // A card whose identity could not be read stays open in hl (main does not close it); release
  // it before the handle is replaced, or its descriptor would leak.
  if (pbs->hl) {
    hl_close(pbs->hl);
    pbs->hl = nullptr;
  }
  char setup[open_string_size] = {};
  if (cardtype == 0) std::snprintf(setup, sizeof setup, "PCI,card:%u", cardindex);
  const int res = hl_openex(&pbs->hl, setup, open_program, 0, 0, 0);
  if (res == HL_OK) {
    pbs->cardindex = static_cast<int>(cardindex);
    return device_info(pbs, pstep);
  }
  *pstep = step_open;
  if (res != HL_ERROR_DEVICENOTFOUND)
    std::printf("hl_openex(%s) failed: %s\n", setup, hl_geterrortext(res));
  return res;
}

extern "C" void bs_close(bs_handle* pbs) {
  if (!pbs) return;
  hl_close(pbs->hl);
  pbs->hl = nullptr;
  pbs->devtype = 0;
  pbs->serial = 0;
  pbs->version = 0;
}
