#pragma once
// What an item of the cart's two panes stands for: the object, a word of flag bits whose meaning
// the owning tree defines, and what the item does when it is activated, right-clicked or offered
// a dropped component. Entries point into the document's model and live as long as their item.
class CBriselDoc;

namespace TSLY::Domain::Component {
class CConfigArea;
class CVisualObject;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Domain::Shopping {
class CShoppingGroup;
}

namespace TSLY::Presentation::Views::Windows {

// Flag bits of the cart's entries: the item may be dragged, it takes dropped components (a cart
// group), it stands for a base part (never dragged).
inline constexpr int ENTRY_DRAGGABLE = 1;
inline constexpr int ENTRY_DROP_TARGET = 2;
inline constexpr int ENTRY_BASE_PART = 4;

// Context menus of the entries: a cart group's, and the cart view's own when a row offers none.
inline constexpr int MENU_CART_GROUP = 148;
inline constexpr int MENU_CART_VIEW = 197;

class CTreeEntry {
public:
    using CVisualObject = TSLY::Domain::Component::CVisualObject;
    using IComponent = TSLY::Domain::Component::IComponent;

    explicit CTreeEntry(CVisualObject* object = nullptr) : m_pObject(object) {}
    virtual ~CTreeEntry() = default;
    CTreeEntry(const CTreeEntry&) = delete;
    CTreeEntry& operator=(const CTreeEntry&) = delete;

    void SetFlags(int bits) { m_nFlags |= bits; }
    // True when every bit is set.
    bool TestFlags(int bits) const { return (m_nFlags & bits) == bits; }
    int GetFlags() const { return m_nFlags; }
    // The placed object (area or component); none for a configuration or a cart group.
    CVisualObject* GetObject() const { return m_pObject; }
    // The object when it is a component.
    IComponent* GetComponent() const;

    // Puts a dropped component into the entry's object; true when it went there.
    virtual bool Drop(IComponent* component);
    // The menu resource a right click opens; 0 for the window's own.
    virtual int GetContextMenu() const { return 0; }
    virtual bool CanDrop(const IComponent* component) const;
    // Whether the entry stands for the component of that run-time id.
    virtual bool IsRunTimeId(int id) const;
    // Makes the entry's object the current one.
    virtual void Activate() {}

private:
    int m_nFlags = 0;
    CVisualObject* m_pObject;
};

class CAreaTreeEntry : public CTreeEntry {
public:
    explicit CAreaTreeEntry(TSLY::Domain::Component::CConfigArea* area);
    // The area forgets its selected component and becomes the active one.
    void Activate() override;
};

class CComponentTreeEntry : public CTreeEntry {
public:
    explicit CComponentTreeEntry(IComponent* component);
    // By the component's internal status: 196, 146, 143 or 0.
    int GetContextMenu() const override;
    bool IsRunTimeId(int id) const override;
    void Activate() override;
};

class CConfigurationTreeEntry : public CTreeEntry {
public:
    CConfigurationTreeEntry(TSLY::Domain::Configurator::CConfiguration* configuration, CBriselDoc* document)
        : m_pConfiguration(configuration), m_pDocument(document) {}
    TSLY::Domain::Configurator::CConfiguration* GetConfiguration() const { return m_pConfiguration; }
    // The configuration becomes the document's current one.
    void Activate() override;

private:
    TSLY::Domain::Configurator::CConfiguration* m_pConfiguration;
    CBriselDoc* m_pDocument;
};

// A component row of the cart list: it acts as the component's entry of the cart tree.
class CShoppingComponentTreeEntry : public CComponentTreeEntry {
public:
    using CComponentTreeEntry::CComponentTreeEntry;
    // By the component's internal status: 196, 146 (embedded parts only), 143 or 0.
    int GetContextMenu() const override;
};

class CShoppingGroupTreeEntry : public CTreeEntry {
public:
    CShoppingGroupTreeEntry(TSLY::Domain::Shopping::CShoppingGroup* group, CBriselDoc* document)
        : m_pGroup(group), m_pDocument(document) {}
    TSLY::Domain::Shopping::CShoppingGroup* GetGroup() const { return m_pGroup; }

    // A catalogue part is created anew in the group; a part of the model is filed here, taken
    // from the group that held it.
    bool Drop(IComponent* component) override;
    int GetContextMenu() const override { return MENU_CART_GROUP; }
    // Never a kit member or an associated part; a part of the model only when the group does
    // not hold it yet.
    bool CanDrop(const IComponent* component) const override;
    // The group becomes the cart's selected group.
    void Activate() override;

    // The model's component a dragged payload stands for: the drag's source, or the live
    // component of the payload's identity; none for a payload that nothing in the model matches.
    static IComponent* FiledComponent(const IComponent* payload);

private:
    TSLY::Domain::Shopping::CShoppingGroup* m_pGroup;
    CBriselDoc* m_pDocument;
};

} // namespace TSLY::Presentation::Views::Windows
