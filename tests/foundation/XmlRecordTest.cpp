/*
 * Checks the record reader of CXmlDOM, which hands out a document's elements one by one as a walk
 * asks for them. The same text is also read whole into a DOM, and the two are compared element by
 * element, so the DOM serves as the reference. The walk goes through the reader's
 * FirstChildElement and NextSiblingElement, which read on in the text, while a record's own
 * FirstChild and NextSibling show what has been made so far. RecordsHeld is used to prove that
 * memory stays flat however long the document is. Documents with a fault must be refused before
 * the walk begins.
 */
#include "foundation/XmlRecord.h"
#include "foundation/CBriselLog.h"
#include "foundation/CXmlDOM.h"
#include "platform/GuardedDOMParser.h"
#include "platform/XercesScope.h"
#include "support/HostileXml.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace TSLY::Services::XMLManager;
using TSLY::Platform::ToUtf8;
using TSLY::Platform::XML_NESTING_LIMIT;
using TSLY::Test::EntityBombXml;
using TSLY::Test::NestedXml;
using TSLY::Test::TempDir;
using TSLY::Test::WriteFile;
using xercesc::DOMElement;

namespace {

// The folder outlives TearDown, so the services are reset while the folder of test.log still
// exists. A test's own documents are locals, gone before the Xerces scope closes.
class XmlRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        TSLY::Test::ResetServices();
        CBriselLog::GetInstance()->Open((dir / "test.log").string(), false);
    }
    void TearDown() override { TSLY::Test::ResetServices(); }

    // Gives the reference reading. An empty schema name leaves the schema location unset and
    // passes false as the last argument, and Records does the same, so both readers work under
    // equal conditions.
    std::unique_ptr<IXmlDOM> Whole(const std::string& text, const std::string& schema) {
        std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
        if (!schema.empty())
            dom->SetSchemaLocation((dir / schema).string());
        dom->LoadContent((dir / "doc.xml").string(), text, "PLACEHOLDER", !schema.empty());
        return dom;
    }
    // Returns the concrete class because the walk, Complete, Discard and RecordsHeld are called on
    // it. Callers check HasError before they touch the root.
    std::unique_ptr<CXmlDOM> Records(const std::string& text, const std::string& schema) {
        std::unique_ptr<CXmlDOM> dom(CXmlDOM::CreateRecordReader());
        if (!schema.empty())
            dom->SetSchemaLocation((dir / schema).string());
        dom->StreamRecords((dir / "doc.xml").string(), text, !schema.empty());
        return dom;
    }
    // The record holds what the element read whole holds: its name and the attributes it has.
    static void ExpectSame(const XmlRecord* record, const DOMElement* element) {
        // A failed ASSERT leaves just this helper, not the calling test, so the loops that call it
        // test their own pointers.
        ASSERT_NE(record, nullptr);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(record->Name(), ToUtf8(element->getTagName()));
        const xercesc::DOMNamedNodeMap* attributes = element->getAttributes();
        // Goes from the DOM to the record, so it proves that nothing is missing, including xmlns
        // declarations and attributes the grammar added.
        for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
            const std::string name = ToUtf8(attributes->item(i)->getNodeName());
            EXPECT_TRUE(record->HasAttribute(name)) << name;
            EXPECT_EQ(record->Attribute(name), ToUtf8(attributes->item(i)->getNodeValue())) << name;
        }
        // Presence is compared in both directions for two names. KIND reaches ITEM through the
        // grammar's default and is absent on KEPT; NONE appears nowhere.
        for (const char* absent : {"KIND", "NONE"})
            EXPECT_EQ(record->HasAttribute(absent),
                      element->hasAttribute(TSLY::Platform::XStr(absent).get()));
    }

    TSLY::Platform::XercesScope xerces;
    TempDir dir;
};

