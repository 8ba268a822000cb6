/*
 * Turns the nested "espc" value of a row into a tree of heights, widths and depths. LoadSpaces
 * finds the key of the family table once and hands it down; each level then builds its children
 * and moves them into their parent, which owns them. SetDatabase has to come before LoadSpaces,
 * since without a database nothing is built.
 */
#include "database/CTEmptySpace.h"

#include "database/CDField.h"
#include "database/CDatabase.h"
#include "database/CTKey.h"
#include "database/CTXSpace.h"
#include "database/CTZSpace.h"
#include "database/ITableDb.h"

namespace TSLY::Services::Database {

void CTEmptySpace::LoadSpaces() {
    const CDField* spaces = FindFieldValue("espc");
    if (!m_pSpaceDatabase)
        return;
    ITableDb* families = m_pSpaceDatabase->FindTable("SpaceFamily");
    CTKey* key = families ? families->GetPrimaryKey() : nullptr;
    // Leaving here also skips the base below, so it stays 0 when the family table or its primary
    // key is not there.
    if (!key)
        return;
    if (spaces)
        if (const CDField::ChildList* heights = spaces->GetChildren("espch"))
            for (const auto& h : *heights) {
                auto height = std::make_unique<CTYSpace>();
                height->SetSize(h->GetFloatValue("hsize"));
                BuildWidthSpaces(*height, *h, *key);
                m_spaces.push_back(std::move(height));
            }
    // Read even when the row has no "espc" value: the base does not depend on the spaces.
    m_nBase = Int(NumberFields::SpaceInt("base"));
}

void CTEmptySpace::BuildWidthSpaces(CTYSpace& height, const CDField& field, const CTKey& families) {
    const CDField::ChildList* widths = field.GetChildren("espcw");
    if (!widths)
        return;
    for (const auto& w : *widths) {
        auto width = std::make_unique<CTXSpace>();
        width->SetSize(w->GetFloatValue("wsize"));
        BuildDepthSpaces(*width, *w, families);
        height.AddChild(std::move(width));
    }
}

void CTEmptySpace::BuildDepthSpaces(CTXSpace& width, const CDField& field, const CTKey& families) {
    const CDField::ChildList* depths = field.GetChildren("espcd");
    if (!depths)
        return;
    for (const auto& d : *depths) {
        auto depth = std::make_unique<CTZSpace>();
        depth->SetSize(d->GetFloatValue("dsize"));
        depth->SetDescription(d->GetAttributeValue("desc"));
        depth->SetName(d->GetAttributeValue("gid"));
        depth->SetHideGuiLocation(d->GetIntValue("hdguiloc"));
        CTRowList rows;
        // Find clears the list first; a "famk" that matches no family leaves it empty, and the
        // depth space is still added.
        families.Find(d->GetAttributeValue("famk"), &rows);
        depth->AddFamilyKeys(&rows);
        depth->AddListValue("EMPTY_SPACE", true);
        // Reads back the name set from "gid" above, so SetName must come first.
        depth->AddListValue(depth->GetName(), false);
        width.AddChild(std::move(depth));
    }
}

} // namespace TSLY::Services::Database
