#pragma once
// Requests from outside the running work (a file handed over by a second start, dropped files,
// the window system's close) wait here until no load, save, command or modal dialog runs, and
// then run one after the other. So no request starts in the middle of a change of the document,
// whatever event processing that change does.
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace TSLY::Presentation::Shell {

class RequestQueue : public QObject {
    Q_OBJECT
public:
    using Request = std::function<void()>;

    explicit RequestQueue(QObject* parent = nullptr);

    // A change of the document under way for the scope's life: requests wait until it ends.
    class BusyScope {
    public:
        explicit BusyScope(RequestQueue* queue);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        RequestQueue* m_pQueue;
    };

    // Something else that keeps the requests waiting while it answers true (a running command).
    void SetBusyProbe(std::function<bool()> probe) { m_probe = std::move(probe); }
    // A change of the document is under way (a scope is open).
    bool IsChanging() const { return m_nBusy > 0; }
    // A change, a running command, a modal dialog or an open menu.
    bool IsBusy() const;

    void Post(Request request) { Post({}, std::move(request)); }
    // A request with a kind is dropped while one of the same kind still waits.
    void Post(const std::string& kind, Request request);
    size_t Pending() const { return m_requests.size(); }
    // Runs the waiting requests when nothing is busy; the queue's timer calls it until none waits.
    void Drain();

private:
    std::deque<std::pair<std::string, Request>> m_requests;
    std::function<bool()> m_probe;
    QTimer m_timer;
    int m_nBusy = 0;
    bool m_bDraining = false;
};

} // namespace TSLY::Presentation::Shell
