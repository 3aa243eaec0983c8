// Whether a read package can be imported: its version, its sender and every card, each refused
// with the German text the page shows.
#pragma once

#include "card_transfer/package.h"
#include "result.h"

namespace korvan::card_transfer {

// The first rule the package breaks, in the order version, source, card count, cards.
Result<void> check_package(const SelkaTransferPackage& package);

}  // namespace korvan::card_transfer
