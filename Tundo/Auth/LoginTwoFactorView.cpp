/*
 * Shows the second sign-in step with two components. The outer one creates the model when it first
 * appears and keeps it in its state; the inner one draws the form and passes typing, submit and
 * cancel to that model. The model's dismiss callback leads back to the outer component, which
 * closes the screen.
 */
#include "Tundo/Auth/LoginTwoFactorView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Auth/LoginTwoFactorModel.h"
#include "Tundo/Components/BrandComponents.h"
#include "TundoCoreNetwork/SessionManager.h"

namespace tundo {

using namespace platform::ui;

namespace {

struct LoginTwoFactorFormContent : Component {
    std::shared_ptr<LoginTwoFactorModel> model;

    explicit LoginTwoFactorFormContent(std::shared_ptr<LoginTwoFactorModel> model) : model(std::move(model)) {}

    View body() override {
        auto m = model;
        // Ties this component to the model's published values, so a changed code or state redraws
        // the form.
        observe(*m);
        const auto& state = *m->state;
        // Shared by the keyboard's go key and the button, so both take the same checks in the
        // model.
        auto submit = [this, m] { runTask([m] { return m->submit(); }); };
        // Writes go through updateCode(), never straight to the code, so the field reads back the
        // normalised text: "a-1" comes back as "A1".
        Binding<std::string> code([m] { return *m->code; }, [m](const std::string& text) { m->updateCode(text); });
        View form = VStack(
            {.alignment = HorizontalAlignment::leading, .spacing = 16},
            {Text(LKey("login.two_factor.code_prompt")).font(Font::body).foregroundStyle(BrandColor::brandInk.opacity(0.75)),
             TextField(LKey("login.two_factor.code_field"), code)
                 .textFieldStyle(TextFieldStyle::roundedBorder)
                 .keyboardType(KeyboardType::asciiCapable)
                 .textInputAutocapitalization(TextInputAutocapitalization::characters)
                 .autocorrectionDisabled()
                 .textContentType(TextContentType::oneTimeCode)
                 .focused(codeFieldFocused.binding())
                 .submitLabel(SubmitLabel::go)
                 .onSubmit(submit)
                 .accessibilityIdentifier("two_factor_code_field"),
             when(state.isError(),
                  [&] {
                      return Label(state.message, "exclamationmark.triangle.fill")
                          .font(Font::caption)
                          .foregroundStyle(BrandColor::brandRed)
                          .accessibilityElement(AccessibilityChildBehavior::combine);
                  }),
             BrandPrimaryButton(L("login.two_factor.verify", "Verify").resolve(), state.isLoading(), submit),
             Button(Text(LKey("login.two_factor.cancel_and_signin"))
                        .font(Font::footnote)
                        .foregroundStyle(BrandColor::brandGreenMid)
                        .frame({.maxWidth = infinity, .alignment = Alignment::center}),
                    [m] { m->cancel(); })
                 .buttonStyle(ButtonStyle::plain)});
        return View(AuthBrandBackground(false, [form] { return brandCard(form); }))
            .navigationTitle(LKey("login.two_factor.title"))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .onAppear([this] { codeFieldFocused = true; })
            .onChange(state, [](const SignInFormState&, const SignInFormState& now) {
                // Spoken on the change to an error, since a message that merely appears on screen
                // may go unnoticed by screen reader users.
                if (now.isError()) postAccessibilityAnnouncement(now.message);
            });
    }

private:
    FocusState<bool> codeFieldFocused{false};
};

} // namespace

View LoginTwoFactorView::body() {
    auto m = *model;
    if (!m) {
        // An invisible view stands in until the model exists, only to carry the onAppear that
        // creates it.
        return View(Color::clear).onAppear([this] {
            // Appearing again must not replace the model, or the typed code and any error would be
            // lost.
            if (*model) return;
            // The model stores this callback and the component's state stores the model, so a
            // strong reference would close a cycle and keep both alive. The lock also ensures that
            // dismiss() runs only on a living component.
            std::weak_ptr<ComponentBase> self = keepAlive();
            auto close = [this, self] {
                if (auto alive = self.lock()) dismiss();
            };
            auto app = services.shared();
            // Filling the state brings on another body() pass, which then finds the model and
            // returns the form.
            model = std::make_shared<LoginTwoFactorModel>(challenge, app->authApi, app->sessionManager, close);
        });
    }
    return LoginTwoFactorFormContent(m);
}

} // namespace tundo
