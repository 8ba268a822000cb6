#pragma once
// The drawing modeler's facade. The space geometry is the model's own (SpaceGeometry); the
// modeler answers with it.
// TODO: drawing and the child hit test come with the workspace views.
#include "domain/component/SpaceGeometry.h"

class CModeler {
public:
    static CModeler* GetInstance() {
        static CModeler modeler;
        return &modeler;
    }

    static int ToPixels(double millimetres) {
        return TSLY::Domain::Component::SpaceGeometry::ToPixels(millimetres);
    }

    static void GetOrigin(const TSLY::Domain::Component::IComponent* holder, int& x, int& y) {
        TSLY::Domain::Component::SpaceGeometry::GetOrigin(holder, x, y);
    }

    TSLY::Domain::Component::CSpace* FindComponentAt(TSLY::Domain::Component::IComponent* holder, int x,
                                                     int y, int /*flags*/) const {
        return TSLY::Domain::Component::SpaceGeometry::FindSpaceAt(holder, x, y);
    }
};
