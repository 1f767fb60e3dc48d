#pragma once
// Tasks as lists, rows and cards see them, their pay terms and the person card
// the task records share.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/TrustRecords.h"
#include "TundoCoreModel/AgreementScheduleRecords.h"

namespace tundo {

// The price range of pay terms with mode "budget".
struct TaskBudget {
    std::optional<double> min;
    std::optional<double> max;
    std::optional<std::string> currency;

    TUNDO_RECORD(TaskBudget, min, max, currency)
};

// What a piece of work pays. `mode` is one of "budget", "fixed", "paid",
// "credits", "trade", "free", "payitforward" (kept as sent); terms whose
// `pricingType` is "hourly" and that carry an `amount` are an hourly rate.
struct TaskComp {
    std::optional<std::string> mode;
    std::optional<TaskBudget> budget;
    std::optional<double> amount;
    std::optional<std::string> currency;
    std::optional<std::int64_t> credits;
    std::optional<std::string> trade;
    std::optional<std::string> pricingType;
    std::optional<std::string> billingMode;
    std::optional<double> maxBillableHours;
    std::optional<double> maxSpend;
    std::optional<double> estimatedHours;

    TUNDO_RECORD(TaskComp, mode, budget, amount, currency, credits, trade, pricingType, billingMode,
                 maxBillableHours, maxSpend, estimatedHours)
};

// Where a task's work is done; the exact address is revealed only when shared.
struct TaskLocation {
    std::optional<std::string> address;
    std::optional<std::string> approxArea;
    std::optional<bool> exactShared;
    std::optional<double> lat;
    std::optional<double> lng;

    TUNDO_RECORD(TaskLocation, address, approxArea, exactShared, lat, lng)
};

// When the work is to be done: `window` is "flexible", "today" or "this_week".
struct TaskTime {
    std::optional<std::string> window;
    std::optional<std::string> earliest;
    std::optional<std::string> latest;
    std::optional<bool> flexible;
    std::optional<std::int64_t> estimatedMinutes;

    TUNDO_RECORD(TaskTime, window, earliest, latest, flexible, estimatedMinutes)
};

// Whether several helpers do the task together.
struct TaskTeam {
    std::optional<bool> enabled;

    TUNDO_RECORD(TaskTeam, enabled)
};

// The time slots offered for a task, in the server's order.
struct TaskSchedulePool {
    std::optional<std::vector<AgreementScheduleSlot>> slots;

    TUNDO_RECORD(TaskSchedulePool, slots)
};

// A person's card in the task, offer, request and agreement records.
struct TaskPersonSummary {
    std::optional<std::string> id;
    std::optional<std::string> displayName;
    std::optional<std::string> username;
    std::optional<std::string> photoUrl;
    std::optional<TrustInfo> trust;
    std::optional<std::int64_t> vouches;
    std::optional<std::int64_t> jobsCompleted;
    std::optional<std::int64_t> jobsTotal;
    std::optional<std::int64_t> completionRate;
    std::optional<std::int64_t> tenureMonths;

    TUNDO_RECORD(TaskPersonSummary, id, displayName, username, photoUrl, trust, vouches, jobsCompleted,
                 jobsTotal, completionRate, tenureMonths)
};

// One task. `status` is kept as sent; the app acts on "open" and "in_progress".
struct TaskDocument {
    std::optional<std::string> id;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> category;
    std::optional<std::string> status;
    std::optional<std::vector<std::string>> photos;
    std::optional<TaskLocation> location;
    std::optional<TaskTime> time;
    std::optional<TaskComp> comp;
    std::optional<TaskTeam> team;
    std::optional<std::string> city;
    std::optional<std::string> region;
    std::optional<std::string> helperId;
    std::optional<TaskPersonSummary> helper;
    std::optional<std::string> postedBy;
    std::optional<bool> urgent;
    std::optional<std::string> createdAt;
    std::optional<std::string> completedAt;
    std::optional<std::string> expiresAt;
    std::optional<TaskSchedulePool> schedulePool;

    TUNDO_RECORD(TaskDocument, id, title, description, category, status, photos, location, time, comp, team,
                 city, region, helperId, helper, postedBy, urgent, createdAt, completedAt, expiresAt,
                 schedulePool)
};

// The data of the task list answers.
struct TasksEnvelope {
    std::optional<std::vector<TaskDocument>> tasks;

    TUNDO_RECORD(TasksEnvelope, tasks)
};

// The data of the answer for one task.
struct TaskEnvelope {
    TaskDocument task;

    TUNDO_RECORD(TaskEnvelope, task)
};

// The answer to posting a task.
struct TaskIdResponse {
    std::string taskId;

    TUNDO_RECORD(TaskIdResponse, taskId)
};

// The answer to uploading one task photo.
struct PhotoUploadResponse {
    std::string photoUrl;

    TUNDO_RECORD(PhotoUploadResponse, photoUrl)
};

}  // namespace tundo
