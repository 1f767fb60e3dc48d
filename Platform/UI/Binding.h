#pragma once

// A two-way connection to a value that lives elsewhere: a view's state, a
// published field of a model, or a computed pair of read and write.

#include "Platform/Runtime/Published.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace tundo::platform::ui {

template <class T>
class Binding {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Binding() = default;
    Binding(Getter get, Setter set) : get_(std::move(get)), set_(std::move(set)) {}

    // A binding that always reads `value` and ignores writes.
    static Binding constant(T value) {
        auto shared = std::make_shared<const T>(std::move(value));
        return Binding([shared] { return *shared; }, [](const T&) {});
    }

    T get() const {
        if (!get_) throw std::logic_error("reading an empty binding");
        return get_();
    }
    void set(const T& value) const {
        if (set_) set_(value);
    }
    T operator*() const { return get(); }
    explicit operator bool() const { return static_cast<bool>(get_); }

    // A binding to one field of the bound value: reads the field, writes a
    // changed copy of the whole value back.
    template <class M, class U = T>
        requires std::is_class_v<U>
    Binding<M> member(M U::*field) const {
        Binding self = *this;
        return Binding<M>([self, field] { return self.get().*field; },
                          [self, field](const M& v) {
                              T whole = self.get();
                              whole.*field = v;
                              self.set(whole);
                          });
    }

private:
    Getter get_;
    Setter set_;
};

// Binds a published field (main thread; the field must outlive the binding's
// use, as a view model's fields do while its screen shows them).
template <class T>
Binding<T> bind(Published<T>& field) {
    Published<T>* p = &field;
    return Binding<T>([p] { return p->get(); }, [p](const T& v) { p->set(v); });
}

// Binds a published field of a shared model, keeping the model alive.
template <class Model, class T>
Binding<T> bind(std::shared_ptr<Model> model, Published<T> Model::*field) {
    return Binding<T>([model, field] { return ((*model).*field).get(); },
                      [model, field](const T& v) { ((*model).*field).set(v); });
}

} // namespace tundo::platform::ui
