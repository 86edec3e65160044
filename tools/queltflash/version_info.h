// --version: the program, the library and the built-in images.
#pragma once

namespace queltflash {

void print_versions();

}  // namespace queltflash
