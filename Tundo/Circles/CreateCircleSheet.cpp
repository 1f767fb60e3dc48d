/*
 * Shows the create form and sends the request. The fields write into the component's state through
 * bindings, and save() reads that state when Create is tapped. isSaving disables the button while
 * the call runs, and a failure leaves the form open with its entries intact.
 */
#include "Tundo/Circles/CreateCircleSheet.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Circles/CircleLabels.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoCirclesApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

Task<void> CreateCircleSheet::save() {
    isSaving = true;
    // An empty description is sent as no value and not as an empty text.
    CreateCircleRequest request{*name, description->empty() ? std::nullopt : std::optional<std::string>(*description),
                                *privacy};
    if (!co_await screenCall(services->circlesApi->createCircle(std::move(request)),
                             {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isSaving = false;
        co_return;
    }
    // The presenter is told first, then the sheet closes. The check matters because calling an
    // empty std::function throws.
    if (onCreated) onCreated();
    dismiss();
    // Cleared last, so Create stays disabled through the callback and the closing.
    isSaving = false;
}


View CreateCircleSheet::body() {
    // One binding is shared by the field and the character limit, so both work on the same text.
    auto descriptionText = description.binding();
    return NavigationStack(
        Form({Section(L("circle.section_circle", "Circle"),
                      {TextField(L("circle.name", "Name"), name.binding()),
                       TextField(L("circle.description", "Description"), descriptionText, Axis::vertical)
                           .lineLimit(2, 5)
                           .modifier(TundoCharacterLimit{.text = descriptionText, .max = 160, .showCounter = true}),
                       Picker(L("circle.privacy", "Privacy"), privacy.binding(),
                              {Text(L("circle.private", "Private")).tag(std::string("private")),
                               Text(L("circle.public", "Public")).tag(std::string("public"))})}),
              when(errorMessage->has_value(), [&] { return Section({Text(**errorMessage).foregroundColor(tundoError())}); })})
            .navigationTitle(L("circle.new_title", "New circle"))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                      ToolbarItem{ToolbarPlacement::topBarTrailing,
                                  Button(L("common.create", "Create"), [this] { runTask([this] { return save(); }); })
                                      .disabled(*isSaving || characterCount(*name) < 2)}}));
}

} // namespace tundo
