// -l: what each card holds and what an update would write to it; nothing is programmed and
// nothing is asked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "options.h"
#include "quelt_bootstrap.h"

namespace queltflash {

struct ListedModule {
  int device = 0;
  int module = 0;
  std::string name;
  std::uint32_t version = 0;  // version word
  std::string comment;
};

struct ListedImage {
  unsigned int chipid = 0;
  std::uint32_t version = 0;
  std::string description;
  unsigned int size = 0;
  bool up_to_date = false;  // the card reports this image, as the verification finds it
};

struct ListedCard {
  unsigned int index = 0;
  int error = 0;               // the card was found but could not be read
  const char* step = nullptr;  // what failed then
  int devtype = 0;
  std::string type_name;
  unsigned int serial = 0;
  std::uint32_t hardware = 0;  // version word
  std::vector<ListedModule> modules;
  std::vector<ListedImage> images;  // what the board table holds for the device type
};

// The list of -l, as text or (with -j) as JSON on standard output; the exit status.
int list_cards(bs_handle* pbs, const Options& options);

// The JSON document of the list.
std::string list_json(const std::vector<ListedCard>& cards);

}  // namespace queltflash
