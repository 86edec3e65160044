// The board's capture capabilities and current frame size.
#include <cstdint>

#include "queltoem/handle_check.h"
#include "queltoem/request_record.h"
#include "queltoem/requests.h"

namespace {

// What a board that does not answer is taken to offer: one PAL frame of 8-bit 4:2:2.
constexpr orvel_captureinfo kDefaultCaptureInfo{{},  1,   0x40000000, 829440, 720,
                                                576, 720, 576,        1440,   {}};

void report(hl_capture_info& info, const orvel_captureinfo& r) {
  info.version = static_cast<int>(r.version);
  info.storagemode = static_cast<int>(r.storagemode);
  info.maxbuffersize = static_cast<int>(r.maxbuffersize);
  info.maxxsize = static_cast<int>(r.maxxsize);
  info.maxysize = static_cast<int>(r.maxysize);
  info.xsize = static_cast<int>(r.xsize);
  info.ysize = static_cast<int>(r.ysize);
  info.lineoffset = static_cast<int>(r.lineoffset);
}

}  // namespace

extern "C" int hl_capture_status(hl_handle* hl, hl_capture_info* pinfo) {
  if (int err = quelt::handle_error(hl)) return err;
  if (pinfo == nullptr) return HL_ERROR_PARAMETER;
  auto r = quelt::request_record<orvel_captureinfo>();
  const int res = ov_driver_call(hl, HL_CMD_CAPTUREINFO, &r);
  report(*pinfo, res == HL_OK ? r : kDefaultCaptureInfo);
  return res;
}
