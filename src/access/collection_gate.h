// The one gate between writes to the collection and the work that moves or replaces its files
// (a storage move, a restore). A write holds a pass while it runs; the whole-collection work
// claims the gate, which refuses new passes at once and then waits for the passes out, so a
// write that was accepted lands in the files before they are copied or replaced, and no write
// lands in files that are left behind.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "result.h"

namespace korvan::access {

inline constexpr std::string_view kCollectionBusy =
    "Der Lernbestand wird gerade verschoben oder wiederhergestellt. Die Änderung wurde nicht "
    "gespeichert; bitte nach Abschluss erneut versuchen.";

class CollectionGate {
 public:
  // Held by a write while it runs; movable, released when it ends.
  class WritePass {
   public:
    explicit WritePass(CollectionGate& gate) : gate_(&gate) {}
    WritePass(WritePass&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
    WritePass& operator=(WritePass&&) = delete;
    ~WritePass() {
      if (gate_ != nullptr) gate_->leave_write();
    }

   private:
    CollectionGate* gate_;
  };

  // Held by a move or a restore while it runs; claims nest.
  class Claim {
   public:
    explicit Claim(CollectionGate& gate) : gate_(&gate) {}
    Claim(Claim&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
    Claim& operator=(Claim&&) = delete;
    ~Claim() {
      if (gate_ != nullptr) gate_->release();
    }

   private:
    CollectionGate* gate_;
  };

  // A pass, or the refusal kCollectionBusy while the gate is claimed.
  Result<WritePass> enter_write();
  // Refuses new passes, then waits until every pass given out has ended.
  Claim claim();
  bool claimed() const;

 private:
  void leave_write();
  void release();

  mutable std::mutex mutex_;
  std::condition_variable writes_ended_;
  std::size_t writes_ = 0;
  std::size_t claims_ = 0;
};

// The program's gate.
CollectionGate& collection_gate();

// Runs `write` under a pass of the program's gate, or answers the refusal.
template <typename Write>
auto while_writable(Write&& write) -> decltype(write()) {
  auto pass = collection_gate().enter_write();
  if (!pass) return pass.error();
  return write();
}

// The SQL plugin's write gate (shell::WriteGate): the page opens only the collection's database
// files, so every write of the page runs under a pass, or throws the refusal.
std::string page_write_gate(const std::filesystem::path& file,
                            const std::function<std::string()>& write);

}  // namespace korvan::access
