#pragma once
// A selection printed to a PDF file and what a reader finds in it: words whole and inside the
// margins, headers, group names, rack titles and floor-plan notes as a reader checks them, and the
// first page of each kind of report kept as a picture.
#include "presentation/reports/ReportLayout.h"
#include "presentation/reports/ReportTree.h"
#include "ui/reports/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CBriselDoc;
namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Test::Reports {

using TSLY::Presentation::Drawing::ITextMeasure;
using TSLY::Presentation::Views::Print::CNodeData;
using TSLY::Presentation::Views::Print::LaidOutReports;
using TSLY::Presentation::Views::Print::PrintSheet;

// Reports the first faults of a run in full and counts the rest, so that a large solution's
// thousand faults stay readable.
class Faults {
public:
    explicit Faults(std::string where) : m_where(std::move(where)) {}
    ~Faults() {
        if (m_count > LIMIT)
            ADD_FAILURE() << m_where << ": " << m_count - LIMIT << " more faults";
    }
    Faults(const Faults&) = delete;
    Faults& operator=(const Faults&) = delete;
    void Add(const std::string& fault) {
        if (++m_count <= LIMIT)
            ADD_FAILURE() << m_where << " " << fault;
    }

private:
    static constexpr int LIMIT = 25;
    std::string m_where;
    int m_count = 0;
};

// The text without its blanks: a text broken over lines reads the same.
std::string WithoutBlanks(const std::string& text);

// Prints the selection on the paper to the PDF file and lays it out as the printing did.
LaidOutReports PrintTo(const std::vector<CNodeData>& selection, CBriselDoc* document, const Paper& paper,
                       const std::string& path, const ITextMeasure& measure, PrintSheet& sheet);
// No text of the PDF is cut short with an ellipsis.
void CheckNothingCut(const std::string& path, const std::string& name);
// No word of the PDF in its margin.
void CheckMargins(const std::string& path, const std::string& name);
// What a reader checks on paper: every page's header holds every customer text whole; the quote's
// group names each on one line, its double rules each at least as wide as the total under it;
// each rack page names its rack (letter and description) and only a rack's first page draws its
// picture; the floor plan's continuation notes each on one line, both at one height, below the
// body's rule.
void CheckReading(const LaidOutReports& laid, const std::string& path, const PrintSheet& sheet,
                  const std::string& name, CBriselDoc& document);
// The floor plan and the workspace split the suite's row at the same racks, page by page, and the
// PDF's every floor plan page reads the suite's whole width.
void CheckRowSplit(const LaidOutReports& laid, const std::string& path, const std::string& name,
                   const TSLY::Domain::Configurator::CConfiguration* configuration);
// The first page of each kind of report as a picture in the build folder, to be looked at.
void SavePictures(const LaidOutReports& laid, const std::string& path, const std::string& prefix);

} // namespace TSLY::Test::Reports
