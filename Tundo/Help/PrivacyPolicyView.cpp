/*
 * Builds the privacy policy page by handing legalPage a header and two groups of cards. body()
 * calls firstSections() and laterSections() in reading order, and both compose their cards from
 * the shared legal page parts. Each text is a key with an English default and takes no arguments,
 * so figures such as retention periods are part of the wording, unlike on the payments policy
 * page.
 */
#include "Tundo/Help/PrivacyPolicyView.h"

#include "Tundo/Help/LegalPageParts.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {

// Keeps the nested section lists readable. It accepts a LocalizedString and not a plain string, so
// a text without a key does not slip in through the verbatim overload of legalParagraph.
View p(const LocalizedString& text) { return legalParagraph(text); }
// Does the same for list items. The texts passed in carry no bullet character, because legalBullet
// adds the mark and the indent; typing one into a text would show it twice.
View b(const LocalizedString& text) { return legalBullet(text); }

// Covers the first half of the policy, from the overview to data retention. The texts describe how
// Tundo handles data, for example 3 years for a closed account's profile and 7 years for payment
// records. No code here reads those numbers, so a changed retention rule has to be carried into
// the wording by hand. The contact address is likewise written out inside the consent and
// retention texts.
View firstSections() {
    // Group turns six cards into a single View, so the function can return them together without a
    // card or heading around them. Inside a section the braces form the content vector, whose
    // order is the order on the card: an introductory paragraph has to stand before the bullets it
    // announces.
    return Group({
        legalSection(L("privacy_policy.overview_title", "Overview"),
                     {p(L("privacy_policy.overview_body",
                          "Tundo is owned and operated by Tundo Technologies Inc., a corporation incorporated under the Canada "
                          "Business Corporations Act. We are committed to protecting your privacy in accordance with the "
                          "Personal Information Protection and Electronic Documents Act (PIPEDA) and applicable provincial "
                          "privacy laws. This policy explains what personal information we collect, how we use and share it, "
                          "and the choices and rights you have."))}),
        legalSection(L("privacy_policy.consent_title", "Consent"),
                     {p(L("privacy_policy.consent_body",
                          "Under PIPEDA we collect, use and disclose your personal information with your consent. You give "
                          "express consent when you create an account and accept the Terms of Service, and implied consent "
                          "through your continued use of Tundo. You may withdraw your consent at any time, subject to legal or "
                          "contractual limits, by writing to privacy@tundo.ca."))}),
        legalSection(
            L("privacy_policy.collect_title", "Information We Collect"),
            {p(L("privacy_policy.collect_intro", "We collect the following categories of personal information:")),
             b(L("privacy_policy.collect_account",
                 "Account information: name, e-mail address, phone number, mailing address, profile photo and username.")),
             b(L("privacy_policy.collect_identity",
                 "Identity verification data: government-issued identification and selfie images submitted for verification.")),
             b(L("privacy_policy.collect_txn",
                 "Transaction and payment data: task details, amounts, payment method information handled by our payment "
                 "providers, payout details and transaction history.")),
             b(L("privacy_policy.collect_location",
                 "Location data: your address, neighbourhood-level location and, with your consent, your device location, "
                 "used to show nearby tasks and helpers.")),
             b(L("privacy_policy.collect_usage",
                 "Usage and device data: IP address, browser and device type, operating system, pages visited, actions taken "
                 "and analytics data.")),
             b(L("privacy_policy.collect_comm", "Communications: messages between users, support requests and feedback."))}),
        legalSection(L("privacy_policy.use_title", "How We Use Your Information"),
                     {p(L("privacy_policy.use_body",
                          "We use your information to provide and improve Tundo; match you with tasks and helpers; process "
                          "payments, payouts and refunds; verify identities; send transactional notifications; provide "
                          "support; enforce our Terms of Service and prevent fraud; and comply with the law."))}),
        legalSection(
            L("privacy_policy.share_title", "Information Sharing"),
            {p(L("privacy_policy.share_intro",
                 "We never sell your personal information. We share it only in the following cases:")),
             b(L("privacy_policy.share_users",
                 "With other users: your public profile is visible to them; your exact address is shared with a helper only "
                 "after you have accepted an agreement.")),
             b(L("privacy_policy.share_processors",
                 "With payment processors: the transaction data needed to process payments and payouts.")),
             b(L("privacy_policy.share_verification",
                 "With identity verification providers, for background and identity checks.")),
             b(L("privacy_policy.share_law",
                 "Where laws, regulations, legal processes or government requests require disclosure.")),
             b(L("privacy_policy.share_transfer",
                 "In a merger, acquisition or sale of the assets of Tundo Technologies Inc."))}),
        legalSection(L("privacy_policy.retention_title", "Data Retention"),
                     {p(L("privacy_policy.retention_body",
                          "We keep your personal information while your account is active and for a reasonable period after. "
                          "Account and profile information is kept for up to 3 years after your account is closed; transaction "
                          "and payment records are kept for 7 years as the Canada Revenue Agency requires. You may ask for "
                          "deletion by writing to privacy@tundo.ca, subject to our legal retention obligations."))}),
    });
}

