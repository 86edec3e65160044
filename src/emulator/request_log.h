// What a board has seen: the latest requests, kept in a ring so that logging one costs no
// allocation once the ring has grown. By default each entry keeps the header and the first
// words of its record; a test that reads whole records asks for them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

namespace quelt::emu {

// The bytes of a logged record: its start, or the whole of it.
class LoggedRecord {
 public:
  static constexpr std::size_t kHead = 64;  // the header and the first twelve words

  void assign(std::span<const std::uint8_t> record, bool whole);
  const std::uint8_t* data() const { return whole_.empty() ? head_.data() : whole_.data(); }
  std::size_t size() const { return size_; }
  const std::uint8_t* begin() const { return data(); }
  const std::uint8_t* end() const { return data() + size_; }
  std::uint8_t operator[](std::size_t i) const { return data()[i]; }

 private:
  std::array<std::uint8_t, kHead> head_{};
  std::vector<std::uint8_t> whole_;
  std::size_t size_ = 0;
};

struct RequestLogEntry {
  std::uint32_t code;
  std::uint32_t size;  // of the record as it arrived
  int reply;
  std::uint32_t first_field;  // after the header (0 if the record has none)
  std::uint32_t second_field;
  LoggedRecord record;  // the record as it arrived (before the answer)
};

class RequestLog {
 public:
  bool whole_records = false;  // keep every record whole, not only its start

  // The entry of a new request, overwriting the oldest once `limit` are kept; nullptr with a
  // limit of 0.
  RequestLogEntry* add(std::size_t limit);

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  void clear() { first_ = size_ = 0; }
  const RequestLogEntry& operator[](std::size_t i) const { return slots_[slot(i)]; }
  RequestLogEntry& operator[](std::size_t i) { return slots_[slot(i)]; }
  const RequestLogEntry& front() const { return (*this)[0]; }
  const RequestLogEntry& back() const { return (*this)[size_ - 1]; }
  RequestLogEntry& back() { return (*this)[size_ - 1]; }

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = RequestLogEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = const RequestLogEntry*;
    using reference = const RequestLogEntry&;
    const_iterator(const RequestLog* log, std::size_t at) : log_(log), at_(at) {}
    reference operator*() const { return (*log_)[at_]; }
    pointer operator->() const { return &(*log_)[at_]; }
    const_iterator& operator++() { return ++at_, *this; }
    const_iterator operator++(int) { return {log_, at_++}; }
    const_iterator& operator--() { return --at_, *this; }
    const_iterator operator+(difference_type n) const {
      return {log_, at_ + static_cast<std::size_t>(n)};
    }
    const_iterator operator-(difference_type n) const {
      return {log_, at_ - static_cast<std::size_t>(n)};
    }
    difference_type operator-(const const_iterator& other) const {
      return static_cast<difference_type>(at_) - static_cast<difference_type>(other.at_);
    }
    reference operator[](difference_type n) const { return *(*this + n); }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }
    bool operator!=(const const_iterator& other) const { return at_ != other.at_; }

   private:
    const RequestLog* log_;
    std::size_t at_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

 private:
  std::size_t slot(std::size_t i) const {
    const std::size_t at = first_ + i;
    return at < slots_.size() ? at : at - slots_.size();
  }

  std::vector<RequestLogEntry> slots_;
  std::size_t first_ = 0;  // slot of the oldest entry
  std::size_t size_ = 0;
};

}  // namespace quelt::emu
