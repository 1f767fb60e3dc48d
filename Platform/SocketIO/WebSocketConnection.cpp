#include "Platform/SocketIO/WebSocketConnection.h"

#include "Platform/Http/HttpTransport.h"
#include "Platform/Runtime/MainLoop.h"
#include "Platform/Security/detail/TlsLibrary.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tundo::platform {

namespace {

// Loading the TLS module (OpenSSL's libraries) and making a secure
// connection's TLS context take milliseconds, which the caller (the window's
// thread) never waits for: both are done on a thread of their own, and the
// connection made there is handed to the main loop. Until then sends are
// kept; after a close none is made, or the one made is closed. Handlers run
// on the main loop, and none after close(), as the made connection's.
class StartingConnection final : public WebSocketConnection {
public:
    StartingConnection(MainLoop& loop, WebSocketRequest request, WebSocketHandlers handlers)
        : state_(std::make_shared<State>(loop)) {
        WebSocketHandlers guarded{
            [state = state_, f = std::move(handlers.onOpen)] {
                if (!state->closed && f) f();
            },
            [state = state_, f = std::move(handlers.onMessage)](std::string data, bool binary) {
                if (!state->closed && f) f(std::move(data), binary);
            },
            [state = state_, f = std::move(handlers.onClosed)](std::string reason) {
                if (!state->closed && f) f(std::move(reason));
            },
        };
        startingJobs().begin();
        try {
            std::thread([state = state_, request = std::move(request), guarded]() mutable {
                try {
                    make(state, std::move(request), guarded);
                } catch (const std::exception& error) {
                    std::lock_guard lock(state->mutex);
                    if (state->loop)
                        state->loop->post([onClosed = guarded.onClosed, reason = std::string("cannot connect: ") + error.what()] {
                            onClosed(reason);
                        });
                }
                startingJobs().end();
            }).detach();
        } catch (const std::exception& error) {
            startingJobs().end();
            loop.post([onClosed = guarded.onClosed, reason = std::string("cannot connect: ") + error.what()] { onClosed(reason); });
        }
    }
    ~StartingConnection() override { close(); }

    void send(std::string text) override {
        if (state_->closed) return;
        if (state_->made) state_->made->send(std::move(text));
        else state_->unsent.push_back(std::move(text));
    }

    void close() override {
        State& state = *state_;
        if (state.closed) return;
        state.closed = true;
        std::unique_ptr<WebSocketConnection> starting;
        {
            std::lock_guard lock(state.mutex);
            state.loop = nullptr;
            starting = std::move(state.starting);
        }
        if (!state.made) state.made = std::move(starting);
        if (!state.made) return;
        for (auto& text : state.unsent) state.made->send(std::move(text));
        state.unsent.clear();
        // Its handlers hold this state: let go of it, or neither is freed.
        state.made.reset();
    }

private:
    struct State {
        explicit State(MainLoop& loop) : loop(&loop) {}
        std::mutex mutex;
        // Under the mutex: the loop (none once closed) and the connection
        // made, until the main loop takes it.
        MainLoop* loop;
        std::unique_ptr<WebSocketConnection> starting;
        // Main loop only.
        bool closed = false;
        std::unique_ptr<WebSocketConnection> made;
        std::vector<std::string> unsent;
    };

    // On the starting thread.
    static void make(const std::shared_ptr<State>& shared, WebSocketRequest request, WebSocketHandlers handlers) {
        State& state = *shared;
        const detail::TlsLibrary* library = nullptr;
        std::string failure;
        try {
            library = &detail::tlsLibrary();
        } catch (const std::exception& error) {
            failure = std::string("cannot connect: ") + error.what();
        }
        std::lock_guard lock(state.mutex);
        if (!state.loop) return;
        if (library) state.starting = library->connect(*state.loop, std::move(request), handlers, &requireSafeHeaderValue);
        state.loop->post([shared, failure, onClosed = std::move(handlers.onClosed)] {
            State& state = *shared;
            std::unique_ptr<WebSocketConnection> made;
            {
                std::lock_guard lock(state.mutex);
                made = std::move(state.starting);
            }
            if (state.closed) return;  // close() took it
            if (!made) {
                onClosed(failure);
                return;
            }
            for (auto& text : state.unsent) made->send(std::move(text));
            state.unsent.clear();
            state.made = std::move(made);
        });
    }

    // Connections still being made: the process's exit waits for them, so
    // that none is inside OpenSSL while it cleans up.
    class StartingJobs {
    public:
        StartingJobs() { std::atexit([] { startingJobs().waitForAll(); }); }
        void begin() {
            std::lock_guard lock(mutex_);
            ++running_;
        }
        void end() {
            std::lock_guard lock(mutex_);
            if (--running_ == 0) done_.notify_all();
        }
        void waitForAll() {
            std::unique_lock lock(mutex_);
            done_.wait_for(lock, std::chrono::seconds(10), [this] { return running_ == 0; });
        }

    private:
        std::mutex mutex_;
        std::condition_variable done_;
        int running_ = 0;
    };
    static StartingJobs& startingJobs() {
        static StartingJobs* jobs = new StartingJobs;  // used at exit
        return *jobs;
    }

    std::shared_ptr<State> state_;
};

} // namespace

WebSocketConnector networkWebSocketConnector() {
    return [](WebSocketRequest request, WebSocketHandlers handlers) -> std::unique_ptr<WebSocketConnection> {
        return std::make_unique<StartingConnection>(mainLoop(), std::move(request), std::move(handlers));
    };
}

} // namespace tundo::platform
