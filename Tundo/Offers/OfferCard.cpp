/*
 * Derives the texts and colours of one offer's card from the offer's optional fields and lays them
 * out. The const methods each try several sources in a fixed order and report nothing when none
 * has a value, and body() reads them once per build and leaves out the rows that would be blank.
 * Nothing is kept between builds: the answer buttons call the callbacks the card was given, and
 * isActing disables them while an answer is under way.
 */
#include "Tundo/Offers/OfferCard.h"

#include "Platform/UI/UI.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {

// Absent and empty text count alike as missing, so the fallbacks below move on to the next source
// instead of showing a blank.
bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

// The width a control takes in its row: all that is offered, content centred.
View fullWidth(View label) { return label.frame({.maxWidth = infinity}).padding(Edges::vertical, 4); }

} // namespace

// The embedded task's title comes first, then the title stored on the offer itself. An offer with
// neither gets the localized direct-offer text, so the card is not left without a heading.
std::string OfferCard::displayTitle() const {
    if (offer.task && nonEmpty(offer.task->title)) return *offer.task->title;
    if (nonEmpty(offer.taskTitle)) return *offer.taskTitle;
    return L("offers.direct_offer", "Direct offer").resolve();
}

// Tries the offer's own otherUserName, then the requester's display name and username, then the
// helper's. A person record whose names are both empty falls through to the next one. With no name
// at all, body() drops the "With ..." line.
std::optional<std::string> OfferCard::counterpartName() const {
    if (nonEmpty(offer.otherUserName)) return offer.otherUserName;
    if (offer.requester) {
        if (nonEmpty(offer.requester->displayName)) return offer.requester->displayName;
        if (nonEmpty(offer.requester->username)) return offer.requester->username;
    }
    if (offer.helper) {
        if (nonEmpty(offer.helper->displayName)) return offer.helper->displayName;
        if (nonEmpty(offer.helper->username)) return offer.helper->username;
    }
    return std::nullopt;
}

std::string OfferCard::placeLine() const {
    // The task's value stands in only for an absent field, not an empty one.
    std::optional<std::string> category = offer.taskCategory;
    if (!category && offer.task) category = offer.task->category;
    std::optional<std::string> city = offer.taskCity;
    if (!city && offer.task) city = offer.task->city;
    std::string line;
    // The separator is added only when something already stands in the line, so a lone city has no
    // leading bullet: an absent category and city "Toronto" give "Toronto", while "Cleaning" and
    // "Toronto" give "Cleaning • Toronto".
    for (const auto& part : {category, city}) {
        if (!nonEmpty(part)) continue;
        if (!line.empty()) line += " \u2022 ";
        line += *part;
    }
    return line;
}

// The proposal's terms win over the task's. The choice depends on whether the proposal has terms,
// not on whether they can be described: if formatComp returns nothing for them, the task's terms
// are not tried.
std::optional<std::string> OfferCard::termsText() const {
    if (offer.proposal && offer.proposal->comp) return formatComp(*offer.proposal->comp);
    if (offer.task && offer.task->comp) return formatComp(*offer.task->comp);
    return std::nullopt;
}

// The comparison is exact and case-sensitive. An absent status and one not listed here both end in
// the muted colour, so a new status needs its own line to stand out.
Color OfferCard::statusForeground() const {
    if (!offer.status) return tundoInkMuted();
    const std::string& s = *offer.status;
    if (s == "accepted") return tundoSuccess();
    if (s == "declined" || s == "cancelled") return tundoError();
    if (s == "pending" || s == "countered") return tundoWarning();
    return tundoInkMuted();
}

// The currency is settled first because every amount below is formatted with it: the budget's own
// currency, then the one on the terms, then CAD. Each branch returns nothing when the amount it
// needs is absent, and body() then shows no terms row.
std::optional<std::string> OfferCard::formatComp(const TaskComp& comp) {
    std::string currency = "CAD";
    if (comp.budget && comp.budget->currency) currency = *comp.budget->currency;
    else if (comp.currency) currency = *comp.currency;
    auto money = [&](double value) { return TaskDetailFormatting::formatMoney(value, currency); };

    // Hourly pricing has to be tested before the mode. A counter to an hourly offer is sent with
    // mode "fixed" as well as pricingType "hourly", and would otherwise read as a flat price.
    // Hourly terms without an amount go on to the mode rules.
    if (comp.pricingType == std::optional<std::string>("hourly") && comp.amount) {
        return TaskDetailFormatting::hourlyLabel(money(*comp.amount),
                                                 comp.maxSpend ? std::optional(money(*comp.maxSpend)) : std::nullopt);
    }
    if (!comp.mode) return std::nullopt;
    const std::string& mode = *comp.mode;
    if (mode == "fixed" || mode == "paid") {
        if (!comp.amount) return std::nullopt;
        return money(*comp.amount);
    }
    if (mode == "budget") {
        if (!comp.budget) return std::nullopt;
        const auto& b = *comp.budget;
        // With min 50 and max 80 the two money texts are joined by "-"; only max 80 gives the "Up
        // to" text, and only min 50 gives its money text followed by "+". A budget without bounds
        // has no text.
        if (b.min && b.max) return money(*b.min) + "-" + money(*b.max);
        if (b.max) return L("offers.up_to", "Up to %@", money(*b.max)).resolve();
        if (b.min) return money(*b.min) + "+";
        return std::nullopt;
    }
    if (mode == "credits") {
        if (!comp.credits) return std::nullopt;
        return L("offers.credits", "%lld credits", *comp.credits).resolve();
    }
    if (mode == "trade") return L("home.budget_trade", "Trade").resolve();
    if (mode == "free" || mode == "payitforward") return L("offers.pay_it_forward", "Pay it forward").resolve();
    // A mode not handled above gives no text, so the card leaves the terms out instead of showing
    // a raw code.
    return std::nullopt;
}

