// Capturing one input frame into a host buffer, synchronously or asynchronously.
#include <cstdint>
#include <cstring>
#include <new>

#include "queltoem/capture_buffer.h"
#include "queltoem/control_request.h"
#include "queltoem/result_store.h"

namespace {

// Storage modes whose data the conversion kernels do not understand.
constexpr std::uint32_t kStorageNotConvertible = 0x1F0000;
// Record versions of hl_capturebuffer, by the fields they add.
constexpr int kVersionTimecodes = 2;
constexpr int kVersionEyemode = 3;
constexpr int kVersionAudio = 4;
constexpr int kVersionUsercookie = 5;
constexpr int kVersionProxy = 6;

int as_int(std::uint32_t v) { return static_cast<int>(v); }

// `buffersize` is not negative: the driver would read it as 4 GiB of room.
void stamp(orvel_capture& r, char* buffer, int buffersize, int flags) {
  r = quelt::request_record<orvel_capture>();
  r.addr = reinterpret_cast<std::uintptr_t>(buffer);
  r.size = static_cast<std::uint32_t>(buffersize);
  r.flags = static_cast<std::uint32_t>(flags);
}

int start_async(hl_handle* hl, char* buffer, int buffersize, int flags, int lineoffset,
                hl_overlapped* poverlapped) {
  auto* r = new (poverlapped->temp) orvel_capture;
  stamp(*r, buffer, buffersize, flags);
  r->lineoffset = static_cast<std::uint32_t>(lineoffset);
  return ov_driver_post(hl, HL_CMD_CAPTURE, &r->base, &poverlapped->overlapped);
}

// The synchronous exchange under the capture lock; `deliver` copies the results out while the
// lock is still held, whatever the driver answered.
template <class Deliver>
int capture_sync(hl_handle* hl, orvel_capture& r, int flags, Deliver deliver) {
  if ((flags & HL_CAPTURE_FLAG_WAIT) != 0) {
    auto wait = quelt::request_record<orvel_capture_wait>();
    wait.base.cmd_code = HL_CMD_CAPTURE_WAIT;
    if (int err = ov_driver_call(hl, HL_CMD_CAPTURE_WAIT, &wait)) return err;
  }
  hl_lockslot& slot = hl->locked.capture;
  ov_driver_lock(hl, &slot.lock);
  const int start = ov_driver_post(hl, HL_CMD_CAPTURE, &r.base, &slot.overlapped);
  const int res = ov_driver_ready(hl, &r, &slot.overlapped, start);
  deliver(r);
  ov_driver_unlock(hl, &slot.lock);
  return res;
}

// Converts the picture when the board delivered another matrix than the input's; returns the
// matrix type the buffer now holds.
int convert_if_needed(hl_handle* hl, char* buffer, int buffersize, int flags,
                      const orvel_capture& r) {
  const bool wanted = (flags & HL_CAPTURE_FLAG_NOCONVERT) == 0 && r.matrixtype != r.iomatrixtype &&
                      (r.storagemode & kStorageNotConvertible) == 0;
  if (!wanted) return as_int(r.matrixtype);
  return hl_capture_convertbuffer(hl, reinterpret_cast<unsigned char*>(buffer), buffersize,
                                  as_int(r.xsize), as_int(r.ysize), as_int(r.matrixtype),
                                  as_int(r.iomatrixtype));
}

void describe(hl_capturebuffer& c, const orvel_capture& r, int version) {
  c.cookie = as_int(r.cookie_low);
  c.tick = as_int(r.tick_low);
  c.clockhigh = as_int(r.clock_high);
  c.clocklow = as_int(r.clock_low);
  c.storagemode = as_int(r.storagemode);
  c.lineoffset = as_int(r.lineoffset);
  c.xsize = as_int(r.xsize);
  c.ysize = as_int(r.ysize);
  c.matrixtype = as_int(r.matrixtype);
  // Negative versions are taken as the newest layout.
  const bool all = version < 0 || version > kVersionProxy;
  if (all || version >= kVersionTimecodes) {
    c.buffertype = as_int(r.buffertype);
    c.timecode = as_int(r.timecode);
    c.framenumber = as_int(r.framenumber);
    c.ltc = as_int(r.ltc);
    c.vitc = as_int(r.vitc);
    c.vtrslave = as_int(r.vtrslave);
    c.vtrmaster = as_int(r.vtrmaster);
    c.dltc = as_int(r.dltc);
    c.dvitc = as_int(r.dvitc);
  }
  if (all || version >= kVersionEyemode) c.eyemode = as_int(r.eyemode);
  if (all || version >= kVersionAudio) {
    c.audiooffset = as_int(r.audiooffset);
    c.audiosize = as_int(r.audiosize);
    c.audioformat = as_int(r.audioformat);
  }
  if (all || version >= kVersionUsercookie) {
    c.usercookielow = as_int(r.usercookie_low);
    c.usercookiehigh = as_int(r.usercookie_high);
  }
  if (all || version >= kVersionProxy) c.proxyid = as_int(r.proxyid_low);
  if (all) {
    c.proxyid_high = as_int(r.proxyid_high);
    c.cookie_high = as_int(r.cookie_high);
    c.tick_high = as_int(r.tick_high);
  }
}

// Layouts up to version 6 have no room for the high words. A negative version gets them copied
// but still takes the 32-bit check.
bool overflows(const orvel_capture& r, int version) {
  return version <= kVersionProxy && (r.proxyid_high | r.cookie_high | r.tick_high) != 0;
}

}  // namespace

