#pragma once
// The wizard's relay controllers: each passes the events of its panel on to the other side,
// and the ones bound to a section pass on only the model's events of their own section.
#include "wizard/MVC.h"
#include "wizard/MVCEvent.h"

namespace TSLY::Wizard {

// Brand, family, model and price-type traffic of the model-selection panel.
class CatalogCtr : public AbstractController {
public:
    CatalogCtr();
};

class ComponentInfoCtr : public AbstractController {
public:
    ComponentInfoCtr();
};

// The form-factor list.
class CTOSelectorCtr : public AbstractController {
public:
    CTOSelectorCtr();
};

// The wizard window: navigation goes to the tab control, page notifications to the window.
class WizardCtr : public AbstractController {
public:
    WizardCtr();
};

class TabControlCtr : public AbstractController {
public:
    TabControlCtr();
    const std::string& GetName() const { return m_sName; }
    void SetName(const std::string& name) { m_sName = name; }

private:
    std::string m_sName;
};

// A page: fills in its section when the page asks for an update or a validation.
class SectionCtr : public AbstractController {
public:
    explicit SectionCtr(SectionType section);
    SectionType GetSectionType() const { return m_sectionType; }

private:
    SectionType m_sectionType;
};

class SelectorCtr : public AbstractController {
public:
    explicit SelectorCtr(SectionType section);

private:
    SectionType m_SectionType;
};

class InstalledInfoCtr : public AbstractController {
public:
    explicit InstalledInfoCtr(SectionType section);

private:
    SectionType m_sectionType;
};

class AddInfoCtr : public AbstractController {
public:
    explicit AddInfoCtr(SectionType section);

private:
    SectionType m_sectionType;
};

class SummaryCtr : public AbstractController {
public:
    SummaryCtr();
};

class MessageCtr : public AbstractController {
public:
    MessageCtr();
};

class RaidCtr : public AbstractController {
public:
    RaidCtr();
};

class MemoryOptionCtr : public AbstractController {
public:
    MemoryOptionCtr();
};

} // namespace TSLY::Wizard
