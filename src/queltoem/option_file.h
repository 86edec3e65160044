// Where the option files live. The product asks the system; tests install their own places.
#pragma once

#include <optional>
#include <string>

namespace quelt {

struct OptionFilePlaces {
  std::string system_file = "/etc/quelt.rc";  // the superuser's file, read first by everyone
  std::optional<bool> superuser;              // unset: user id 0 decides
};

// Installs places for the whole process; nullopt restores the product's.
void set_option_file_places(std::optional<OptionFilePlaces> places);

}  // namespace quelt
