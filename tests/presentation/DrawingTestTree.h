#pragma once
// A component that holds children where they say they are, with the sizes they are given: the
// drawing tests' racks and boxes, free of the space rules of real containers.
#include "domain/component/CComponent.h"
#include "domain/component/ComponentConstants.h"

namespace TSLY::Test {

class DrawingBox : public TSLY::Domain::Component::CComponent {
public:
    using CComponent::AddChild;
    int AddChild(TSLY::Domain::Component::IComponent* child, const TSLY::Domain::Component::KindList*, int,
                 int, int) override {
        m_children.push_back(child);
        child->SetContainer(this);
        return TSLY::Domain::Component::PLACE_DONE;
    }
};

} // namespace TSLY::Test
