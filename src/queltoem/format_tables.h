// Driver memory format codes and public colour modes, both ways.
#pragma once

extern "C" {

// Unknown codes give 2 and 0.
int ov_format_to_colormode(int format);
int ov_colormode_to_format(int colormode);
}
