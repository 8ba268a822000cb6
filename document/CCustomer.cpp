/*
 * Holds the customer's eight texts and turns them into a byte string and back. Everything that
 * treats the texts alike goes through Field with an index from 1 to 8, so clearing, writing and
 * reading share one order. That order is the stored format: changing it in Field would put texts
 * read from existing archives into the wrong members.
 */
#include "document/CCustomer.h"

#include <algorithm>
#include <cstdint>

std::string& CCustomer::Field(int index) {
    // The cast is sound because this overload runs only on an object that is not const.
    return const_cast<std::string&>(static_cast<const CCustomer*>(this)->Field(index));
}

const std::string& CCustomer::Field(int index) const {
    switch (index) {
    case 1:
        return m_strSuiteName;
    case 2:
        return m_strProject;
    case 3:
        return m_strPreparedBy;
    case 4:
        return m_strLine1;
    case 5:
        return m_strLine2;
    case 6:
        return m_strLine3;
    case 7:
        return m_strLine4;
    // Index 8 and anything out of range end here, so a reference can always be returned.
    default:
        return m_strComments;
    }
}

const char* CCustomer::Label(int index) {
    static const char* const LABELS[FIELD_COUNT] = {"Suite Name", "Project", "Prepared By", "Line1",
                                                    "Line2",      "Line3",   "Line4",       "Comments"};
    // The index is clamped before use, so a wrong one still stays inside the table: 9 gives
    // "Comments".
    return LABELS[std::clamp(index, 1, FIELD_COUNT) - 1];
}

void CCustomer::Clear() {
    for (int i = 1; i <= FIELD_COUNT; ++i)
        Field(i).clear();
}

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool GetLittleEndian(const std::string& in, std::size_t& offset, int bytes, std::uint32_t& value) {
    // The first test keeps the subtraction from wrapping round when the offset lies behind the
    // end.
    if (in.size() < offset || in.size() - offset < static_cast<std::size_t>(bytes))
        return false;
    value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[offset + i])) << (8 * i);
    offset += static_cast<std::size_t>(bytes);
    return true;
}

} // namespace

void CCustomer::Serialize(std::string& archive) const {
    for (int i = 1; i <= FIELD_COUNT; ++i) {
        const std::string& text = Field(i);
        const auto length = static_cast<std::uint32_t>(text.size());
        // 0xFF and 0xFFFF announce a longer length, so a length equal to either takes the next
        // wider form: 254 is stored as FE, 255 as FF FF 00, and 300 as FF 2C 01.
        if (length < 0xFF) {
            PutLittleEndian(archive, length, 1);
        } else if (length < 0xFFFF) {
            PutLittleEndian(archive, 0xFF, 1);
            PutLittleEndian(archive, length, 2);
        } else {
            PutLittleEndian(archive, 0xFF, 1);
            PutLittleEndian(archive, 0xFFFF, 2);
            PutLittleEndian(archive, length, 4);
        }
        archive += text;
    }
}

bool CCustomer::Deserialize(const std::string& archive, std::size_t& offset) {
    std::size_t at = offset;
    // The texts are gathered here and moved into the members only after the last one was read,
    // which keeps the record and the caller's offset untouched on failure.
    std::array<std::string, FIELD_COUNT> texts;
    for (std::string& text : texts) {
        std::uint32_t length = 0;
        if (!GetLittleEndian(archive, at, 1, length))
            return false;
        if (length == 0xFF && !GetLittleEndian(archive, at, 2, length))
            return false;
        // A single byte cannot reach 0xFFFF, so this holds only after the two-byte form was read.
        if (length == 0xFFFF && !GetLittleEndian(archive, at, 4, length))
            return false;
        // The length comes from the archive, so it is compared with what is left before the text
        // is taken; at is never behind the end here.
        if (archive.size() - at < length)
            return false;
        text = archive.substr(at, length);
        at += length;
    }
    for (int i = 1; i <= FIELD_COUNT; ++i)
        Field(i) = std::move(texts[static_cast<std::size_t>(i - 1)]);
    offset = at;
    return true;
}
