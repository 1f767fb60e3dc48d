/*
 * Builds the terms of service page from fixed localised texts. Three helper functions each return
 * a group of consecutive section cards, and the body places these groups after the header, so
 * reading order comes from the order of the calls and of the sections inside each group. Each text
 * is a key paired with its English wording. Section numbers are typed into the titles and into the
 * keys; nothing counts them, so adding or moving a section means renumbering by hand and checking
 * the texts that refer to other sections by name.
 */
#include "Tundo/Help/TermsView.h"

#include "Tundo/Help/LegalPageParts.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {

// Forwards to the shared paragraph builder; the short name keeps the long nested lists below
// readable. Keys that end in _body, _intro or _p with a number go through here, so the key's
// suffix tells which of the two helpers a text belongs to.
View p(const LocalizedString& text) { return legalParagraph(text); }
// Forwards to the shared bullet builder, for the keys that end in _b and a number. In
// "terms.s4_b3", for example, s4 is the section and b3 its third bullet.
View b(const LocalizedString& text) { return legalBullet(text); }

// Covers eligibility, the platform's role, contractor status and the rules of conduct, after the
// opening agreement. The order carries meaning: section 1 defines "Tundo", "we" and "us", and
// section 3 defines "Task Posters" and "Helpers", which section 4 and later ones use without
// explaining them again. Moving section 3 behind section 4 would put the terms to use before their
// definition. Section 4 also has the one text in this group that bypasses both helpers: its notice
// is a bare bold caption, and its key, "terms.important_notice", carries no section number.
View sectionsOneToSix() {
    // Long texts are split into adjacent string literals, which the compiler joins with nothing
    // between them. Each piece that breaks off between words therefore ends in a space; without it
    // "These Terms of " and "Service" would run together. Bullets finish the sentence their intro
    // starts: after "You may not:" and "All users agree to:" each one opens with a plain verb, and
    // a new bullet has to do the same. In section 4 the eight bullets belong between the second
    // and third paragraphs, because the second ends in a colon and announces them.
    return Group({
        legalSection(L("terms.s1_title", "1. Agreement & Operating Entity"),
                     {p(L("terms.s1_body",
                          "Tundo is owned and operated by Tundo Technologies Inc. (\"Tundo\", \"we\", \"us\"). These Terms of "
                          "Service are a binding agreement between you and Tundo Technologies Inc. By accessing or using Tundo, "
                          "creating an account, posting a task, offering services or completing a transaction, you accept these "
                          "Terms. If you do not agree, do not use Tundo."))}),
        legalSection(L("terms.s2_title", "2. Eligibility"),
                     {p(L("terms.s2_intro", "To use Tundo you must meet all of the following requirements:")),
                      b(L("terms.s2_b1", "You are at least 18 years old, or the age of majority in your province or territory, "
                                         "whichever is higher.")),
                      b(L("terms.s2_b2", "You have the legal capacity to enter into binding contracts.")),
                      b(L("terms.s2_b3", "You reside in Canada or are otherwise legally permitted to use Tundo for your purposes.")),
                      b(L("terms.s2_b4", "The information you provide at registration is accurate, current and complete, and you "
                                         "keep it up to date.")),
                      b(L("terms.s2_b5", "You hold only one account. Duplicate or fraudulent accounts will be terminated."))}),
        legalSection(L("terms.s3_title", "3. Platform Role"),
                     {p(L("terms.s3_body",
                          "Tundo is a marketplace that connects people who post tasks (\"Task Posters\") with people who offer "
                          "to do them (\"Helpers\"). Tundo is not a party to any service agreement between them. Tundo does not "
                          "employ, supervise or control Helpers and does not guarantee the quality, safety, legality or "
                          "timeliness of any service. The service agreement binds the Task Poster and the Helper alone."))}),
        legalSection(
            L("terms.s4_title", "4. Independent Contractor Status"),
            {Text(L("terms.important_notice",
                    "IMPORTANT: THIS SECTION DEFINES THE RELATIONSHIP BETWEEN HELPERS AND TUNDO TECHNOLOGIES INC. PLEASE READ "
                    "IT CAREFULLY."))
                 .font(Font::caption.bold()),
             p(L("terms.s4_p1", "Helpers are independent contractors. They are not employees, workers, agents, joint venturers "
                                "or partners of Tundo, and nothing in these Terms creates an employment or agency relationship.")),
             p(L("terms.s4_p2", "The independent contractor relationship is made up of the following facts:")),
             b(L("terms.s4_b1", "Helpers decide how, when and where they work; Tundo does not direct or supervise the work.")),
             b(L("terms.s4_b2", "Helpers set their own rates, negotiate their own terms and may accept or decline any task.")),
             b(L("terms.s4_b3", "There are no minimum hours, shifts, schedules or availability requirements.")),
             b(L("terms.s4_b4", "Helpers choose their own tools, equipment and materials; Tundo provides none.")),
             b(L("terms.s4_b5", "There is no exclusivity: Helpers may offer their services through any other channel.")),
             b(L("terms.s4_b6", "Helpers bear the risk of profit or loss; no minimum income, volume or continuity of work is "
                                "guaranteed.")),
             b(L("terms.s4_b7", "Helpers pay their own business expenses, such as transport, tools, equipment, insurance, "
                                "licences and permits.")),
             b(L("terms.s4_b8", "Either side may end the relationship at any time, for any reason or none, without notice.")),
             p(L("terms.s4_p3", "Helpers are responsible for reporting and remitting their own taxes, including federal and "
                                "provincial income tax and GST/HST. Tundo does not withhold income tax, Canada Pension Plan "
                                "contributions or Employment Insurance premiums and does not issue employment slips, but may "
                                "issue information returns where the law requires.")),
             p(L("terms.s4_p4", "Helpers receive no employment benefits from Tundo, including vacation pay, overtime pay, "
                                "statutory holiday pay, Employment Insurance, workers' compensation, health benefits, pension "
                                "or severance.")),
             p(L("terms.s4_p5", "By creating a Helper account, offering services or accepting a task, you acknowledge that "
                                "(a) you are an independent contractor; (b) you are not an employee of Tundo; (c) no employment "
                                "relationship exists between you and Tundo; and (d) you waive any claim to employment status or "
                                "employment benefits from Tundo.")),
             p(L("terms.s4_p6", "Task Posters likewise engage Helpers as independent service providers and are responsible for "
                                "doing so lawfully."))}),
        legalSection(L("terms.s5_title", "5. User Obligations"),
                     {p(L("terms.s5_intro", "All users agree to:")),
                      b(L("terms.s5_b1", "Provide truthful information in profiles, task posts and messages.")),
                      b(L("terms.s5_b2", "Comply with all applicable federal, provincial and municipal laws.")),
                      b(L("terms.s5_b3", "Hold any licences, permits, certifications or insurance that their services require.")),
                      b(L("terms.s5_b4", "Treat all users with respect and behave professionally.")),
                      b(L("terms.s5_b5", "Keep their commitments on time and communicate changes promptly."))}),
        legalSection(L("terms.s6_title", "6. Prohibited Conduct"),
                     {p(L("terms.s6_intro", "You may not:")),
                      b(L("terms.s6_b1", "Post, offer or request illegal services.")),
                      b(L("terms.s6_b2", "Circumvent Tundo's payment system to avoid fees, or encourage others to transact outside "
                                         "Tundo.")),
                      b(L("terms.s6_b3", "Harass, threaten, discriminate against or abuse other users.")),
                      b(L("terms.s6_b4", "Publish misleading or fraudulent task descriptions, profiles or reviews.")),
                      b(L("terms.s6_b5", "Create multiple accounts, impersonate others or use a false identity.")),
                      b(L("terms.s6_b6", "Scrape, crawl or otherwise access Tundo by automated means without our written consent.")),
                      b(L("terms.s6_b7", "Interfere with the security or functioning of Tundo.")),
                      b(L("terms.s6_b8", "Send unsolicited messages, spam or promotional content to other users."))}),
    });
}