// A document read as records is made as it is walked, holds what a document read whole holds
// (names with their prefixes, normalised values in UTF-8, the grammar's defaults, no text), and
// what the walk gave back is gone once the walk is past it.
TEST_F(XmlRecordTest, RecordsAreMadeAsTheyAreWalkedAndHoldWhatADocumentReadWholeHolds) {
    // The type xs:token makes the parser collapse blanks in N, and KIND has a default that the
    // text never writes out. The lax wildcards let KEPT, PART and p:PART through although they are
    // not declared.
    WriteFile(dir / "list.xsd",
              "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='LIST'>"
              "<xs:complexType><xs:sequence><xs:any minOccurs='0' maxOccurs='unbounded' "
              "processContents='lax'/></xs:sequence></xs:complexType></xs:element>"
              "<xs:element name='ITEM'><xs:complexType mixed='true'><xs:sequence><xs:any minOccurs='0' "
              "maxOccurs='unbounded' processContents='lax'/></xs:sequence>"
              "<xs:attribute name='N' type='xs:token'/><xs:attribute name='V' type='xs:string'/>"
              "<xs:attribute name='KIND' type='xs:string' default='plain'/>"
              "<xs:anyAttribute processContents='lax'/></xs:complexType></xs:element></xs:schema>");
    constexpr int ITEMS = 400;
    std::string text = "<?xml version='1.0' encoding='UTF-8'?>\n<LIST>\n  <!-- items -->\n";
    // Each ITEM mixes what a reader could get wrong: blanks to collapse, raw UTF-8, a character
    // reference, an entity, a tab, a prefixed attribute, text and CDATA. The length of the p:PART
    // value runs from 0 to 29, so the empty value is covered too.
    for (int i = 0; i < ITEMS; ++i) {
        const std::string n = std::to_string(i);
        text += "  <ITEM N='  a  " + n +
                " ' V='Gr\xC3\xB6\xC3\x9F"
                "e &#x20AC;&amp;\t" +
                n + "' xmlns:p='urn:p' p:X='" + n + "'>text " + n + "<![CDATA[<raw>]]>\n    <p:PART V='" +
                std::string(static_cast<std::size_t>(i % 30), 'x') + "'><SUB V='" + n +
                "'/></p:PART>\n    <PART/>\n  </ITEM>\n";
        // Adds a KEPT after items 0, 9, 18 and so on up to 396, which makes 45; the count below,
        // (400 + 8) / 9, gives the same.
        if (i % 9 == 0)
            text += "  <KEPT V='" + n + "'/>\n";
    }
    text += "</LIST>\n";
    std::unique_ptr<IXmlDOM> whole = Whole(text, "list.xsd");
    ASSERT_FALSE(whole->HasError());
    std::unique_ptr<CXmlDOM> dom = Records(text, "list.xsd");
    ASSERT_FALSE(dom->HasError());
    const XmlRecord* root = dom->GetRootRecord();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "LIST");
    // Asks the record itself, which does not read on, so null means that no child has been made
    // yet.
    EXPECT_EQ(root->FirstChild(), nullptr) << "read ahead of the walk";

    int items = 0;
    int kept = 0;
    const DOMElement* same = whole->GetRoot()->getFirstElementChild();
    // Both readings advance in step, and the loop ends when either runs out. The counts and the
    // null check on same after the loop are what reveal that one side was shorter.
    for (const XmlRecord* item = dom->FirstChildElement(root); item && same;
         item = dom->NextSiblingElement(item), same = same->getNextElementSibling()) {
        ExpectSame(item, same);
        EXPECT_EQ(item->NextSibling(), nullptr) << "read ahead of the walk at " << items;
        if (item->Name() == "KEPT") {
            ++kept;
            continue;
        }
        // KEPT elements skip the increment, so items equals the number written into this ITEM. For
        // item 7, N is written as "  a  7 " and must come back as "a 7".
        EXPECT_EQ(item->Attribute("N"), "a " + std::to_string(items));
        EXPECT_EQ(item->Attribute("V"), "Gr\xC3\xB6\xC3\x9F"
                                        "e \xE2\x82\xAC& " +
                                            std::to_string(items));
        // Reads the rest of the item up to its end tag. From here its children can be followed
        // with the plain FirstChild and NextSibling, without reading on.
        dom->Complete(item);
        EXPECT_FALSE(item->IsOpen());
        const XmlRecord* part = item->FirstChild();
        const DOMElement* samePart = same->getFirstElementChild();
        for (; part && samePart; part = part->NextSibling(), samePart = samePart->getNextElementSibling()) {
            ExpectSame(part, samePart);
            if (part->FirstChild())
                ExpectSame(part->FirstChild(), samePart->getFirstElementChild());
        }
        EXPECT_EQ(part, nullptr);
        EXPECT_EQ(samePart, nullptr);
        // Gives back the children but not the item, which must stay valid because the loop header
        // still asks for its next sibling.
        dom->Discard(item);
        EXPECT_EQ(item->FirstChild(), nullptr);
        ++items;
    }
    EXPECT_EQ(items, ITEMS);
    EXPECT_EQ(kept, (ITEMS + 8) / 9);
    EXPECT_EQ(same, nullptr);
    // Nothing the walk is past is held, given back or not.
    EXPECT_EQ(root->FirstChild(), nullptr);
    // The one record left is the root, whose end the walk has now reached.
    EXPECT_EQ(dom->RecordsHeld(), 1U);
    EXPECT_FALSE(root->IsOpen());
    EXPECT_FALSE(dom->HasError());
    dom->Close();
    EXPECT_EQ(dom->GetRootRecord(), nullptr);
}

