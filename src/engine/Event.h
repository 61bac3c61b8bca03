// Event<Args...>: a small multicast callback; handlers may subscribe or unsubscribe while it is raised.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace quorvel::engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = int;

    Handle Subscribe(Handler handler) {
        const Handle id = ++lastId_;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }

    void Unsubscribe(Handle id) {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                       [id](const Entry& e) { return e.id == id; }),
                        handlers_.end());
    }

    // Runs the handlers subscribed when it starts, skipping any unsubscribed on the way.
    void Invoke(Args... args) {
        const auto snapshot = handlers_;
        for (const auto& entry : snapshot) {
            const bool stillThere = std::any_of(handlers_.begin(), handlers_.end(),
                                                [&](const Entry& e) { return e.id == entry.id; });
            if (stillThere) entry.handler(args...);
        }
    }

    bool HasSubscribers() const { return !handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    struct Entry {
        Handle id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Handle lastId_ = 0;
};

}  // namespace quorvel::engine