extern "C" {

int hl_capture(hl_handle* hl, char* buffer, int buffersize, int lineoffset, int* pxsize,
               int* pysize, int* ptick, uint32_t* pclockhigh, uint32_t* pclocklow, int flags,
               hl_overlapped* poverlapped) {
  if (int err = quelt::handle_error(hl)) return err;
  if (buffersize < 0) return HL_ERROR_PARAMETER_NEGATIVE;
  if (poverlapped != nullptr)
    return start_async(hl, buffer, buffersize, flags, lineoffset, poverlapped);
  orvel_capture r;
  stamp(r, buffer, buffersize, flags);
  r.lineoffset = static_cast<std::uint32_t>(lineoffset);
  const int res = capture_sync(hl, r, flags, [&](const orvel_capture& done) {
    quelt::store_result(pxsize, done.xsize);
    quelt::store_result(pysize, done.ysize);
    quelt::store_result(ptick, done.tick_low);
    quelt::store_result(pclockhigh, done.clock_high);
    quelt::store_result(pclocklow, done.clock_low);
  });
  if (res == HL_OK && buffer != nullptr) convert_if_needed(hl, buffer, buffersize, flags, r);
  return res;
}

int hl_captureex(hl_handle* hl, char* buffer, int buffersize, hl_capturebuffer* pcapture,
                 int version, int flags, hl_overlapped* poverlapped) {
  if (int err = quelt::handle_error(hl)) return err;
  if (buffersize < 0) return HL_ERROR_PARAMETER_NEGATIVE;
  if (poverlapped != nullptr) return start_async(hl, buffer, buffersize, flags, 0, poverlapped);
  orvel_capture r;
  stamp(r, buffer, buffersize, flags);
  int res = capture_sync(hl, r, flags, [&](const orvel_capture& done) {
    if (pcapture != nullptr) describe(*pcapture, done, version);
  });
  if (res == HL_OK && pcapture != nullptr && overflows(r, version)) res = HL_ERROR_32BITOVERFLOW;
  if (res != HL_OK || buffer == nullptr) return res;
  if ((flags & HL_CAPTURE_FLAG_AUDIOMUTE) != 0)
    ov_capture_silence_audio(reinterpret_cast<unsigned char*>(buffer), buffersize, r.audioformat,
                             r.audiooffset, r.audiosize, r.audiomute);
  const int matrix = convert_if_needed(hl, buffer, buffersize, flags, r);
  if (pcapture != nullptr) pcapture->matrixtype = matrix;
  return res;
}

int hl_capture_ready64(hl_handle* hl, hl_overlapped* poverlapped, int* pxsize, int* pysize,
                       uint64_t* ptick, uint64_t* pclock) {
  if (int err = quelt::handle_error(hl)) return err;
  if (poverlapped == nullptr) return HL_ERROR_PARAMETER;
  orvel_capture r;
  std::memcpy(&r, poverlapped->temp, sizeof r);
  if (r.base.cmd_code != HL_CMD_CAPTURE) return HL_ERROR_PARAMETER;
  quelt::store_result(pxsize, r.xsize);
  quelt::store_result(pysize, r.ysize);
  quelt::store_result(ptick, quelt::join64(r.tick_high, r.tick_low));
  quelt::store_result(pclock, quelt::join64(r.clock_high, r.clock_low));
  return HL_OK;
}

int hl_capture_ready(hl_handle* hl, hl_overlapped* poverlapped, int* pxsize, int* pysize,
                     int* ptick, uint32_t* pclockhigh, uint32_t* pclocklow) {
  std::uint64_t tick = 0;
  std::uint64_t clock = 0;
  if (int err = hl_capture_ready64(hl, poverlapped, pxsize, pysize, &tick, &clock)) return err;
  quelt::store_result(ptick, quelt::low32(tick));
  quelt::store_halves(pclockhigh, pclocklow, clock);
  return quelt::high32(tick) != 0 ? HL_ERROR_32BITOVERFLOW : HL_OK;
}

}  // extern "C"
