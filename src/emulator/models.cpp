// The board models of QUELT_EMULATE by name.
#include <algorithm>
#include <string_view>

#include "emulator/board.h"
#include "emulator/models/generic.h"
#include "emulator/models/tarsel.h"
#include "emulator/models/velorahdmi.h"

namespace quelt::emu {

namespace {

struct ModelRow {
  std::string_view name;
  std::unique_ptr<Model> (*make)();
};

constexpr ModelRow model_rows[] = {
    {"generic", make_generic_model},
    {"velorahdmi", make_velorahdmi_model},
    {"tarsel", make_tarsel_model},
};

const ModelRow* find_model(std::string_view name) {
  auto it = std::find_if(std::begin(model_rows), std::end(model_rows),
                         [name](const ModelRow& row) { return row.name == name; });
  return it == std::end(model_rows) ? nullptr : &*it;
}

}  // namespace

std::unique_ptr<Model> make_model(std::string_view name) {
  const ModelRow* row = find_model(name);
  return row ? row->make() : nullptr;
}

bool is_model(std::string_view name) { return find_model(name) != nullptr; }

}  // namespace quelt::emu
