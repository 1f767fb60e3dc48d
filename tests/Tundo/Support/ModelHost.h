#pragma once

// A root view rebuilt from a model the test owns: the test (or the view
// through bindings) changes the model's published fields and the view redraws,
// as a screen redraws from its own state. For views that take bindings.
//
//   struct Values : ObservableObject { Published<std::string> amount{this, ""}; };
//   auto values = std::make_shared<Values>();
//   ScreenDriver ui{modelHost(values, [](auto& v) { return TipComposerCard(bind(v, &Values::amount), false, {}); })};

#include "Platform/UI/State.h"
#include "Platform/UI/View.h"

#include <functional>
#include <memory>

namespace tundo::testing {

template <class M>
struct ModelHost : platform::ui::Component {
    std::shared_ptr<M> model;
    std::function<platform::ui::View(const std::shared_ptr<M>&)> make;

    ModelHost(std::shared_ptr<M> model, std::function<platform::ui::View(const std::shared_ptr<M>&)> make)
        : model(std::move(model)), make(std::move(make)) {}
    platform::ui::View body() override {
        platform::ui::observe(*model);
        return make(model);
    }
};

template <class M, class F>
platform::ui::View modelHost(std::shared_ptr<M> model, F make) {
    return ModelHost<M>(std::move(model), std::function<platform::ui::View(const std::shared_ptr<M>&)>(std::move(make)));
}

} // namespace tundo::testing
