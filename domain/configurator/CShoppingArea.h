#pragma once
// The cart of a document: the components picked for the quote.
// TODO: the named groups, the selected group and the price adjustment come with the cart;
// this files run-time ids in pick order, each once, and keeps the component pool informed.
#include <vector>

namespace TSLY::Domain::Shopping {

class CShoppingArea {
public:
    // Registers with the component pool; the destructor deregisters.
    CShoppingArea();
    virtual ~CShoppingArea();
    CShoppingArea(const CShoppingArea&) = delete;
    CShoppingArea& operator=(const CShoppingArea&) = delete;

    // Files the component with the id, unless it is built in or already filed.
    virtual void AddComponent(int id);
    virtual void RemoveComponent(int id);
    virtual void ReplaceComponent(int oldId, int newId);

    const std::vector<int>& GetComponentIds() const { return m_ids; }

private:
    std::vector<int> m_ids;
};

} // namespace TSLY::Domain::Shopping
