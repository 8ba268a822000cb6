/*
 * Holds the data that wizard events carry between the code that raises them and the code that
 * handles them. Constructors take their strings by value and move them in, and the string and list
 * getters return references that last only as long as the record. The section records share
 * SectionBase for their section, price type and nomm type. No record checks its values, so whoever
 * fills one must pass sensible ones.
 */
#pragma once
// The payload records of wizard events. Records that a handler changes for the raiser to read
// (ValidateData) or that carry lists travel as shared pointers; values travel as themselves.
//   PROPERTY_STRING: std::string          PROPERTY_INT: std::string (an id) or CatalogData
//   DATA_COLLECTION: std::vector<CatalogData>
//   PRICE_DATA: std::vector<PriceData>, PriceData or int (a selected price type)
//   COMPONENT_INFO: std::shared_ptr<ComponentInfoData> (null: no model)
//   SECTION_DATA_PARTS / _INFO / _INSTALLED_INFO: std::shared_ptr<SectionData>
//   SECTION_DATA_CATEGORIES: std::shared_ptr<SectionDataCollection>
//   SECTION_TYPE: SectionType             INSERT_DATA: std::shared_ptr<InsertData>
//   VALIDATE_DATA: std::shared_ptr<ValidateData>        IPART: std::shared_ptr<IPart>
//   RAID_DATA: std::vector<RaidData> or int (a level)   CTO_MOTHERBOARD_DATA: std::string
//   PROPERTY_BOOL: bool                   PROPERTY_MEMORY_*: int
#include "foundation/CMessages.h"
#include "wizard/MVCEvent.h"
#include "wizard/Parts.h"

#include <memory>
#include <string>
#include <vector>

