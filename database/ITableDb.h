/*
 * Pure virtual calls to load a table, find its rows by key and change them, so callers need no
 * concrete table class. Searches either fill a list the caller passes in or return a single row,
 * while the changing calls take a commit flag alongside the separate Commit.
 */
#pragma once
// The table interface through which the program reaches a loaded catalogue table.
#include "database/CTRowList.h"

#include <map>
#include <string>

namespace TSLY::Services::Database {

// Used only through pointers here, so declarations are enough.
class CDatabase;
class CTKey;
class CTXmlBase;

class ITableDb {
public:
    // Lets an implementation be deleted through an ITableDb pointer.
    virtual ~ITableDb() = default;
    virtual void SetDatabase(CDatabase* database) = 0;
    virtual void SetGlobalIndex(CTKey* key) = 0;
    virtual void SetGlobalIndexField(const std::string& name) = 0;
    virtual bool LoadDbFile(const std::string& path) = 0;
    virtual bool Reload() = 0;
    virtual int SetValue(const std::string& keyValue, const std::map<std::string, std::string>& values,
                         bool commit) = 0;
    virtual int Commit() = 0;
    virtual int DeleteRow(CTXmlBase* row, bool commit) = 0;
    virtual int DeleteByKey(const std::string& value, bool commit) = 0;
    virtual int FindByKey(const std::string& keyName, const std::string& value, CTRowList* rows) = 0;
    virtual int AddRow(CTXmlBase* row, bool commit) = 0;
    virtual CTKey* GetPrimaryKey() = 0;
    virtual CTXmlBase* FindFirstByKey(const std::string& keyName, const std::string& value) = 0;
    virtual const CTOwnedRows* GetRows() = 0;
    virtual std::string GetName() = 0;
};

} // namespace TSLY::Services::Database
