#pragma once

// The helper's side of a task: ask to do it (with a message and, for paid
// work, an amount), then see the request, adjust its offer or withdraw it;
// or read why the task takes no requests. Makes no call itself: the screen
// owns the request texts and the three actions, and reloads the detail
// after each, which alone moves the card between its sections.

#include "Platform/UI/State.h"
#include "Platform/UI/View.h"
#include "TundoCoreModel/TaskDetailRecords.h"

#include <functional>
#include <string>

namespace tundo {

struct HelperRequestCard : platform::ui::Component {
    enum class Section { composer, requestSent, assigned, takenByAnotherHelper, closed };

    TaskDetailDocument detail;
    platform::ui::Binding<std::string> requestMessage;
    platform::ui::Binding<std::string> requestAmount;
    bool isActing = false;
    std::function<void()> onRequest;
    std::function<void()> onWithdraw;
    std::function<void(double amount, const std::string& message)> onAdjust;

    HelperRequestCard(TaskDetailDocument detail, platform::ui::Binding<std::string> requestMessage,
                      platform::ui::Binding<std::string> requestAmount, bool isActing, std::function<void()> onRequest,
                      std::function<void()> onWithdraw, std::function<void(double, const std::string&)> onAdjust)
        : detail(std::move(detail)), requestMessage(std::move(requestMessage)), requestAmount(std::move(requestAmount)),
          isActing(isActing), onRequest(std::move(onRequest)), onWithdraw(std::move(onWithdraw)), onAdjust(std::move(onAdjust)) {}

    platform::ui::View body() override;

    // Which section a detail shows (statuses compared exactly).
    static Section section(const TaskDetailDocument& detail);
    // Paid unless the terms' mode says otherwise; no terms or no mode is "fixed".
    static bool isPaid(const TaskDetailDocument& detail);
    // The request's own currency, else the task's.
    static std::string offerCurrency(const TaskDetailDocument& detail);
    // The editor's Save: never while acting; in paid mode only for an amount above 0.
    static bool canSave(bool paid, const std::string& editAmount, bool isActing);

private:
    platform::ui::State<bool> isEditingOffer{false};
    platform::ui::State<std::string> editAmount{std::string()};
    platform::ui::State<std::string> editMessage{std::string()};

    platform::ui::View composer();
    platform::ui::View requestSent();
    platform::ui::View offerEditor();
    void openEditor();
    void save();
};

} // namespace tundo
