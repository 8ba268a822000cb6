#pragma once
// Catalogue rows built in memory over one definition, kept alive for the test.
#include "database/CTDdl.h"
#include "database/CTField.h"
#include "database/CTXmlBase.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TSLY::Test {

struct InMemoryRows {
    void Declare(const std::string& name, const std::string& type) {
        auto field = std::make_unique<TSLY::Services::Database::CTField>();
        field->SetShortName(name);
        field->SetName("Long" + name);
        field->SetType(type);
        ddl.AddField(std::move(field));
    }

    // A row of the class with the given values; the test keeps it.
    template <class Row> Row* Make(std::initializer_list<std::pair<const char*, const char*>> values) {
        auto row = std::make_unique<Row>();
        row->SetDdl(&ddl);
        for (const auto& [name, text] : values)
            row->SetValue(name, text);
        Row* raw = row.get();
        rows.push_back(std::move(row));
        return raw;
    }

    TSLY::Services::Database::CTDdl ddl;
    std::vector<std::unique_ptr<TSLY::Services::Database::CTXmlBase>> rows;
};

} // namespace TSLY::Test
