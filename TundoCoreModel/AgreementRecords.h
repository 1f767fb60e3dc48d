#pragma once
// The agreement record with its terms, payment and follow-ups (expenses,
// claim, dispute, tip, review), the viewer's vouch, and the envelopes that
// carry agreements.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/AgreementScheduleRecords.h"

namespace tundo {

// The exact service address that the poster shared with the helper.
struct AgreementLocation {
    std::optional<std::string> exactAddress;

    TUNDO_RECORD(AgreementLocation, exactAddress)
};

// One expense added to an agreement; its identity is `id`, which is required.
struct AgreementExpense {
    std::string id;
    std::optional<std::string> category;
    std::optional<double> amount;
    std::optional<std::string> currency;
    std::optional<std::string> description;
    std::optional<std::string> date;
    std::optional<std::string> agreementId;
    std::optional<bool> billToClient;
    std::optional<std::string> approvalStatus;
    std::optional<std::string> approvedAt;
    std::optional<std::string> approvedBy;
    std::optional<std::string> rejectedAt;
    std::optional<std::string> rejectedBy;
    std::optional<std::string> chargedAt;
    std::optional<std::string> notes;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(AgreementExpense, id, category, amount, currency, description, date, agreementId,
                 billToClient, approvalStatus, approvedAt, approvedBy, rejectedAt, rejectedBy, chargedAt,
                 notes, createdAt)
};

// A damage claim; the amount is in integer cents.
struct AgreementClaim {
    std::optional<std::string> status;
    std::optional<std::int64_t> amountCents;
    std::optional<std::string> currency;
    std::optional<std::string> description;
    std::optional<std::string> createdAt;
    std::optional<std::string> resolvedAt;

    TUNDO_RECORD(AgreementClaim, status, amountCents, currency, description, createdAt, resolvedAt)
};

// A dispute opened on an agreement.
struct AgreementDispute {
    std::optional<std::string> status;
    std::optional<std::string> reason;
    std::optional<std::string> resolution;
    std::optional<std::string> outcome;
    std::optional<std::string> openedAt;
    std::optional<std::string> resolvedAt;
    std::optional<std::string> openedBy;
    std::optional<std::string> resolvedBy;

    TUNDO_RECORD(AgreementDispute, status, reason, resolution, outcome, openedAt, resolvedAt, openedBy,
                 resolvedBy)
};

// A tip paid on an agreement, in currency units.
struct AgreementTip {
    std::optional<double> amount;
    std::optional<std::string> currency;

    TUNDO_RECORD(AgreementTip, amount, currency)
};

// A review of an agreement: a rating out of 5 and a comment.
struct AgreementReview {
    std::optional<std::int64_t> rating;
    std::optional<std::string> comment;

    TUNDO_RECORD(AgreementReview, rating, comment)
};

// The vouch that the viewer gave after an agreement.
struct TaskVouchDocument {
    std::optional<std::string> id;
    std::optional<std::string> agreementId;
    std::optional<std::string> fromUserId;
    std::optional<std::string> toUserId;
    std::optional<std::string> value;
    std::optional<std::string> status;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(TaskVouchDocument, id, agreementId, fromUserId, toUserId, value, status, createdAt)
};

// The agreed terms.
struct AgreementTerms {
    std::optional<TaskComp> comp;
    std::optional<AgreementLocation> location;
    std::optional<std::string> notes;

    TUNDO_RECORD(AgreementTerms, comp, location, notes)
};

// The state of an agreement's payment.
struct AgreementPayment {
    std::optional<std::string> status;
    std::optional<std::string> paidAt;

    TUNDO_RECORD(AgreementPayment, status, paidAt)
};

// One agreement between a requester and a helper; `finalPrice` in currency
// units, `finalCredits` in credits.
struct AgreementDocument {
    std::optional<std::string> id;
    std::optional<std::string> taskId;
    std::optional<std::string> requesterId;
    std::optional<std::string> helperId;
    std::optional<std::string> status;
    std::optional<AgreementTerms> terms;
    std::optional<AgreementPayment> payment;
    std::optional<AgreementSchedule> schedule;
    std::optional<std::vector<AgreementExtension>> extensions;
    std::optional<bool> completionRequested;
    std::optional<std::string> createdAt;
    std::optional<std::string> updatedAt;
    std::optional<std::string> completedAt;
    std::optional<TaskDocument> task;
    std::optional<TaskPersonSummary> client;
    std::optional<TaskPersonSummary> helper;
    std::optional<std::string> taskTitle;
    std::optional<std::string> taskCategory;
    std::optional<std::string> taskCity;
    std::optional<std::string> otherUserName;
    std::optional<double> finalPrice;
    std::optional<std::int64_t> finalCredits;
    std::optional<AgreementReview> review;
    std::optional<AgreementTip> tip;
    std::optional<std::vector<AgreementExpense>> expenses;
    std::optional<AgreementDispute> dispute;
    std::optional<AgreementClaim> claim;

    TUNDO_RECORD(AgreementDocument, id, taskId, requesterId, helperId, status, terms, payment, schedule,
                 extensions, completionRequested, createdAt, updatedAt, completedAt, task, client, helper,
                 taskTitle, taskCategory, taskCity, otherUserName, finalPrice, finalCredits, review, tip,
                 expenses, dispute, claim)
};

// The data of the agreement list answer.
struct AgreementsEnvelope {
    std::optional<std::vector<AgreementDocument>> agreements;

    TUNDO_RECORD(AgreementsEnvelope, agreements)
};

// The data of the answer for one agreement; equal and hashed exactly as its agreement.
struct AgreementEnvelope {
    AgreementDocument agreement;

    TUNDO_RECORD(AgreementEnvelope, agreement)
};

}  // namespace tundo
