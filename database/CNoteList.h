#pragma once
// The process-wide store of named notes: texts of the current language that the catalogue
// refers to by name (the price-file date, information pages, web link captions). The
// settings document "notes_ini" lists the notes files of each language.
#include "foundation/IXmlDOM.h"

#include <xercesc/dom/DOM.hpp>

#include <memory>
#include <string>
#include <unordered_map>

namespace TSLY::Services::Database {

class CNoteList {
public:
    static CNoteList* GetInstance();
    static void Destroy();

    // Reads the notes files of the language into the store. The store is not emptied
    // first: a note of an earlier language stays until a file of this one replaces it.
    void LoadNotes(const std::string& language);

    // The text of the note; false with an empty text when there is no such note.
    bool GetNote(const std::string& name, std::string& text) const;

private:
    CNoteList() = default;

    void LoadLanguageFiles(xercesc::DOMElement* language);
    void ReadNotes();
    void ReadNote(xercesc::DOMElement* note);
    static std::string DecodeText(std::string text);

    static CNoteList* m_pInstance;

    std::unique_ptr<TSLY::Services::XMLManager::IXmlDOM> m_pDom; // only while a file loads
    std::unordered_map<std::string, std::string> m_notes;
};

} // namespace TSLY::Services::Database