// Continues with the second half, from data security to the contact card. The contact address
// appears here twice more, in the closing line of the rights card and in the contact card, so
// changing it means editing four texts across both functions, along with any translations of them.
// The rights card is the only one here that mixes paragraphs and bullets; its last paragraph tells
// how to use the rights listed above it.
View laterSections() {
    // A new card goes into this list at its reading position and needs keys of its own. Reusing a
    // key would tie two different texts to one translation.
    return Group({
        legalSection(L("privacy_policy.security_title", "Data Security"),
                     {p(L("privacy_policy.security_body",
                          "We use technical and organisational safeguards, including encryption in transit and at rest, access "
                          "controls and secure infrastructure, to protect your information. No method of transmission or "
                          "storage is completely secure."))}),
        legalSection(L("privacy_policy.rights_title", "Your Rights Under PIPEDA"),
                     {p(L("privacy_policy.rights_intro", "Under PIPEDA you have the right to:")),
                      b(L("privacy_policy.rights_access", "Access the personal information we hold about you.")),
                      b(L("privacy_policy.rights_correction", "Have inaccurate or incomplete information corrected.")),
                      b(L("privacy_policy.rights_withdraw",
                          "Withdraw your consent to collection, use or disclosure, subject to legal or contractual limits.")),
                      b(L("privacy_policy.rights_complain",
                          "Complain to the Office of the Privacy Commissioner of Canada.")),
                      p(L("privacy_policy.rights_contact", "To exercise these rights, write to privacy@tundo.ca."))}),
        legalSection(L("privacy_policy.casl_title", "Electronic Communications (CASL)"),
                     {p(L("privacy_policy.casl_body",
                          "Under Canada's Anti-Spam Legislation (CASL), transactional messages such as task updates, payment "
                          "confirmations and account notices are part of the service. We send commercial or promotional "
                          "messages only with your express consent, and every such message includes a way to unsubscribe."))}),
        legalSection(L("privacy_policy.cookies_title", "Cookies & Tracking"),
                     {p(L("privacy_policy.cookies_body",
                          "We use cookies and similar technologies to operate Tundo, keep you signed in, remember your "
                          "preferences and for analytics. You can control them through your browser or device settings."))}),
        legalSection(L("privacy_policy.children_title", "Children's Privacy"),
                     {p(L("privacy_policy.children_body",
                          "Tundo is not meant for anyone under 18. We do not knowingly collect personal information from minors "
                          "and delete such information promptly once we discover it."))}),
        legalSection(L("privacy_policy.contact_title", "Contact & Complaints"),
                     {p(L("privacy_policy.contact_body",
                          "For questions about this policy or to exercise your privacy rights, contact Tundo Technologies Inc. "
                          "at privacy@tundo.ca. If you are not satisfied with our response, you may contact the Office of the "
                          "Privacy Commissioner of Canada."))}),
    });
}

} // namespace

// Uses legalPage, which brings the scrolling column, background and bar together. The payments
// policy page assembles those pieces itself because it swaps its content while loading; here the
// content is the same on each call, so the complete page can be made in one step.
View PrivacyPolicyView::body() {
    // The first argument is the title in the bar, and the header repeats it above the cards under
    // a separate key, so the two can be translated differently. The effective date is a literal
    // text as well: editing a card does not move it. The two groups must stay in this order, since
    // the second continues the first.
    return legalPage(L("privacy_policy.nav_title", "Privacy Policy"),
                     {legalHeader(L("privacy_policy.title", "Privacy Policy"),
                                  L("privacy_policy.subtitle", "How we collect, use, and protect your information"),
                                  L("privacy_policy.effective_date", "Effective Date: April 12, 2025")),
                      firstSections(), laterSections()});
}

} // namespace tundo
