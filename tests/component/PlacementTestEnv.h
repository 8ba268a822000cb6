#pragma once
// Placement tests on catalogue templates: components built from a template as the factory
// builds them (sizes, weight, kinds, space tree), dumps of where everything sits, and the
// workspace point of a rack unit.
#include "ComponentTestEnv.h"

#include "database/CTComponent.h"
#include "database/CTEmptySpace.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CSpace.h"
#include "domain/component/IComponent.h"
#include "presentation/CModeler.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace TSLY::Test {

inline TSLY::Services::Database::CTComponent* TemplateOf(const std::string& gid) {
    return dynamic_cast<TSLY::Services::Database::CTComponent*>(CatalogueTestEnv::Db()->GetTemplate(gid));
}

// A component of the catalogue template; one whose template has spaces gets its space tree.
template <class Component> Component* Make(const std::string& gid) {
    using namespace TSLY::Domain::Component;
    auto* row = TemplateOf(gid);
    EXPECT_NE(row, nullptr) << gid;
    auto* component = new Component;
    if (!row)
        return component;
    component->SetTemplate(row);
    component->SetWidth(row->GetWidth());
    component->SetHeight(row->GetHeight());
    component->SetDepth(row->GetDepth());
    component->SetWeight(row->GetWeight());
    component->SetPartNumber(row->GetPartNumber(0));
    component->SetDescription(row->GetValue("desc"));
    component->SetPlacementType(row->GetPlacementType());
    component->SetLocationPrefix(row->GetLocationPrefix());
    component->AddKinds(row->GetTagList());
    component->AddKind("GID_" + gid);
    if (TSLY::Services::Database::CTEmptySpace* spaces = row->GetEmptySpaces()) {
        component->SetEmptySpace(std::make_unique<CEmptySpace>(component));
        component->GetEmptySpace()->InitFromTemplate(spaces);
    }
    return component;
}

// Where a component sits and how it is turned.
inline std::string State(const TSLY::Domain::Component::IComponent* component) {
    char line[256];
    std::snprintf(line, sizeof line, "#%d in %p at (%.4f %.4f %.4f) size (%.4f %.4f) span (%d %d) turn %d\n",
                  component->GetRunTimeID(), static_cast<const void*>(component->GetContainer()),
                  component->GetX(), component->GetY(), component->GetPositionZ(), component->GetWidth(),
                  component->GetHeight(), component->GetSpanX(), component->GetSpanY(),
                  component->GetOrientation());
    return line;
}

// The holder's children in order, then every space with what it holds, then the reserved ones.
inline std::string Dump(const TSLY::Domain::Component::IComponent* holder) {
    using namespace TSLY::Domain::Component;
    std::string text = State(holder);
    for (const IComponent* child : holder->GetChildList())
        text += "  " + State(child);
    const CEmptySpace* spaces = holder->GetEmptySpace();
    if (!spaces)
        return text;
    const auto dumpSpace = [&text](const CSpace* space, int depth) {
        char line[256];
        std::snprintf(
            line, sizeof line, "%*s%s [%s] %s off %.4f len %.4f at (%.4f %.4f %.4f) turn %d:", depth * 2, "",
            space->GetName().c_str(), space->GetDescription().c_str(), space->IsFree() ? "free" : "taken",
            space->GetOffset(), space->GetLength(), space->GetPositionX(), space->GetPositionY(),
            space->GetPositionZ(), space->GetOrientation());
        text += line;
        for (const IComponent* component : space->GetComponents())
            text += " #" + std::to_string(component->GetRunTimeID());
        text += "\n";
    };
    for (const CSpace* height : spaces->GetSpaceList()) {
        dumpSpace(height, 1);
        for (const CSpace* width : height->GetSpaceList()) {
            dumpSpace(width, 2);
            for (const CSpace* depth : width->GetSpaceList())
                dumpSpace(depth, 3);
        }
    }
    text += "reserved:";
    for (const CSpace* space : spaces->GetReservedSpaces())
        text += " " + space->GetName();
    if (const CGroupGrid* grid = spaces->GetGrid()) {
        char line[128];
        std::snprintf(line, sizeof line, "\ngrid (%.4f %.4f %.4f):", grid->GetHeightTotal(),
                      grid->GetWidthTotal(), grid->GetDepthTotal());
        text += line;
        for (const auto& cell : grid->GetCells())
            text += " " + std::to_string(cell->GetAxis()) + "/" + std::to_string(cell->GetIndex()) + "#" +
                    std::to_string(cell->GetOwner()->GetRunTimeID());
    }
    return text + "\n";
}

// The names of the spaces that hold the component in its container.
inline std::vector<std::string> SpacesOf(TSLY::Domain::Component::IComponent* component) {
    TSLY::Domain::Component::SpaceList spaces;
    component->GetOccupiedSpaces(spaces);
    std::vector<std::string> names;
    for (const auto* space : spaces)
        names.push_back(space->GetName());
    return names;
}

// A workspace point inside the given unit (from 1) of the holder's height spaces.
inline TSLY::Domain::Component::ViewPoint UnitPoint(const TSLY::Domain::Component::IComponent* holder,
                                                    int unit) {
    int x = 0;
    int y = 0;
    CModeler::GetOrigin(holder, x, y);
    const int left = CModeler::ToPixels(x + static_cast<int>(holder->GetX()));
    const int bottom = CModeler::ToPixels(y - static_cast<int>(holder->GetY()));
    const auto* space = holder->GetEmptySpace()->GetSpaceList().at(static_cast<size_t>(unit - 1));
    return {left + 1, bottom - CModeler::ToPixels(space->GetOffset()) + 1};
}

// Placement tests on the bundled catalogue.
class DemoPlacementTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        ASSERT_TRUE(catalogue.LoadDemo()) << catalogue.LogText();
    }
    void TearDown() override {
        // Components go before the catalogue that their templates live in.
        ComponentTest::TearDown();
    }

    CatalogueTestEnv catalogue;
};

} // namespace TSLY::Test