// Covers safety, payments, ownership, the warranty and liability limits, indemnity and
// termination. The figures are prose and no code computes with them. Section 11 caps liability at
// the greater of two amounts: with 40 dollars of fees paid in the 12 months before the event the
// cap reads as 100 dollars, with 250 dollars of fees as 250. Its third paragraph says "such
// limits" and so has to stay behind the two paragraphs that set them.
View sectionsSevenToThirteen() {
    // Section 8 holds no payment rules of its own but takes in the Payments Policy by reference,
    // so fees and refunds are worded there. Sections 10 and 11 are in capitals because the
    // literals are typed that way; no style is applied here, and a translation needs its own
    // emphasis. Section 13 ends with a list of subjects that survive termination, and section 18
    // has a similar list, so a change to one calls for a look at the other.
    return Group({
        legalSection(L("terms.s7_title", "7. Safety"),
                     {p(L("terms.s7_body",
                          "Safety is shared between Tundo and its users. Identity verification, community vouches, reviews and "
                          "ratings are information only and guarantee nothing. Use your own judgement and take reasonable "
                          "precautions when meeting other users or performing tasks."))}),
        legalSection(L("terms.s8_title", "8. Payments"),
                     {p(L("terms.s8_body",
                          "Payments for tasks are governed by the Tundo Payments Policy, which forms part of these Terms by "
                          "reference, including its fees, refund terms and payout procedures."))}),
        legalSection(L("terms.s9_title", "9. Intellectual Property"),
                     {p(L("terms.s9_p1", "The Tundo name, logo, software and content are owned by or licensed to Tundo "
                                         "Technologies Inc. You may not use, reproduce or distribute them without our written "
                                         "consent.")),
                      p(L("terms.s9_p2", "You keep ownership of the content you post. You grant Tundo a non-exclusive, "
                                         "royalty-free, worldwide, sublicensable licence to use it to operate and promote "
                                         "Tundo."))}),
        legalSection(L("terms.s10_title", "10. Disclaimer of Warranties"),
                     {p(L("terms.s10_body",
                          "TUNDO IS PROVIDED \"AS IS\" AND \"AS AVAILABLE\", WITHOUT WARRANTIES OF ANY KIND. WE DO NOT PROMISE "
                          "THAT TUNDO WILL BE UNINTERRUPTED, ERROR-FREE OR SECURE."))}),
        legalSection(L("terms.s11_title", "11. Limitation of Liability"),
                     {p(L("terms.s11_p1",
                          "TUNDO'S TOTAL LIABILITY TO YOU IS LIMITED TO THE GREATER OF THE FEES YOU PAID TO TUNDO IN THE 12 "
                          "MONTHS BEFORE THE EVENT GIVING RISE TO THE CLAIM AND 100 CANADIAN DOLLARS.")),
                      p(L("terms.s11_p2",
                          "TUNDO IS NOT LIABLE FOR INDIRECT, INCIDENTAL, CONSEQUENTIAL, SPECIAL, EXEMPLARY OR PUNITIVE DAMAGES, "
                          "INCLUDING DAMAGES ARISING FROM SERVICES BETWEEN USERS OR DISPUTES BETWEEN USERS.")),
                      p(L("terms.s11_p3", "Where a province or territory does not allow such limits, our liability is limited to "
                                          "the extent its law permits."))}),
        legalSection(L("terms.s12_title", "12. Indemnification"),
                     {p(L("terms.s12_body",
                          "You agree to indemnify Tundo Technologies Inc. and its officers, directors, employees, agents and "
                          "affiliates against any claims arising from (a) your use of Tundo; (b) services you perform, request "
                          "or receive; (c) your breach of these Terms; (d) your breach of any law or of the rights of others; "
                          "and (e) your disputes with other users."))}),
        legalSection(L("terms.s13_title", "13. Account Termination"),
                     {p(L("terms.s13_p1_in_app", "You may close your account at any time from your account settings in the app.")),
                      p(L("terms.s13_p2", "We may suspend or terminate your account at any time, with or without notice, for "
                                          "example for a breach of these Terms, fraud or harmful conduct.")),
                      p(L("terms.s13_p3", "On termination your access ends at once. Outstanding payment obligations and the "
                                          "provisions on intellectual property, limitation of liability, indemnification, "
                                          "governing law and dispute resolution survive."))}),
    });
}

