#pragma once

// The agreement state card inside a host that plays the task detail screen's
// part: it owns the detail, the busy flag, the live position and the address
// text, renders the card again when any of them changes, and records every
// action the card hands it.

#include "Tundo/Agreements/AgreementStateCard.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreNetwork/TundoExpensesApi.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <memory>
#include <string>
#include <vector>

namespace tundo::testing {

struct CardHostModel : platform::ObservableObject {
    platform::Published<TaskDetailDocument> detail{this, TaskDetailDocument{}};
    platform::Published<AgreementDocument> agreement{this, AgreementDocument{}};
    platform::Published<bool> isActing{this, false};
    platform::Published<std::optional<LiveLocationEnvelope>> location{this, std::nullopt};
    platform::Published<std::string> address{this, std::string()};
    bool withOpenAgreements = false;

    // Each action as "name(arg,arg)".
    std::vector<std::string> calls;
    std::vector<ExpenseCreateRequest> expenses;

    void setAgreement(const std::string& json) { agreement = TundoCoders::decode<AgreementDocument>(json); }
    void setDetail(const std::string& json) { detail = TundoCoders::decode<TaskDetailDocument>(json); }
    AgreementStateCard::Actions actions();
};

struct CardHostView : platform::ui::Component {
    std::shared_ptr<CardHostModel> model;
    explicit CardHostView(std::shared_ptr<CardHostModel> model) : model(std::move(model)) {}
    platform::ui::View body() override;
};

// A signed-in harness showing the card of `agreementJson` for a viewer who
// owns the task (or not).
struct CardScreen {
    AppHarness app;
    std::shared_ptr<CardHostModel> model = std::make_shared<CardHostModel>();
    std::unique_ptr<platform::ui::testing::ScreenDriver> ui;

    CardScreen(const std::string& agreementJson, std::optional<bool> isOwner, const std::string& detailExtra = "");
    std::vector<std::string> calls() const { return model->calls; }
};

} // namespace tundo::testing
