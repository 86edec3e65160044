// Every key of QUELT_EMULATE, declared once: the models it applies to, the kind and range of
// its value, its default and what it does. The parser checks boards against this table and
// the README lists it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quelt::emu {

// The models a key applies to.
enum ModelSet : std::uint8_t {
  kGeneric = 1,
  kVelorahdmi = 2,
  kTarsel = 4,
  kAllModels = kGeneric | kVelorahdmi | kTarsel,
};

enum class KeyKind : std::uint8_t {
  number,    // 32 bits, decimal or 0x hexadecimal, from `low` to `high`
  number64,  // 64 bits
  version,   // dotted major.minor.patch.fix, or a plain number
  flag,      // 0 or 1
  node,      // a device path
  magic,     // a number other than the record magic
  choice,    // one of `choices`
};

struct KeyDecl {
  std::string_view name;  // a family ends in "<...>": "video.<field>"
  std::uint8_t models;
  KeyKind kind;
  std::uint64_t low = 0;
  std::uint64_t high = 0xFFFFFFFF;
  std::string_view choices = {};   // separated by '|'
  std::string_view fallback = {};  // the default, as a user reads it
  std::string_view meaning = {};
  bool (*member)(std::string_view rest) = nullptr;  // of a family: is "video.<rest>" one?
};

std::span<const KeyDecl> declared_keys();

// The declaration that `key` falls under, or nullptr.
const KeyDecl* find_key(std::string_view key);

// The models of a set, as "velorahdmi" or "generic, tarsel".
std::string model_names(std::uint8_t models);
// The value a key takes, as "a number from 1 to 8192" or "virtual or real".
std::string allowed_values(const KeyDecl& key);

// What is wrong with `key=value` on a board of `model`, or nothing. A model that is not one
// of the three (a model built in code) takes the keys of every model.
std::string check_key(std::string_view model, std::string_view key, std::string_view value);

}  // namespace quelt::emu
