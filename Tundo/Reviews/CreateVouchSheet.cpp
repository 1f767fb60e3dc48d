/*
 * Shows a form for vouching and sends it to the server. The body draws from the State fields, and
 * the Vouch button starts submit as a task that writes its outcome back into the same fields.
 * While isSaving is set the button is disabled, an errorMessage adds a section below the note, and
 * submitted replaces the form with the confirmation and removes the Vouch button.
 */
#include "Tundo/Reviews/CreateVouchSheet.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoTrustApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

Task<void> CreateVouchSheet::submit() {
    // An empty note goes out as no note at all, not as an empty string. The text is copied into
    // the request here, so typing during the call does not change what is sent.
    CreateVouchRequest request{userId, note->empty() ? std::nullopt : std::optional<std::string>(*note)};
    // submitted is set only when the call yields a true result. After a failure the form and the
    // typed note stay, and the user can press Vouch again.
    if (co_await screenCall(services->trustApi->createVouch(std::move(request)),
                            {.busy = isSaving, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        submitted = true;
}


View CreateVouchSheet::body() {
    const EdgeInsets insets{6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter};
    std::vector<View> sections;
    if (*submitted) {
        sections.push_back(Section({Text(L("vouch.recorded", "Vouch recorded. Thanks for trusting the network.")).listRowInsets(insets)}));
    } else {
        // The field and the character limit share this one binding, so both work on the same note.
        auto noteText = note.binding();
        sections.push_back(Section(
            {VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                    {Text(L("vouch.for_user", "Vouch for %@", userName)).font(Font::subheadline.bold()),
                     Text(L("vouch.intro", "Vouches signal that you've worked with this person and would recommend them. "
                                           "Only vouch for people you actually know and trust."))
                         .font(Font::caption)
                         .foregroundColor(tundoInkSoft())})
                 .listRowInsets(insets)}));
        sections.push_back(Section(L("vouch.note_section", "Note (optional)"),
                                   {TextField(L("vouch.note_placeholder", "How do you know them?"), noteText, Axis::vertical)
                                        .lineLimit(2, 5)
                                        .modifier(TundoCharacterLimit{.text = noteText, .max = maxNote})
                                        .listRowInsets(insets)}));
        // The first star reads the State, the second the optional inside it, which is valid only
        // behind this check.
        if (errorMessage->has_value())
            sections.push_back(Section({Text(**errorMessage).foregroundColor(tundoError()).listRowInsets(insets)}));
    }
    std::vector<ToolbarItem> toolbar{
        ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.close", "Close"), [this] { dismiss(); })}};
    if (!*submitted)
        toolbar.push_back(ToolbarItem{ToolbarPlacement::topBarTrailing,
                                      Button(L("vouch.submit", "Vouch"), [this] { runTask([this] { return submit(); }); })
                                          .disabled(*isSaving)});
    return NavigationStack(Form(std::move(sections))
                               .scrollContentBackground(Visibility::hidden)
                               .background(tundoSurfaceVariant())
                               .navigationTitle(L("vouch.title", "Vouch"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar(std::move(toolbar)));
}

} // namespace tundo