namespace TSLY::Wizard {

class PriceData {
public:
    // Only the number and the description are set here; m_sType stays empty until set_StrType is
    // called and is not derived from the number.
    PriceData(std::string description, int type) : m_type(type), m_description(std::move(description)) {}
    const std::string& get_Description() const { return m_description; }
    int get_Type() const { return m_type; }
    const std::string& get_StrType() const { return m_sType; }
    void set_StrType(const std::string& type) { m_sType = type; }

private:
    int m_type;
    std::string m_description;
    std::string m_sType;
};

class CatalogData {
public:
    // Both arguments are strings, so swapping them still compiles: the description comes first,
    // the id second. There are no setters, so a changed entry means a new object.
    CatalogData(std::string description, std::string id)
        : m_description(std::move(description)), m_ID(std::move(id)) {}
    const std::string& get_Description() const { return m_description; }
    const std::string& get_ID() const { return m_ID; }

private:
    std::string m_description;
    std::string m_ID;
};

class LinkData {
public:
    LinkData(std::string description, std::string url)
        : m_description(std::move(description)), m_url(std::move(url)) {}
    const std::string& GetDescription() const { return m_description; }
    const std::string& GetUrl() const { return m_url; }

private:
    std::string m_description;
    std::string m_url;
};

class ComponentInfoData {
public:
    // The title comes first here, although the picture path is the first member. Each member is
    // moved from its own parameter, so the differing order does no harm: ("T", "I", "P", links)
    // gives GetInfoTitle "T", GetInfo "I" and GetBitmapPath "P".
    ComponentInfoData(std::string infoTitle, std::string info, std::string imagePath,
                      std::vector<LinkData> links)
        : m_ImagePath(std::move(imagePath)), m_info(std::move(info)), m_infoTitle(std::move(infoTitle)),
          m_links(std::move(links)) {}
    const std::string& GetInfo() const { return m_info; }
    const std::string& GetInfoTitle() const { return m_infoTitle; }
    const std::string& GetBitmapPath() const { return m_ImagePath; }
    const std::vector<LinkData>& GetLinks() const { return m_links; }

private:
    std::string m_ImagePath;
    std::string m_info;
    std::string m_infoTitle;
    std::vector<LinkData> m_links;
};

// One line of installed information. SectionData hands its lines out as const, so the setters here
// are for use before the list is stored, or on a copy.
class InstalledData {
public:
    InstalledData(std::string title, std::string data) : m_title(std::move(title)), m_data(std::move(data)) {}
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    const std::string& GetData() const { return m_data; }
    void SetData(const std::string& data) { m_data = data; }

private:
    std::string m_title;
    std::string m_data;
};

// There is no virtual destructor, so a derived record must be owned under its own type, as the
// shared pointers listed above do.
class SectionBase {
public:
    explicit SectionBase(SectionType section) : m_sectionType(section) {}
    SectionType GetSectionType() const { return m_sectionType; }
    int GetPriceType() const { return m_priceType; }
    void SetPriceType(int type) { m_priceType = type; }
    int GetNommType() const { return m_NomType; }
    void SetNommType(int type) { m_NomType = type; }

private:
    SectionType m_sectionType;
    // A record whose raiser sets neither number reports price type 1 and nomm type 0.
    int m_priceType = 1;
    int m_NomType = 0;
};

// The messages are copies of the rule messages' texts: the model deletes its message objects
// once the event has been handled.
class SectionData : public SectionBase {
public:
    explicit SectionData(SectionType section) : SectionBase(section) {}
    // Returns the stored collection itself, not a copy: a change made through it is seen by
    // everyone who shares the record.
    PartCollection& GetParts() { return m_parts; }
    void SetParts(PartCollection parts) { m_parts = std::move(parts); }
    const std::vector<CMessages>& GetMessageList() const { return m_messageList; }
    // Replaces the whole list, as the other setters here do; to add a message, copy the list,
    // extend it and set it again.
    void SetMessageList(std::vector<CMessages> messages) { m_messageList = std::move(messages); }
    const std::vector<InstalledData>& GetInstalledInfoCollection() const { return m_installedList; }
    void SetInstalledInfoCollection(std::vector<InstalledData> lines) { m_installedList = std::move(lines); }

private:
    PartCollection m_parts;
    std::vector<CMessages> m_messageList;
    std::vector<InstalledData> m_installedList;
};

// Unlike SectionData, the parts are fixed at construction and can only be read; just the price and
// nomm types of the base can change later.
class SectionDataCollection : public SectionBase {
public:
    SectionDataCollection(SectionType section, CategoryCollection parts)
        : SectionBase(section), m_parts(std::move(parts)) {}
    const CategoryCollection& GetParts() const { return m_parts; }

private:
    CategoryCollection m_parts;
};

// Shares ownership of the part, so it stays alive at least as long as this record. A null part is
// stored as it is.
class InsertData {
public:
    InsertData(SectionType section, std::shared_ptr<IPart> part)
        : m_sectionType(section), m_part(std::move(part)) {}
    SectionType GetSectionType() const { return m_sectionType; }
    const std::shared_ptr<IPart>& GetPart() const { return m_part; }

private:
    SectionType m_sectionType;
    std::shared_ptr<IPart> m_part;
};

// Starts as not cancelled and for all sections. A handler objects with SetCancel(true), and the
// raiser reads Cancel() afterwards. The last call wins: true from one handler followed by false
// from another reads as false, so a handler without objection should leave the flag alone.
class ValidateData {
public:
    bool Cancel() const { return m_bCancel; }
    void SetCancel(bool cancel) { m_bCancel = cancel; }
    SectionType GetSectionType() const { return m_sectionType; }
    void SetSectionType(SectionType section) { m_sectionType = section; }

private:
    bool m_bCancel = false;
    SectionType m_sectionType = SectionType::ALL;
};

// The level passed in is what get_Type returns, and the name is what get_Description returns.
class RaidData {
public:
    RaidData(int level, std::string name) : m_raidType(level), m_raidName(std::move(name)) {}
    const std::string& get_Description() const { return m_raidName; }
    int get_Type() const { return m_raidType; }

private:
    int m_raidType;
    std::string m_raidName;
};

} // namespace TSLY::Wizard
