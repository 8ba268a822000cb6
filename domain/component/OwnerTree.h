#pragma once
// Owners and their associated parts must form a tree: a component is never its own owner nor
// the owner of one of its containers or owners, and an owner lists a part once. A file or a
// payload from outside may say otherwise; the links that break the tree are cut here, once the
// components are made, so that every walk over owners, parts and children ends.
#include "domain/component/IComponent.h"

namespace TSLY::Domain::Component {

// Cuts, among the given components, every owner link and associated-part entry that makes the
// owners, parts and containers other than a tree: a part listed by itself, listed twice, listed
// by two owners (the one its own owner link names keeps it), or listed by one of its own parts,
// containers or owners at any depth. The components whose owner was cut, each once, in the
// order given; none when the links form a tree already. Linear in components and links for a
// tree; each cut walks them once more.
ComponentList RepairOwnerTree(const ComponentList& components);

} // namespace TSLY::Domain::Component
