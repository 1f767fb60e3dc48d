/*
 * Shows the sign-in form and leaves the work of signing in to a LoginModel that both components
 * share. LoginView makes the model when it first appears and from then on returns
 * LoginFormContent, which observes it. Edits go through bindings into the model and clear its
 * error; the button and the keyboard's go key both run the model's submit(). While the model holds
 * a two-factor challenge the form pushes that step, and closing the step clears the challenge.
 */
#include "Tundo/Auth/LoginView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Auth/LoginModel.h"
#include "Tundo/Auth/LoginTwoFactorView.h"
#include "Tundo/Components/BrandComponents.h"
#include "Tundo/Shell/Route.h"
#include "TundoCoreNetwork/SessionManager.h"

namespace tundo {

using namespace platform::ui;

namespace {

// Keeps only the screen's own state, password visibility and focus; the typed text, the error and
// the challenge live in the model.
struct LoginFormContent : Component {
    enum class Field { username, password };

    std::shared_ptr<LoginModel> model;

    explicit LoginFormContent(std::shared_ptr<LoginModel> model) : model(std::move(model)) {}

    View body() override {
        // The lambdas below capture this shared pointer by value, so the model lives as long as
        // any of them can still be called.
        auto m = model;
        observe(*m);
        const auto& state = *m->state;
        auto focus = focusedField.binding();
        // Wraps a field's binding so that a write also clears the model's error: a message about
        // the old input goes away with the first edit. Reads pass straight through.
        auto edited = [m](Binding<std::string> field) {
            return Binding<std::string>([field] { return field.get(); },
                                        [field, m](const std::string& text) {
                                            field.set(text);
                                            m->clearError();
                                        });
        };
        auto passwordText = edited(bind(m, &LoginModel::password));
        // Drops the focus before the request starts, so the keyboard is put away; the button's
        // path leaves the focus as it is.
        auto submitFromKeyboard = [this, m] {
            focusedField = std::nullopt;
            runTask([m] { return m->submit(); });
        };
        const bool visible = *passwordVisible;
        // Both variants are bound to the same model text, so switching between them keeps what was
        // typed. The modifiers are applied after the choice and so hold for either one.
        View passwordField = (visible ? TextField(L("auth.password", "Password"), passwordText)
                                      : SecureField(L("auth.password", "Password"), passwordText))
                                 .textContentType(TextContentType::password)
                                 .textFieldStyle(TextFieldStyle::roundedBorder)
                                 .textInputAutocapitalization(TextInputAutocapitalization::never)
                                 .autocorrectionDisabled()
                                 .focused(focus, Field::password)
                                 .submitLabel(SubmitLabel::go)
                                 .onSubmit(submitFromKeyboard);
        auto toggleVisible = passwordVisible.binding();
        // The 44-point frame with a rectangular content shape makes the whole square respond, not
        // just the drawn glyph.
        View toggle = Button(SystemImage(visible ? "eye.slash" : "eye")
                                 .foregroundStyle(BrandColor::brandInk.opacity(0.6))
                                 .frame({.minWidth = 44, .minHeight = 44})
                                 .contentShape(Rectangle()),
                             [toggleVisible] { toggleVisible.set(!toggleVisible.get()); })
                          .buttonStyle(ButtonStyle::plain)
                          .accessibilityLabel(visible ? L("auth.hide_password_label", "Hide password")
                                                      : L("auth.show_password_label", "Show password"))
                          .accessibilityAddTraits(AccessibilityTraits::isToggle |
                                                  (visible ? AccessibilityTraits::isSelected : AccessibilityTraits::none));

        View credentials = brandCard(VStack(
            {.alignment = HorizontalAlignment::center, .spacing = 14},
            {TextField(L("auth.username", "Username"), edited(bind(m, &LoginModel::username)))
                 .textContentType(TextContentType::username)
                 .textInputAutocapitalization(TextInputAutocapitalization::never)
                 .autocorrectionDisabled()
                 .textFieldStyle(TextFieldStyle::roundedBorder)
                 .focused(focus, Field::username)
                 .submitLabel(SubmitLabel::next)
                 .onSubmit([focus] { focus.set(Field::password); }),
             HStack({.alignment = VerticalAlignment::center}, {passwordField, toggle}),
             when(state.isError(),
                  [&] {
                      return Text(state.message)
                          .font(Font::caption)
                          .foregroundStyle(BrandColor::brandRed)
                          .frame({.maxWidth = infinity, .alignment = Alignment::leading});
                  }),
             BrandPrimaryButton(L("auth.log_in", "Log in").resolve(), state.isLoading(),
                                [this, m] { runTask([m] { return m->submit(); }); })}));

        View links = VStack({.alignment = HorizontalAlignment::center, .spacing = 10},
                            {NavigationLink(Route::forgotPassword(), Text(L("auth.forgot_password", "Forgot password?"))),
                             NavigationLink(Route::register_(), Text(L("auth.create_account", "Create account")))})
                         .font(Font::footnote)
                         .foregroundStyle(BrandColor::brandCream)
                         .padding(Edges::top, 4);

        // Derives the push from the challenge instead of keeping a separate flag. Closing the step
        // writes false, which clears the challenge; a write of true does nothing, since the
        // challenge has to come from the model.
        Binding<bool> challenged([m] { return m->pendingTwoFactorChallenge->has_value(); },
                                 [m](const bool& shown) {
                                     if (!shown) m->clearPendingChallenge();
                                 });
        return View(AuthBrandBackground(false, [credentials, links] { return VStack({.spacing = 16}, {credentials, links}); }))
            .navigationTitle(L("auth.log_in", "Log in"))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .navigationDestination(challenged, [m]() -> View {
                // Reads the challenge again when the destination is built: it may have been
                // cleared by then, and an empty view is returned instead.
                if (auto challenge = *m->pendingTwoFactorChallenge) return LoginTwoFactorView(*challenge);
                return View();
            })
            // The two-factor step takes the keyboard for its own field.
            .onChange(m->pendingTwoFactorChallenge->has_value(), [this](const bool&, const bool& pushed) {
                if (pushed) focusedField = std::nullopt;
            });
    }

private:
    State<bool> passwordVisible{false};
    FocusState<std::optional<Field>> focusedField{std::nullopt};
};

} // namespace

View LoginView::body() {
    auto m = *model;
    if (!m) {
        // A transparent view stands in until the model exists. The model is made in onAppear, so
        // building the body writes no state.
        return View(Color::clear).onAppear([this] {
            // A repeated appearance must keep the first model, or the typed text and a pending
            // challenge would be lost.
            if (*model) return;
            auto app = services.shared();
            model = std::make_shared<LoginModel>(app->authApi, app->sessionManager);
        });
    }
    return LoginFormContent(m);
}

} // namespace tundo
