#pragma once
// The drawing modeler's facade. The model asks it which space of a holder lies under a point of
// the workspace, so this part stays free of the window library.
// TODO: drawing and the child hit test come with the workspace views.
#include "domain/component/CEmptySpace.h"
#include "domain/component/CSpace.h"
#include "domain/component/IComponent.h"

class CModeler {
public:
    static CModeler* GetInstance() {
        static CModeler modeler;
        return &modeler;
    }

    // Millimetres to workspace pixels: one rack unit (44.45 mm) is 6 pixels, to the nearest one.
    static int ToPixels(double millimetres) {
        return static_cast<int>(millimetres * 6 * 0.02249718785151856 + 0.5);
    }

    // Where the holder is drawn from, in millimetres, by the area it sits in.
    static void GetOrigin(const TSLY::Domain::Component::IComponent* holder, int& x, int& y) {
        TSLY::Domain::Component::VisualObjectList path;
        holder->GetContainerPath(path);
        x = 0;
        y = 0;
        if (path.empty())
            return;
        const TSLY::Domain::Component::CVisualObject* outermost = path.back();
        const TSLY::Domain::Component::CVisualObject* direct = path.front();
        if (outermost->IsKind("SUITE", false)) {
            x = 10075;
            y = 2668;
            if (direct->IsKind("RACK", false)) {
                x += static_cast<int>(direct->GetX());
                y -= static_cast<int>(direct->GetY());
            }
        } else if (outermost->IsKind("FLOOR", false)) {
            y = 2486;
        }
    }

    // The depth space of the holder's space tree under the workspace point (pixels, scroll
    // included, no zoom), or none.
    TSLY::Domain::Component::CSpace* FindComponentAt(TSLY::Domain::Component::IComponent* holder, int x,
                                                     int y, int /*flags*/) const {
        if (!holder || !holder->GetEmptySpace())
            return nullptr;
        int originX = 0;
        int originY = 0;
        GetOrigin(holder, originX, originY);
        const int left = ToPixels(originX + static_cast<int>(holder->GetX()));
        const int bottom = ToPixels(originY - static_cast<int>(holder->GetY()));
        for (TSLY::Domain::Component::CSpace* height : holder->GetEmptySpace()->GetSpaceList()) {
            if (y < bottom - ToPixels(height->GetOffset()))
                continue;
            for (TSLY::Domain::Component::CSpace* width : height->GetSpaceList())
                if (x >= left && x <= left + ToPixels(width->GetOffset()) && !width->GetSpaceList().empty())
                    return width->GetSpaceList().front();
        }
        return nullptr;
    }
};