// A walk that moves past an element it read only in part (or not at all) goes on at the next
// element as the text has it, and holds no record of what it left: padding of any depth, with
// attributes long and short, costs no memory.
TEST_F(XmlRecordTest, WhatTheWalkLeavesUnreadIsNeverMade) {
    constexpr int ITEMS = 300;
    std::string text = "<LIST>";
    for (int i = 0; i < ITEMS; ++i) {
        const std::string n = std::to_string(i);
        text += "<ITEM N='" + n + "'><HEAD V='" + std::string(static_cast<std::size_t>(i % 200), 'h') +
                "'><DEEP><DEEPER A='1' B='" + n + "'/></DEEP></HEAD>";
        // With HEAD before and TAIL after, these 50 make the 52 children counted below.
        for (int k = 0; k < 50; ++k)
            text += "<a/>";
        text += "<TAIL V='" + n + "'/></ITEM>";
    }
    text += "</LIST>";
    std::unique_ptr<CXmlDOM> dom = Records(text, "");
    ASSERT_FALSE(dom->HasError());
    const XmlRecord* root = dom->GetRootRecord();
    ASSERT_NE(root, nullptr);
    int items = 0;
    // Highest number of records held at once, sampled during the walk since the count falls back
    // to 1 at its end.
    std::size_t most = 0;
    for (const XmlRecord* item = dom->FirstChildElement(root); item; item = dom->NextSiblingElement(item)) {
        EXPECT_EQ(item->Name(), "ITEM");
        EXPECT_EQ(item->Attribute("N"), std::to_string(items));
        // Left untouched, left inside its first child's child, or read to its last child.
        if (items % 3 == 1) {
            const XmlRecord* head = dom->FirstChildElement(item);
            ASSERT_NE(head, nullptr);
            EXPECT_EQ(head->Attribute("V").size(), static_cast<std::size_t>(items % 200));
            // Stops at DEEP with DEEPER unread, so the next step must skip the open levels below
            // ITEM and all its later children.
            const XmlRecord* deep = dom->FirstChildElement(head);
            ASSERT_NE(deep, nullptr);
            EXPECT_EQ(deep->Name(), "DEEP");
        } else if (items % 3 == 2) {
            const XmlRecord* last = nullptr;
            int children = 0;
            for (const XmlRecord* child = dom->FirstChildElement(item); child;
                 child = dom->NextSiblingElement(child), ++children) {
                last = child;
                most = std::max(most, dom->RecordsHeld());
                if (child->Name() == "TAIL") {
                    EXPECT_EQ(child->Attribute("V"), std::to_string(items));
                }
            }
            EXPECT_EQ(children, 52);
            // Only the pointer is tested, as the walk has already moved past that child.
            EXPECT_NE(last, nullptr);
        }
        most = std::max(most, dom->RecordsHeld());
        ++items;
    }
    EXPECT_EQ(items, ITEMS);
    // The longest chain walked is LIST, ITEM, HEAD, DEEP, which is four records. A bound of 5
    // leaves room for one more, while keeping the 52 children of a single ITEM would break it.
    EXPECT_LE(most, 5U) << "records held for what the walk left";
    EXPECT_EQ(dom->RecordsHeld(), 1U);
    EXPECT_FALSE(root->IsOpen());
    EXPECT_FALSE(dom->HasError());
}

// A fault anywhere in the document, even at its very end, and anything the guarded parse refuses
// leave no record to walk.
TEST_F(XmlRecordTest, RefusedDocumentsLeaveNoRecord) {
    WriteFile(dir / "list.xsd",
              "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='LIST'>"
              "<xs:complexType><xs:sequence><xs:element name='ITEM' maxOccurs='unbounded'/>"
              "</xs:sequence></xs:complexType></xs:element></xs:schema>");
    std::string items;
    // Puts 200 valid elements ahead of the fault, so it lies far behind the point where a walk
    // would start.
    for (int i = 0; i < 200; ++i)
        items += "<ITEM/>";
    struct Case {
        std::string text;
        std::string schema;
    };
    const std::vector<Case> refused = {
        {"<LIST>" + items + "<OTHER/></LIST>", "list.xsd"},
        {"<LIST>" + items + "<ITEM>", "list.xsd"},
        {"<LIST>" + items + "</LIST><LIST/>", "list.xsd"},
        {"", ""},
        {NestedXml(static_cast<int>(XML_NESTING_LIMIT) + 1), ""},
        {EntityBombXml(3), ""},
        {"<!DOCTYPE A [<!ENTITY e SYSTEM 'file:///etc/hostname'>]><A>&e;</A>", ""},
    };
    // No step of the walk is taken before HasError, so the fault must already be known when
    // StreamRecords returns.
    for (const Case& each : refused) {
        std::unique_ptr<CXmlDOM> dom = Records(each.text, each.schema);
        EXPECT_TRUE(dom->HasError()) << each.text.substr(0, 60);
        EXPECT_EQ(dom->GetRootRecord(), nullptr) << each.text.substr(0, 60);
        // The root is null here, so this also requires a null parent to yield null.
        EXPECT_EQ(dom->FirstChildElement(dom->GetRootRecord()), nullptr);
    }
    // The deepest nesting allowed is read, and given back without running out of stack.
    std::unique_ptr<CXmlDOM> dom = Records(NestedXml(static_cast<int>(XML_NESTING_LIMIT)), "");
    ASSERT_FALSE(dom->HasError());
    int depth = 0;
    for (const XmlRecord* element = dom->GetRootRecord(); element; element = dom->FirstChildElement(element))
        ++depth;
    // One element per level is counted. Together with the refused case of one level more, this
    // fixes the limit as inclusive.
    EXPECT_EQ(depth, static_cast<int>(XML_NESTING_LIMIT));
}

} // namespace
