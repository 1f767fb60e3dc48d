/*
 * Builds the card of an hourly agreement, with the model's message and, after a location refusal,
 * a settings button beneath it. The card's buttons start tasks on the model, and the view is built
 * from what the model publishes. The load task is keyed by agreement id, host status and billing
 * revision, so a change in one of them runs refresh() again; that call also gives the model the
 * services check-in and check-out need.
 */
#include "Tundo/Agreements/HourlyCheckInOutSection.h"

#include "Tundo/Agreements/HourlyCheckInOutCard.h"
#include "Tundo/Agreements/HourlyCheckInOutModel.h"
#include "Tundo/App/AppServices.h"

#include <tuple>
#include <utility>

namespace tundo {

using namespace platform;
using namespace platform::ui;

HourlyCheckInOutSection::HourlyCheckInOutSection(std::string agreementId, bool isHelper, bool isBuyer, std::shared_ptr<AppServices> services)
    : agreementId(std::move(agreementId)), isHelper(isHelper), isBuyer(isBuyer), givenServices(std::move(services)) {}

std::shared_ptr<AppServices> HourlyCheckInOutSection::container() const { return givenServices ? givenServices : services.shared(); }

View HourlyCheckInOutSection::body() {
    // The button and load closures below hold this pointer and their own copy of the id, so the
    // model stays alive for a call still under way after the section has gone.
    std::shared_ptr<HourlyCheckInOutModel> m = model.shared();
    const std::string id = agreementId;
    std::shared_ptr<AppServices> svc = container();
    const auto& billing = *m->agreement;
    // Presence is tested first, since both this check and the card dereference the billing view.
    const bool shown = billing && HourlyCheckInOutCard::isHourlyPostCompletion(*billing);
    const bool denied = *m->locationDenied;
    auto open = openURL.get();
    // Not shown, nothing is laid out: a group takes no room (nor spacing) in the stack around it.
    return Group({when(shown,
                       [&] {
                           return VStack(
                                      {.alignment = HorizontalAlignment::leading, .spacing = 8},
                                      {View(HourlyCheckInOutCard(
                                                *billing, isHelper, isBuyer, *m->runningQuote, *m->busy,
                                                [this, m, id] { runTask([m, id] { return m->checkin(id); }); },
                                                [this, m, id](bool final) { runTask([m, id, final] { return m->checkout(id, final); }); },
                                                [this, m, id, svc] { runTask([m, id, svc] { return m->retry(id, svc); }); }))
                                           .padding(Edges::horizontal, 16),
                                       when(m->errorMessage->has_value(), [&] {
                                           // The settings button sits inside the message's block,
                                           // so locationDenied without a message shows nothing.
                                           return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                                                         {Text(**m->errorMessage).font(Font::footnote).foregroundStyle(Color::red),
                                                          when(denied, [&] {
                                                              return Button(Text(L("location.open_settings", "Open Settings"))
                                                                                .font(Font::footnote.weighted(FontWeight::semibold)),
                                                                            [open] { open(appSettingsURL); });
                                                          })})
                                               .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                                               .padding(Edges::horizontal, 16);
                                       })})
                               .padding(Edges::horizontal, horizontalInset);
                       })})
        .onChange(billing ? billing->status : std::nullopt,
                  [known = agreementStatus, changed = onStatusChange](const std::optional<std::string>&, const std::optional<std::string>& now) {
                      // known is the host's status when this view was built. If that is
                      // "in_progress", a billing view with the same status calls nothing and one
                      // with another status calls back; a view without a status is ignored.
                      if (changed && now && now != known) changed();
                  })
        .task(std::tuple{id, agreementStatus, billingRevision}, [m, id, svc] { return m->refresh(id, svc); });
}

} // namespace tundo
