// State that the request answers of one capability keep per board, made on first use.
#pragma once

#include <map>
#include <memory>
#include <typeindex>

namespace quelt::emu {

class BoardStates {
 public:
  template <class State>
  State& get() {
    auto& slot = states_[std::type_index(typeid(State))];
    if (!slot) slot = std::make_shared<State>();
    return *static_cast<State*>(slot.get());
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace quelt::emu
