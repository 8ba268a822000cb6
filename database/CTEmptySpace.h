#pragma once
// The free space inside a holder as the catalogue describes it: height spaces divided into
// width spaces divided into depth spaces, built when the row has been read.
#include "database/CTBase.h"
#include "database/CTYSpace.h"

#include <memory>
#include <vector>

namespace TSLY::Services::Database {

class CDField;
class CTKey;
class CTXSpace;

class CTEmptySpace : public CTBase {
public:
    using HeightSpaceList = std::vector<std::unique_ptr<CTYSpace>>;

    CTEmptySpace() = default;
    int GetType() const override { return 14; }

    void LoadSpaces() override;

    void SetDatabase(CDatabase* database) { m_pSpaceDatabase = database; }
    int GetBase() const { return m_nBase; }
    const HeightSpaceList& GetSpaces() const { return m_spaces; }

private:
    void BuildWidthSpaces(CTYSpace& height, const CDField& field, const CTKey& families);
    void BuildDepthSpaces(CTXSpace& width, const CDField& field, const CTKey& families);

    HeightSpaceList m_spaces;
    CDatabase* m_pSpaceDatabase = nullptr;
    int m_nBase = 0;
};

} // namespace TSLY::Services::Database
