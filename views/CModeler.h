#pragma once
// The drawing modeler's facade: which part of the drawn workspace lies under a point.
// TODO: the workspace drawing is not built yet, so no space lies under any point. The model
// calls it, so it stays free of the window library.
namespace TSLY::Domain::Component {
class CSpace;
class IComponent;
} // namespace TSLY::Domain::Component

class CModeler {
public:
    static CModeler* GetInstance() {
        static CModeler modeler;
        return &modeler;
    }

    // The depth space of the holder's space tree under the workspace point, or none.
    TSLY::Domain::Component::CSpace* FindComponentAt(TSLY::Domain::Component::IComponent* /*holder*/,
                                                     int /*x*/, int /*y*/, int /*flags*/) {
        return nullptr;
    }
};
