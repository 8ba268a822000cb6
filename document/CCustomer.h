#pragma once
// The customer information of a solution: the texts of the "Customer Information" dialog that
// the quote, the reports and the solution file carry.
#include <array>
#include <cstddef>
#include <string>

class CCustomer {
public:
    static constexpr int FIELD_COUNT = 8;

    std::string m_strSuiteName;
    std::string m_strProject;
    std::string m_strPreparedBy;
    std::string m_strLine1;
    std::string m_strLine2;
    std::string m_strLine3;
    std::string m_strLine4;
    std::string m_strComments;

    // The eight texts in their fixed order (1 suite name ... 8 comments).
    std::string& Field(int index);
    const std::string& Field(int index) const;
    // The dialog that edits the texts, and each text's label there ("Suite Name" ... "Comments").
    static constexpr const char* DIALOG = "Customer Information";
    static const char* Label(int index);

    void Clear();

    // Appends the eight texts in order, each with its length before it (one byte below 255,
    // else 0xFF and two bytes, else 0xFFFF and four bytes, little-endian).
    void Serialize(std::string& archive) const;
    // Reads the eight texts back from the offset; false (and the record unchanged) when the
    // archive ends early.
    bool Deserialize(const std::string& archive, std::size_t& offset);
};
