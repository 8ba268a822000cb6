#pragma once
// A small server for the wizard's picture, with geometry and space trees of its own: a front
// compartment of four drive bays side by side (width spaces narrower than their height), a
// front compartment of three short wide rows (stacked height spaces), and a rear compartment
// of two power supply bays.
#include "domain/component/CComponent.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CSpace.h"

#include <memory>
#include <string>
#include <vector>

namespace TSLY::Test {

// A component that holds what it is given where the test says, without placement rules.
class PicturePiece : public TSLY::Domain::Component::CComponent {
public:
    PicturePiece(std::initializer_list<const char*> kinds, double x, double y, double w, double h, float d,
                 double z = 0.0) {
        for (const char* kind : kinds)
            AddKind(kind);
        SetX(x);
        SetY(y);
        SetWidth(w);
        SetHeight(h);
        SetDepth(d);
        SetZ(z);
    }
    ~PicturePiece() override {
        // The fixture owns every piece.
        m_children.clear();
        m_pContainer = nullptr;
    }
    void Hold(PicturePiece* child) {
        m_children.push_back(child);
        child->SetContainer(this);
    }
    double GetHeight() const override { return m_dHeight; }
    // Height spaces of the lengths, each split into width spaces of the lengths, one depth
    // space each.
    void Spaces(const std::vector<float>& rows, const std::vector<float>& columns) {
        using namespace TSLY::Domain::Component;
        auto tree = std::make_unique<CEmptySpace>(this);
        tree->BuildGrid(static_cast<int>(rows.size()), static_cast<int>(columns.size()), 1);
        float yOffset = 0.0f;
        for (size_t r = 0; r < rows.size(); ++r) {
            CSpace* y = tree->GetSpaceList()[r];
            y->SetLength(rows[r]);
            yOffset += rows[r];
            y->SetOffset(yOffset);
            float xOffset = 0.0f;
            for (size_t c = 0; c < columns.size(); ++c) {
                CSpace* x = y->GetSpaceList()[c];
                x->SetLength(columns[c]);
                xOffset += columns[c];
                x->SetOffset(xOffset);
            }
            y->ComputePosition({});
        }
        SetEmptySpace(std::move(tree));
    }
    // Puts the piece into the depth spaces of the (row, column) cells, counted from 0.
    void Install(PicturePiece* piece, const std::vector<std::pair<int, int>>& cells) {
        Hold(piece);
        for (auto [row, column] : cells)
            GetEmptySpace()
                ->GetSpaceList()[row]
                ->GetSpaceList()[column]
                ->GetSpaceList()
                .front()
                ->AddComponent(piece);
    }
};

struct PictureServer {
    PictureServer() {
        server = Make({"SERVER"}, 0, 0, 300, 150, 600);
        bays = Make({"BAY"}, 0, 0, 180, 60, 100);
        rows = Make({"COMPARTMENT"}, 180, 0, 120, 60, 100);
        rear = Make({"SLOT"}, 0, 0, 150, 60, 100, 500);
        server->Hold(bays);
        server->Hold(rows);
        server->Hold(rear);
        bays->Spaces({60}, {45, 45, 45, 45});
        rows->Spaces({20, 20, 20}, {120});
        rear->Spaces({60}, {75, 75});
        disk1 = Make({"HDD"}, 0, 0, 45, 60, 100);
        disk3 = Make({"HDD"}, 90, 0, 45, 60, 100);
        tall = Make({"TAPE"}, 0, 0, 120, 60, 100);
        psu = Make({"PSU"}, 75, 0, 75, 60, 100);
        bays->Install(disk1, {{0, 0}});
        bays->Install(disk3, {{0, 2}});
        rows->Install(tall, {{0, 0}, {1, 0}, {2, 0}});
        rear->Install(psu, {{0, 1}});
    }
    PicturePiece* Make(std::initializer_list<const char*> kinds, double x, double y, double w, double h,
                       float d, double z = 0.0) {
        pieces.push_back(std::make_unique<PicturePiece>(kinds, x, y, w, h, d, z));
        return pieces.back().get();
    }
    std::vector<std::unique_ptr<PicturePiece>> pieces;
    PicturePiece *server, *bays, *rows, *rear, *disk1, *disk3, *tall, *psu;
};

} // namespace TSLY::Test
