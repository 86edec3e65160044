/* Every call that only reads a text takes a string literal; compiled, never run. */
#include <quelt_clib.h>
#include <quelt_support.h>

int literal_texts(hl_handle* hl) {
  hl_handle* opened = hl_open("PCI,card:0");
  int tc = 0;
  char reply[52];
  hl_trace(hl, "card %d", 0);
  return hl_openex(&opened, "PCI,card:0", HL_OPENPROGRAM_APPLICATION, HL_OPENTYPE_DEFAULT, 0, 0) +
         hl_debugoption(hl, "trace") + hl_asc2tc(hl, "10:00:00:00", &tc) +
         hl_vtrmaster_raw(hl, "20 01", reply) + hl_support_string2preset("V12") +
         hl_support_string2iomode("YUV422/FULL", 0) + hl_support_string2syncmode("hvttl", "hrvf") +
         hl_support_string2audioinput("AES") + hl_support_string2audiochannels("8CH") +
         hl_support_string2audiofreq("48000") + hl_support_string2iospeed("3GBA") +
         hl_support_string2videomode("SMPTE274/25I", 0);
}
