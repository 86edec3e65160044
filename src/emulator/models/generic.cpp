#include "emulator/models/generic.h"

#include <algorithm>

namespace quelt::emu {

namespace {

class Generic final : public Model {
 public:
  std::string_view name() const override { return "generic"; }
  // For programs that only need a handle: whatever is asked succeeds with nothing in it.
  int unknown_request(Board&, Exchange& exchange) override {
    auto record = exchange.bytes();
    if (record.size() <= sizeof(orvel_base)) return HL_OK;
    auto fields = record.subspan(sizeof(orvel_base));
    std::fill(fields.begin(), fields.end(), 0);
    return HL_OK;
  }
};

}  // namespace

std::unique_ptr<Model> make_generic_model() { return std::make_unique<Generic>(); }

}  // namespace quelt::emu
