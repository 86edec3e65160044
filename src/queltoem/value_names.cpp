// Names of option values and of query values or the quantities that queries measure.
#include "quelt_clib.h"
#include "quelt_support.h"
#include "support/tables.h"

namespace quelt::support {
namespace {

// The I/O format names, with the stereo format spelled apart and RGBA_SHIFT2 left out.
constexpr Named iomode_values[] = {
    {0, "YUV422"},  {1, "RGB"},       {2, "YUV444"},      {3, "YUV422A"}, {4, "RGBA"},
    {5, "YUV444A"}, {7, "YUV422/12"}, {8, "YUV444/12"},   {9, "RGB/12"},  {10, "YUV422/STEREO"},
    {11, "XYZ"},    {12, "RGB/8"},    {13, "XYZ/12"},     {14, "YCC422"}, {15, "YCC"},
    {16, "YCC/12"}, {17, "RGBA/8"},   {18, "YUV422A/12"},
};

constexpr Named inputport_values[] = {
    {0, "sdi"}, {1, "analog"}, {2, "sdi2"}, {3, "dvi"}, {4, "sdi3"}};

constexpr Named connectororder_values[] = {{0, "default"}, {1, "swapped"}, {2, "mirror"}};

// Bits 0..3 the DVI depth, bit 4 stereo.
constexpr Named dvimode_values[] = {
    {0x00, "dvi8"},        {0x01, "dvi12"},        {0x02, "dvi16"},
    {0x10, "dvi8 stereo"}, {0x11, "dvi12 stereo"}, {0x12, "dvi16 stereo"},
};

constexpr Named monitoroutput_values[] = {{0, "sdi"}, {1, "dvi"},     {2, "hdmi"},
                                          {3, "dp"},  {4, "default"}, {5, "off"}};

constexpr Named iospeed_values[] = {{HL_IOSPEED_1GB5, "1.5GBit"},
                                    {HL_IOSPEED_3GBA, "3GBit/A"},
                                    {HL_IOSPEED_3GBB, "3GBit/B"},
                                    {HL_IOSPEED_SDTV, "SDTV"}};

constexpr Named iorange_values[] = {{0, "default"}, {1, "head"}, {2, "full"}};

constexpr Named mode3d_values[] = {
    {0, "default"},
    {0x10000, "3dsource"},
    {0x10001, "3dsource leftright"},
    {0x10002, "3dsource topbottom"},
    {0x10003, "3dsource interlace"},
    {0x20000, "3dstream"},
    {0x20001, "3dstream framepacking"},
    {0x20002, "3dstream leftright"},
    {0x20003, "3dstream topbottom"},
};

// Colour format in bits 8..15, depth in the low byte.
constexpr Named hdmiformat_values[] = {
    {0x000, "RGB 8B"},    {0x001, "RGB 10B"},    {0x002, "RGB 12B"},
    {0x100, "YUV422 8B"}, {0x101, "YUV422 10B"}, {0x102, "YUV422 12B"},
    {0x200, "YUV444 8B"}, {0x201, "YUV444 10B"}, {0x202, "YUV444 12B"},
};

constexpr Named monitor_events[] = {
    {0, "NOP"}, {1, "MONITORCONNECT"}, {2, "MONITORDISCONNECT"}, {3, "INPUTDETECT"}};

// Queries whose text names the measured quantity, whatever the value.
constexpr Named query_labels[] = {
    {HL_QUERY_LIBVERSION, "Queltoem"},     {HL_QUERY_DRIVERVERSION, "Driver"},
    {HL_QUERY_TEMPERATURE, "Temperature"}, {HL_QUERY_VOLTAGE_1V5, "1.5V"},
    {HL_QUERY_VOLTAGE_2V5, "2.5V"},        {HL_QUERY_VOLTAGE_3V3, "3.3V"},
    {HL_QUERY_VOLTAGE_5V0, "5.0V"},        {HL_QUERY_VOLTAGE_12V0, "12.0V"},
    {HL_QUERY_FANSPEED, "Fanspeed"},       {HL_QUERY_VOLTAGE_1V2, "1.2V"},
    {HL_QUERY_VOLTAGE_1V8, "1.8V"},        {HL_QUERY_VOLTAGE_2V3, "2.3V"},
    {HL_QUERY_VOLTAGE_1V0, "1.0V"},        {HL_QUERY_VOLTAGE_0V9, "0.9V"},
    {HL_QUERY_VOLTAGE_2V0, "2.0V"},        {HL_QUERY_DIPSWITCH, "Dipswitch"},
};
static_assert(strictly_ascending(query_labels, by_code));

std::string_view option_value_name(int option, unsigned value) {
  switch (option) {
    case HL_OPTION_IOMODE:
      return name_or(iomode_values, value & 0xFF, "?");
    case HL_OPTION_INPUTPORT:
      return name_or(inputport_values, value, "?");
    case HL_OPTION_CONNECTORORDER:
      return name_or(connectororder_values, value, "?");
    case HL_OPTION_DVIMODE:
      return name_or(dvimode_values, value & 0x1F, "?");
    case HL_OPTION_MONITOROUTPUT:
      return name_or(monitoroutput_values, value & 0xFF, "?");
    case HL_OPTION_IOSPEED:
      return name_or(iospeed_values, value, "?");
    case HL_OPTION_IORANGE:
      return name_or(iorange_values, value, "?");
    case HL_OPTION_3DMODE:
      return name_or(mode3d_values, value & 0xFFFFFF, "?");
    case HL_OPTION_HDMIFORMAT:
      return name_or(hdmiformat_values, value & 0xFFFF, "?");
    default:
      return "?";
  }
}

}  // namespace
}  // namespace quelt::support

using namespace quelt::support;

extern "C" char* hl_option_value2string(hl_handle*, int option, int value) {
  return c_text(option_value_name(option, static_cast<unsigned>(value)));
}

extern "C" char* hl_query_value2string(hl_handle* hl, int query, int value) {
  switch (query) {
    case HL_QUERY_DEVTYPE:
      return hl_support_devtype2string(value);
    case HL_QUERY_INPUTPORT:
      return hl_option_value2string(hl, HL_OPTION_INPUTPORT, value);
    case HL_QUERY_IOMODE:
    case HL_QUERY_IOMODE_INPUT:
      return hl_option_value2string(hl, HL_OPTION_IOMODE, value);
    case HL_QUERY_CONNECTORORDER:
      return hl_option_value2string(hl, HL_OPTION_CONNECTORORDER, value);
    case HL_QUERY_MONITOREVENT:
      return c_text(name_or(monitor_events, static_cast<unsigned>(value >> 8), "?"));
    default:
      return c_text(name_or(query_labels, static_cast<unsigned>(query), "?"));
  }
}
