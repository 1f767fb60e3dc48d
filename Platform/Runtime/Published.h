#pragma once

// Observable state for the main loop: signals, published values and the
// subscriptions that end observation when they are destroyed. Main-thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tundo::platform {

// Ends an observation when destroyed (or reset).
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~Subscription() { reset(); }
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void reset() {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }
    bool isActive() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

// Keeps several subscriptions alive together.
class SubscriptionBag {
public:
    void add(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }
    SubscriptionBag& operator+=(Subscription subscription) {
        add(std::move(subscription));
        return *this;
    }
    void clear() { subscriptions_.clear(); }
    std::size_t size() const { return subscriptions_.size(); }

private:
    std::vector<Subscription> subscriptions_;
};

// Calls every connected observer, in connection order. Observers may connect
// or disconnect others (or themselves) while being called: a removed observer
// is not called again, a new one is first called on the next emission.
template <class... Args>
class Signal {
public:
    using Observer = std::function<void(const Args&...)>;

    Subscription connect(Observer observer) {
        auto slot = std::make_shared<Slot>(Slot{std::move(observer), true});
        slots_->push_back(slot);
        std::weak_ptr<Slots> weakSlots = slots_;
        std::weak_ptr<Slot> weakSlot = slot;
        return Subscription([weakSlots, weakSlot] {
            auto slotsNow = weakSlots.lock();
            auto slotNow = weakSlot.lock();
            if (!slotsNow || !slotNow) return;
            slotNow->live = false;
            std::erase(*slotsNow, slotNow);
        });
    }

    void emit(const Args&... args) const {
        auto snapshot = *slots_;
        for (const auto& slot : snapshot)
            if (slot->live) slot->observer(args...);
    }

    std::size_t observerCount() const { return slots_->size(); }

private:
    struct Slot {
        Observer observer;
        bool live;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

// An object whose published fields announce every change through
// objectWillChange; screens redraw from it.
class ObservableObject {
public:
    ObservableObject() = default;
    ObservableObject(const ObservableObject&) = delete;
    ObservableObject& operator=(const ObservableObject&) = delete;
    virtual ~ObservableObject() = default;

    Signal<> objectWillChange;
};

// A published value. Every assignment is announced to its observers before it
// takes effect, with the new value, also when it equals the old one; the owning
// object's objectWillChange fires first.
template <class T>
class Published {
public:
    explicit Published(T initial = T{}) : value_(std::move(initial)) {}
    Published(ObservableObject* owner, T initial = T{}) : owner_(owner), value_(std::move(initial)) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& get() const { return value_; }
    const T& operator*() const { return value_; }
    const T* operator->() const { return &value_; }
    operator const T&() const { return value_; }

    void set(T value) {
        if (owner_) owner_->objectWillChange.emit();
        willSet_.emit(value);
        value_ = std::move(value);
    }
    Published& operator=(T value) {
        set(std::move(value));
        return *this;
    }
    // Changes a copy in place and assigns it: items.mutate([](auto& v) { v.push_back(x); }).
    template <class F>
    void mutate(F&& change) {
        T copy = value_;
        std::forward<F>(change)(copy);
        set(std::move(copy));
    }

    // Observes future assignments; the observer gets the value being assigned.
    Subscription subscribe(std::function<void(const T&)> observer) { return willSet_.connect(std::move(observer)); }
    // Like subscribe, but first called at once with the current value.
    Subscription sink(std::function<void(const T&)> observer) {
        observer(value_);
        return willSet_.connect(std::move(observer));
    }

private:
    ObservableObject* owner_ = nullptr;
    T value_;
    Signal<T> willSet_;
};

} // namespace tundo::platform
