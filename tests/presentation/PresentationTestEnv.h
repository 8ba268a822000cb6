#pragma once
// A document over the demo catalogue of a copy of the bundled installation, with the security
// controller's price columns as the program sets them up, and the hints the document broadcast.
#include "document/IDocumentObserver.h"
#include "document/SolutionTestEnv.h"
#include "pricing/CSecurityCtr.h"

#include <vector>

namespace TSLY::Test {

class PresentationTest : public SolutionTest, private TSLY::Document::IDocumentObserver {
protected:
    void SetUp() override {
        SolutionTest::SetUp();
        TSLY::Services::Database::CNoteList::GetInstance()->LoadNotes("English");
        document->AddObserver(this);
        SetAccessLevel(0);
    }
    void TearDown() override {
        if (document)
            document->RemoveObserver(this);
        TSLY::Services::Security::CSecurityCtr::Destroy();
        SolutionTest::TearDown();
    }
    void SetAccessLevel(int level) {
        auto* security = TSLY::Services::Security::CSecurityCtr::GetInstance();
        security->SetBriselDoc(document.get());
        security->SetAccessLevel(level);
        security->LoadPriceColumns();
        document->SetPriceFormat(security->GetPriceFormat());
    }
    void OnUpdate(long hint, void*) override { hints.push_back(hint); }

    std::vector<long> hints;
};

} // namespace TSLY::Test