// Covers disputes, governing law, changes to the terms, insurance, general provisions and contact.
// Section 18 names seven other sections by subject, among them Indemnification and Dispute
// Resolution, so renaming one of those titles also means editing that paragraph. The contact
// address is written out in both section 14 and section 19, and the two have to be changed
// together. The 30 days of section 14 are a negotiation period and the 30 days of section 16 a
// notice period; they are separate texts that merely share a number.
View sectionsFourteenToNineteen() {
    // Section 14 treats two kinds of dispute, one per paragraph: between users, which points to
    // the process in the Payments Policy, and with Tundo itself, which starts with a written
    // notice. Section 18 states that these Terms, the Privacy Policy and the Payments Policy form
    // the whole agreement, so a further policy document would have to be named there too.
    return Group({
        legalSection(L("terms.s14_title", "14. Dispute Resolution"),
                     {p(L("terms.s14_p1", "Disputes between users first go through Tundo's built-in dispute process described in "
                                          "the Payments Policy. Tundo may help but is not required to decide.")),
                      p(L("terms.s14_p2", "A dispute with Tundo must first be raised in writing to legal@tundo.ca, followed by 30 "
                                          "days of good-faith negotiation before any formal proceeding."))}),
        legalSection(L("terms.s15_title", "15. Governing Law & Jurisdiction"),
                     {p(L("terms.s15_body",
                          "These Terms are governed by the federal laws of Canada and the laws of the Province of British "
                          "Columbia. The courts of British Columbia have exclusive jurisdiction."))}),
        legalSection(L("terms.s16_title", "16. Modifications to Terms"),
                     {p(L("terms.s16_body",
                          "We may change these Terms. We will announce material changes by e-mail or in-app notification at "
                          "least 30 days before they take effect. Continuing to use Tundo after that means you accept them."))}),
        legalSection(L("terms.s17_title", "17. Insurance"),
                     {p(L("terms.s17_body",
                          "Tundo provides no insurance for Helpers, Task Posters or services. Helpers are strongly encouraged to "
                          "carry their own liability insurance."))}),
        legalSection(L("terms.s18_title", "18. General Provisions"),
                     {p(L("terms.s18_p1", "If any provision of these Terms is found invalid, the other provisions remain in force.")),
                      p(L("terms.s18_p2", "These Terms, the Privacy Policy and the Payments Policy together form the entire "
                                          "agreement between you and Tundo.")),
                      p(L("terms.s18_p3", "The sections on Independent Contractor Status, Intellectual Property, Disclaimer of "
                                          "Warranties, Limitation of Liability, Indemnification, Dispute Resolution and Governing "
                                          "Law survive termination.")),
                      p(L("terms.s18_p4", "Our failure to enforce a provision is not a waiver of it.")),
                      p(L("terms.s18_p5", "You may not assign these Terms without our written consent. We may assign them "
                                          "freely."))}),
        legalSection(L("terms.s19_title", "19. Contact"),
                     {p(L("terms.s19_body",
                          "Questions about these Terms can be sent to legal@tundo.ca or through the Support page in the app."))}),
    });
}

} // namespace

// Reads no state, so the page differs between drawings only if the localised texts do. The groups
// hold six, seven and six sections, which makes the nineteen of the page; a section that is
// written but not placed in one of them would not appear.
View TermsView::body() {
    // The bar title and the header title have separate keys with the same English wording, so a
    // rename has to touch both. The effective date is a plain text as well: editing a section does
    // not move it, and it has to be updated along with the wording.
    return legalPage(L("terms.nav_title", "Terms of Service"),
                     {legalHeader(L("terms.title", "Terms of Service"),
                                  L("terms.subtitle", "Please read these Terms carefully before using tundo.ca and the Tundo app."),
                                  L("terms.effective_date", "Effective Date: April 12, 2025")),
                      sectionsOneToSix(), sectionsSevenToThirteen(), sectionsFourteenToNineteen()});
}

} // namespace tundo
