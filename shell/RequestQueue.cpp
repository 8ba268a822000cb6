/*
 * Posted requests collect in a deque that a 50 ms timer polls. Post appends and starts the timer,
 * and each timeout calls Drain, which runs requests in order of arrival while IsBusy is false.
 * BusyScope counts nested changes in m_nBusy, one of the conditions IsBusy tests.
 */
#include "shell/RequestQueue.h"

#include "foundation/CBriselLog.h"

#include <QApplication>

#include <exception>

namespace TSLY::Presentation::Shell {

RequestQueue::RequestQueue(QObject* parent) : QObject(parent) {
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &RequestQueue::Drain);
}

RequestQueue::BusyScope::BusyScope(RequestQueue* queue) : m_pQueue(queue) {
    if (m_pQueue)
        ++m_pQueue->m_nBusy;
}

RequestQueue::BusyScope::~BusyScope() {
    if (m_pQueue)
        --m_pQueue->m_nBusy;
}

bool RequestQueue::IsBusy() const {
    // m_bDraining makes a nested Drain, reached from an event loop inside a request, return
    // without starting another.
    return m_nBusy > 0 || m_bDraining || (m_probe && m_probe()) || QApplication::activeModalWidget() ||
           QApplication::activePopupWidget();
}

void RequestQueue::Post(const std::string& kind, Request request) {
    if (!kind.empty())
        for (const auto& waiting : m_requests)
            if (waiting.first == kind)
                return;
    m_requests.emplace_back(kind, std::move(request));
    // Never run here: the caller may be inside the event processing of a load.
    if (!m_timer.isActive())
        m_timer.start();
}

void RequestQueue::Drain() {
    while (!m_requests.empty() && !IsBusy()) {
        Request request = std::move(m_requests.front().second);
        // Removed before it runs, so the request can post its own kind again without being dropped
        // as a duplicate.
        m_requests.pop_front();
        // The request opens its own scope when it changes the document; none runs beside it.
        m_bDraining = true;
        try {
            request();
        } catch (const std::exception& e) {
            CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "RequestQueue::Drain. A request failed: %s",
                                                 e.what());
        }
        m_bDraining = false;
    }
    if (m_requests.empty())
        m_timer.stop();
}

} // namespace TSLY::Presentation::Shell
