#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace vornith::engine::ui {

// Listener list of a widget event (a click, a changed value). Listeners may add or remove listeners,
// themselves included, while it is being invoked: additions take effect from the next Invoke.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        const int id = m_iNextId++;
        (m_iInvoking > 0 ? m_kPending : m_kListeners).push_back({id, std::move(listener)});
        return id;
    }

    void RemoveListener(int id) {
        for (auto& entry : m_kListeners)
            if (entry.id == id) Retire(entry);
        std::erase_if(m_kPending, [id](const Entry& e) { return e.id == id; });
        Compact();
    }

    void RemoveAllListeners() {
        for (auto& entry : m_kListeners) Retire(entry);
        m_kPending.clear();
        Compact();
    }

    void Invoke(Args... args) {
        ++m_iInvoking;
        const size_t count = m_kListeners.size();
        for (size_t i = 0; i < count; ++i)
            if (m_kListeners[i].id != 0 && m_kListeners[i].fn) m_kListeners[i].fn(args...);
        --m_iInvoking;
        Compact();
    }

    size_t listenerCount() const {
        size_t n = m_kPending.size();
        for (const auto& entry : m_kListeners) n += entry.id != 0 && entry.fn ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };

    // A listener that is running must not be destroyed under its own feet: it is only marked here.
    void Retire(Entry& entry) {
        if (m_iInvoking > 0) {
            entry.id = 0;
            m_bRetired = true;
        } else {
            entry.fn = nullptr;
        }
    }

    void Compact() {
        if (m_iInvoking > 0) return;
        if (m_bRetired) {
            for (auto& entry : m_kListeners)
                if (entry.id == 0) entry.fn = nullptr;
            m_bRetired = false;
        }
        std::erase_if(m_kListeners, [](const Entry& e) { return !e.fn; });
        for (auto& entry : m_kPending) m_kListeners.push_back(std::move(entry));
        m_kPending.clear();
    }

    std::vector<Entry> m_kListeners;
    std::vector<Entry> m_kPending;
    int m_iNextId = 1;
    int m_iInvoking = 0;
    bool m_bRetired = false;
};

}  // namespace vornith::engine::ui
