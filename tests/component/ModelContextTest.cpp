// The document is the model's context and the catalogue's adjustment base only while it is the
// active one and alive: a document that goes must not leave either holding it.
#include "database/IPriceContext.h"
#include "document/CBriselDoc.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IModelContext.h"

#include <gtest/gtest.h>

using TSLY::Domain::Component::IModelContext;
using TSLY::Services::Database::PriceContext;

TEST(ModelContext, IsTheActiveDocumentUntilItIsReplacedOrGoes) {
    {
        CBriselDoc document;
        EXPECT_EQ(document.GetUnConfigured()->GetDocument(), &document);
        CBriselDoc::SetActiveDocument(&document);
        EXPECT_EQ(IModelContext::GetActive(), &document);
        EXPECT_EQ(PriceContext::GetAdjustmentBaseSource(), &document);

        TSLY::Domain::Shopping::CPriceAdjustment adjustment;
        adjustment.SetBasePriceType(4);
        document.SetAdjustment(adjustment);
        EXPECT_EQ(PriceContext::GetAdjustmentBaseSource()->GetAdjustmentBaseType(), 4);

        CBriselDoc::SetActiveDocument(nullptr);
        EXPECT_EQ(IModelContext::GetActive(), nullptr);
        EXPECT_EQ(PriceContext::GetAdjustmentBaseSource(), nullptr);
        CBriselDoc::SetActiveDocument(&document);
    }
    EXPECT_EQ(CBriselDoc::GetActiveDocument(), nullptr);
    EXPECT_EQ(IModelContext::GetActive(), nullptr);
    EXPECT_EQ(PriceContext::GetAdjustmentBaseSource(), nullptr);
}
