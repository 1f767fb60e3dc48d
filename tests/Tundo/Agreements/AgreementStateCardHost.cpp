/*
 * Turns a card's actions into recorded strings, renders the card from a shared host model, and
 * brings up a signed-in screen around both. The CardScreen constructor decodes the detail and the
 * agreement into the model before it shows the view, so the first render already has them. From
 * then on the view observes the model, and a write to a published field leads to a new render with
 * a fresh set of callbacks. Those callbacks append to the model's lists and change nothing the
 * card displays, so a test must set the new state itself and then settle.
 */
#include "tests/Tundo/Agreements/AgreementStateCardHost.h"

namespace tundo::testing {

using namespace platform::ui;

namespace {

// The comma depends on whether the output is still empty, so {"a1", "e2"} gives "a1,e2" and an
// empty list gives "".
std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ",") + p;
    return out;
}

} // namespace

AgreementStateCard::Actions CardHostModel::actions() {
    // The callbacks copy this lambda and with it the raw model pointer, so the model must outlive
    // any card that holds them.
    auto record = [this](std::string name, std::vector<std::string> args) { calls.push_back(name + "(" + join(args) + ")"); };
    AgreementStateCard::Actions a;
    a.onConfirmPayment = [record](const std::string& id) { record("confirmPayment", {id}); };
    a.onShareAddress = [record](const std::string& id) { record("shareAddress", {id}); };
    a.onComplete = [record](const std::string& id) { record("complete", {id}); };
    a.onCancel = [record](const std::string& id) { record("cancel", {id}); };
    a.onRequestCompletion = [record] { record("requestCompletion", {}); };
    a.onReportNoShow = [record](const std::string& id, const std::string& who) { record("noShow", {id, who}); };
    // std::to_string writes a double with six decimals, so a cap of 450.5 is recorded as
    // "450.500000".
    a.onEditCap = [record](const std::string& id, double cap) { record("editCap", {id, std::to_string(cap)}); };
    a.onRequestExtension = [record](const std::string& id, std::int64_t minutes, double amount, const std::string& note) {
        record("requestExtension", {id, std::to_string(minutes), std::to_string(amount), note});
    };
    a.onApproveExtension = [record](const std::string& id, const std::string& ext) { record("approveExtension", {id, ext}); };
    a.onDeclineExtension = [record](const std::string& id, const std::string& ext) { record("declineExtension", {id, ext}); };
    // The call string holds just the agreement id; the whole request is kept apart so that a test
    // can encode it and check its fields.
    a.onSubmitExpense = [this, record](const std::string& id, const ExpenseCreateRequest& request) {
        expenses.push_back(request);
        record("submitExpense", {id});
    };
    a.onApproveExpense = [record](const std::string& id) { record("approveExpense", {id}); };
    a.onRejectExpense = [record](const std::string& id) { record("rejectExpense", {id}); };
    a.onAddScheduleSlot = [record](const std::string& id, const std::string& start, const std::string& end) {
        record("addSlot", {id, start, end});
    };
    a.onRemoveScheduleSlot = [record](const std::string& id, const std::string& slot) { record("removeSlot", {id, slot}); };
    a.onSelectSchedule = [record](const std::string& id, const std::vector<std::string>& slots) {
        record("select", {id, "[" + join(slots) + "]"});
    };
    // An unset callback tells the card that the host has no such screen. The flag is read when the
    // card is rendered and is not a published field, so changing it later takes effect with the
    // next render.
    if (withOpenAgreements) a.onOpenAgreements = [record] { record("openAgreements", {}); };
    return a;
}

View CardHostView::body() {
    observe(*model);
    return ScrollView(AgreementStateCard(*model->detail, *model->agreement, bind(model, &CardHostModel::address), *model->isActing,
                                         *model->location, model->actions()));
}

CardScreen::CardScreen(const std::string& agreementJson, std::optional<bool> isOwner, const std::string& detailExtra) {
    app.signIn();
    // The object stays open here so that more keys can follow. An owner of true gives {"task":
    // {"id": "t1"}, "is_owner": true}, while nullopt leaves the key out and the role unknown. Text
    // in detailExtra must start with its own comma.
    std::string detail = R"({"task": {"id": "t1"})";
    if (isOwner) detail += std::string(R"(, "is_owner": )") + (*isOwner ? "true" : "false");
    detail += detailExtra + "}";
    model->setDetail(detail);
    model->setAgreement(agreementJson);
    ui = app.show(CardHostView(model), {390, 6000});
    ui->settle();
}

} // namespace tundo::testing
