#include "shell/command.h"

#include <atomic>
#include <cstdio>

namespace shell {

struct Responder::State {
  Deliver deliver;
  std::atomic<bool> answered{false};

  ~State() {
    // A call must never hang the page: one that nobody answered is refused at the end.
    if (!answered.exchange(true) && deliver) {
      deliver(Reply::error("the command ended without an answer"));
    }
  }
};

Responder::Responder(Deliver deliver) : state_(std::make_shared<State>()) {
  state_->deliver = std::move(deliver);
}

void Responder::answer(Reply reply) {
  if (state_->answered.exchange(true)) return;
  state_->deliver(std::move(reply));
}

bool Responder::answered() const { return state_->answered.load(); }

}  // namespace shell
