// Version status (request 63): the grid of devices and modules, the library as module 0.
#include <cstring>

#include "queltoem/build_stamp.h"
#include "queltoem/handle_check.h"
#include "queltoem/queries.h"
#include "queltoem/request_record.h"
#include "queltoem/requests.h"
#include "queltoem/text_copy.h"
#include "support/version_word.h"

namespace {

void describe_library(hl_version& version) {
  std::strcpy(version.module, "clib-oem");
  quelt::support::set_release(version, quelt_library_version);
  version.comment[0] = '\0';
  version.time.time = dateortime(0);
  version.date.date = dateortime(1);
}

}  // namespace

extern "C" int hl_version_status(hl_handle* hl, hl_version* pversion, int /*versionsize*/,
                                 int deviceid, int moduleid, int /*spare*/) {
  if (int error = quelt::handle_error(hl)) return error;
  if (pversion == nullptr) return HL_ERROR_PARAMETER;
  std::memset(pversion, 0, sizeof *pversion);
  auto record = quelt::request_record<orvel_versions>();
  record.deviceid = static_cast<uint32_t>(deviceid);
  record.moduleid = static_cast<uint32_t>(moduleid == 0 ? 0 : moduleid - 1);
  if (int error = ov_driver_call(hl, HL_CMD_VERSIONS, &record)) return error;

  quelt::support::set_release(*pversion, record.version);
  quelt::copy_cut(pversion->module, sizeof pversion->module, quelt::bounded_text(record.module));
  quelt::copy_cut(pversion->comment, sizeof pversion->comment, quelt::bounded_text(record.comment));
  pversion->devicecount = static_cast<int>(record.devicecount);
  pversion->modulecount = static_cast<int>(record.modulecount) + 1;
  pversion->time.time = static_cast<int>(record.time);
  pversion->date.date = static_cast<int>(record.date);
  pversion->flags = static_cast<int>(record.flags);
  if (moduleid == 0) describe_library(*pversion);
  return HL_OK;
}

extern "C" int hl_get_version(hl_handle*, hl_version*, int) { return HL_ERROR_NOTIMPLEMENTED; }