View OfferCard::body() const {
    const Color statusColor = statusForeground();
    const auto name = counterpartName();
    const auto place = placeLine();
    const auto terms = termsText();
    // Comparing with an optional makes an absent status simply unequal, so no separate check is
    // needed before the comparison. Accept and Decline depend on this flag alone.
    const bool pendingIncoming = tab == OffersTab::incoming && offer.status == std::optional<std::string>("pending");
    // Countering and asking for a revision need more than a pending incoming offer: it must run
    // from helper to buyer and carry a task id, since a counter is sent for a task.
    const bool canCounter = pendingIncoming && offer.direction == std::optional<std::string>("helper_to_buyer") && offer.taskId;

    View header = HStack({.alignment = VerticalAlignment::top},
                         {VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                                 {Text(displayTitle()).font(Font::subheadline.weighted(FontWeight::heavy)).foregroundColor(tundoInk()),
                                  when(name.has_value(), [&] {
                                      return Text(L("offers.with", "With %@", name.value_or("")))
                                          .font(Font::caption)
                                          .foregroundColor(tundoInkSoft());
                                  })}),
                          Spacer(),
                          Text(TaskDetailFormatting::statusLabel(offer.status))
                              .font(Font::caption.bold())
                              .padding(Edges::horizontal, 10)
                              .padding(Edges::vertical, 3)
                              .background(ShapeStyle(statusColor.opacity(0.15)), Capsule(RoundedCornerStyle::continuous))
                              .foregroundColor(statusColor)});

    View actions = HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                          {when(nonEmpty(offer.taskId),
                                [&] {
                                    // Dereferencing taskId relies on the nonEmpty condition of
                                    // this entry. The link only navigates, so isActing does not
                                    // disable it.
                                    return NavigationLink(Route::taskDetail(*offer.taskId),
                                                          fullWidth(Text(L("receipts.view_task", "View task")).minimumScaleFactor(0.7)))
                                        .buttonStyle(ButtonStyle::bordered);
                                }),
                           when(pendingIncoming,
                                [&] {
                                    // The inbox passes the same isActing to its cards, so while
                                    // one answer runs, the answer buttons of the other cards are
                                    // disabled too and a second tap cannot start a competing call.
                                    return Button(fullWidth(Text(L("friends.accept", "Accept")).minimumScaleFactor(0.7)), onAccept)
                                        .buttonStyle(ButtonStyle::borderedProminent)
                                        .disabled(isActing);
                                }),
                           when(pendingIncoming, [&] {
                               return Button(fullWidth(Text(L("friends.decline", "Decline")).minimumScaleFactor(0.7)), onDecline, ButtonRole::destructive)
                                   .buttonStyle(ButtonStyle::bordered)
                                   .disabled(isActing);
                           })});

    // The optional rows are decided by the values computed above, so a card with no place, terms
    // or note shrinks to its header and actions.
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 10},
                  {header,
                   when(!place.empty(), [&] { return Text(place).font(Font::caption).foregroundColor(tundoInkSoft()); }),
                   when(terms.has_value(),
                        [&] {
                            return Text(terms.value_or(""))
                                .font(Font::subheadline.weighted(FontWeight::black))
                                .foregroundColor(tundoPrimary());
                        }),
                   when(nonEmpty(offer.message),
                        [&] { return Text(offer.message.value_or("")).font(Font::subheadline).foregroundColor(tundoInk()); }),
                   actions,
                   when(canCounter,
                        [&] {
                            return Button(fullWidth(Label(L("offers.counter", "Counter-offer"), "arrow.uturn.up")), onCounter)
                                .buttonStyle(ButtonStyle::bordered)
                                .disabled(isActing);
                        }),
                   when(canCounter, [&] {
                       return Button(fullWidth(Label(L("offers.request_revision", "Request revision"), "pencil")), onRequestRevision)
                           .buttonStyle(ButtonStyle::bordered)
                           .disabled(isActing);
                   })})
        .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 12, .horizontalPadding = 14});
}

} // namespace tundo
