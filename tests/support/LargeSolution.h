#pragma once
// A large solution built in a document: racks of servers until the document holds the count of
// components, each server linked to the one before it in its rack, everything in the cart. Shared
// by the printing benchmark and the printed pages' tests.
class CBriselDoc;

namespace TSLY::Test {

// Racks ("Rack1", "Rack2"...) filled with servers until the document holds count components;
// with distinct, each component takes a description of its own (long enough to wrap in a
// report's column). False when a part could not be made or placed.
bool FillRacks(CBriselDoc& document, int count, bool distinct = false);

} // namespace TSLY::Test
