// DMA transfers between host memory and board memory, synchronous or asynchronous.
#include <cstdint>
#include <new>

#include "queltoem/handle_check.h"
#include "queltoem/request_record.h"
#include "queltoem/requests.h"

namespace {

enum DmaShape : std::uint32_t { kLinear = 0, kRectangle = 1, kLineList = 2 };

// Board offset high word with the direction's DMA type, unless the caller already chose one.
std::uint32_t offset_high(int btomemory, int high) {
  const auto word = static_cast<std::uint32_t>(high);
  if ((word & 0xFFFF0000U) != 0) return word;
  const std::uint32_t type = btomemory ? ORVEL_DMATYPE_TOCARD : ORVEL_DMATYPE_FROMCARD;
  return type << 16 | word;
}

struct DmaShapeFields {
  std::uint32_t flags, offsetl, lineoffset, xoffset, yoffset, xsize, ysize, offseth;
};

void stamp(orvel_dma& r, int btomemory, char* memoryaddr, int memorysize, const DmaShapeFields& f) {
  r = quelt::request_record<orvel_dma>();
  r.addr = reinterpret_cast<std::uintptr_t>(memoryaddr);
  r.size = static_cast<std::uint32_t>(memorysize);
  r.bcard2host = btomemory ? 0 : 1;
  r.flags = f.flags;
  r.offsetl = f.offsetl;
  r.lineoffset = f.lineoffset;
  r.xoffset = f.xoffset;
  r.yoffset = f.yoffset;
  r.xsize = f.xsize;
  r.ysize = f.ysize;
  r.offseth = f.offseth;
}

// The path every shape shares. Asynchronous: the record lives in the caller's temp and the
// start's result is returned. Synchronous: one transfer per direction at a time.
int run_dma(hl_handle* hl, int btomemory, char* memoryaddr, int memorysize, const DmaShapeFields& f,
            hl_overlapped* poverlapped) {
  if (int err = quelt::handle_error(hl)) return err;
  // The driver would read a negative size as 4 GiB of room in the caller's memory.
  if (memorysize < 0) return HL_ERROR_PARAMETER_NEGATIVE;
  if (poverlapped != nullptr) {
    auto* record = new (poverlapped->temp) orvel_dma;
    stamp(*record, btomemory, memoryaddr, memorysize, f);
    return ov_driver_post(hl, HL_CMD_DMA, &record->base, &poverlapped->overlapped);
  }
  hl_lockslot& slot = btomemory ? hl->locked.dmawrite : hl->locked.dmaread;
  orvel_dma record;
  ov_driver_lock(hl, &slot.lock);
  stamp(record, btomemory, memoryaddr, memorysize, f);
  const int start = ov_driver_post(hl, HL_CMD_DMA, &record.base, &slot.overlapped);
  const int result = ov_driver_ready(hl, &record, &slot.overlapped, start);
  ov_driver_unlock(hl, &slot.lock);
  return result;
}

std::uint32_t u32(int v) { return static_cast<std::uint32_t>(v); }

}  // namespace

extern "C" {

int hl_memory_dmax(hl_handle* hl, int btomemory, char* memoryaddr, int offseth, int offsetl,
                   int memorysize, hl_overlapped* poverlapped) {
  const DmaShapeFields f{kLinear, u32(offsetl), 0, 0, 0, 0, 0, offset_high(btomemory, offseth)};
  return run_dma(hl, btomemory, memoryaddr, memorysize, f, poverlapped);
}

int hl_memory_dma(hl_handle* hl, int btomemory, char* memoryaddr, int offset, int memorysize,
                  hl_overlapped* poverlapped) {
  return hl_memory_dmax(hl, btomemory, memoryaddr, 0, offset, memorysize, poverlapped);
}

int hl_memory_dmaex(hl_handle* hl, int btomemory, char* memoryaddr, int memorysize,
                    int memoryoffset, int memorylineoffset, int cardoffset, int cardlineoffset,
                    int linesize, int linecount, int cardoffsethigh, hl_overlapped* poverlapped) {
  const DmaShapeFields f{kLineList,           u32(cardoffset),
                         u32(memoryoffset),   u32(memorylineoffset),
                         u32(cardlineoffset), u32(linesize),
                         u32(linecount),      offset_high(btomemory, cardoffsethigh)};
  return run_dma(hl, btomemory, memoryaddr, memorysize, f, poverlapped);
}

int hl_memory_dmarect(hl_handle* hl, int btomemory, char* memoryaddr, int memorysize, int offset,
                      int xoffset, int yoffset, int xsize, int ysize, int lineoffset, int /*spare*/,
                      hl_overlapped* poverlapped) {
  // Rectangles always carry the to-board type, whichever way they go.
  constexpr std::uint32_t kRectType = std::uint32_t{ORVEL_DMATYPE_TOCARD} << 16;
  const DmaShapeFields f{kRectangle,   u32(offset), u32(lineoffset), u32(xoffset),
                         u32(yoffset), u32(xsize),  u32(ysize),      kRectType};
  return run_dma(hl, btomemory, memoryaddr, memorysize, f, poverlapped);
}

int hl_memory_dma_ready(hl_handle* hl, hl_overlapped* poverlapped, int resorg) {
  if (int err = quelt::handle_error(hl)) return err;
  if (poverlapped == nullptr) return HL_ERROR_PARAMETER;
  return ov_driver_ready(hl, poverlapped->temp, &poverlapped->overlapped, resorg);
}

int hl_memory_dmalist(hl_handle* hl, int /*btomemory*/, char* /*memoryaddr*/, int /*memorysize*/,
                      int /*count*/, hl_dmalist* /*plist*/, int /*flags*/,
                      hl_overlapped* /*poverlapped*/) {
  if (int err = quelt::handle_error(hl)) return err;
  return HL_ERROR_NOTIMPLEMENTED;
}

int hl_memory_dma_dummy(hl_handle* hl, int bhost2card, char* memoryaddr, int memorysize) {
  if (int err = quelt::handle_error(hl)) return err;
  // Card family 10 keeps its scratch area at fixed offsets, type included.
  constexpr int kFamilyFixedScratch = 10;
  int high = 0;
  int low = 0;
  if (hl->queltoem.cardtype == kFamilyFixedScratch) {
    high = bhost2card ? 0x2E0000 : 0x3E0000;
  } else {
    std::uint64_t field1 = 0;
    if (int err = hl_memory_frameinfoex(hl, 0, 1, &field1, nullptr, nullptr, nullptr)) return err;
    high = static_cast<int>(field1 >> 32);
    low = static_cast<int>(field1 & 0xFFFFFFFFU);
  }
  return hl_memory_dmax(hl, bhost2card, memoryaddr, high, low, memorysize, nullptr);
}

}  // extern "C"
