/*
 * Keeps two counts under one mutex, running writes and standing claims, which the destructors of
 * the passes and claims handed out bring down again.
 */
#include "access/collection_gate.h"

#include <stdexcept>

namespace korvan::access {

Result<CollectionGate::WritePass> CollectionGate::enter_write() {
  std::lock_guard lock(mutex_);
  if (claims_ > 0) return Error{std::string(kCollectionBusy)};
  ++writes_;
  return WritePass(*this);
}

CollectionGate::Claim CollectionGate::claim() {
  std::unique_lock lock(mutex_);
  // Raised before the wait, which lets go of the mutex: new writes are refused meanwhile, so their
  // count can only fall.
  ++claims_;
  // A thread that still holds a pass itself would wait here forever.
  writes_ended_.wait(lock, [this] { return writes_ == 0; });
  return Claim(*this);
}

bool CollectionGate::claimed() const {
  std::lock_guard lock(mutex_);
  return claims_ > 0;
}

void CollectionGate::leave_write() {
  std::lock_guard lock(mutex_);
  if (--writes_ == 0) writes_ended_.notify_all();
}

void CollectionGate::release() {
  std::lock_guard lock(mutex_);
  --claims_;
}

CollectionGate& collection_gate() {
  static CollectionGate gate;
  return gate;
}

std::string page_write_gate(const std::filesystem::path&,
                            const std::function<std::string()>& write) {
  auto pass = collection_gate().enter_write();
  if (!pass) throw std::runtime_error(pass.error().text);
  return write();
}

}  // namespace korvan::access
