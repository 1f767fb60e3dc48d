// The listing area card of the availability editor: where neighbours find
// the helper, by a typed place, a suggested neighbourhood or the location.

#include "Tundo/Schedule/AvailabilityView.h"

#include "Platform/UI/UI.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

// Builds the card from the model's state and leaves every change to the model: typing, picking a
// suggestion, locating and saving are all calls on `m`. The handlers run after this function has
// returned, so they capture `m` by value and not by reference.
View AvailabilityView::listingAreaSection(const Model& m) {
    const bool locating = *m->isLocatingListing;
    // A running save disables both buttons, a running search only the location button. A typed
    // place can therefore still be saved while the search goes on.
    const bool saving = *m->saveStatus == SaveStatus::saving;
    // A binding made by hand: it reads listingCity, but sends each edit through typeListingCity.
    // Binding the text field to the state directly would bypass whatever the model does when the
    // text changes.
    Binding<std::string> city([m] { return *m->listingCity; }, [m](const std::string& text) { m->typeListingCity(text); });

    std::vector<NeighborhoodDocument> shown;
    for (const auto& n : *m->listingSuggestions) {
        // Keeps the first five in the model's order. The check comes before the push, so 8
        // suggestions show 5 and 3 show 3; with none, the whole block is left out.
        if (shown.size() == 5) break;
        shown.push_back(n);
    }
    View suggestions = when(!shown.empty(), [&] {
        return VStack({.spacing = 6}, {ForEach(shown, &NeighborhoodDocument::id, [m](const NeighborhoodDocument& n) {
                          std::string subtitle;
                          for (const auto& part : {n.city, n.region}) {
                              // Skipping absent and empty parts avoids a stray comma: "Victoria"
                              // and "BC" give "Victoria, BC", while a region alone gives just
                              // "BC".
                              if (!part || part->empty()) continue;
                              // The separator is chosen by what has been collected so far, so the
                              // first part that is present gets none, whichever it is.
                              subtitle += (subtitle.empty() ? "" : ", ") + *part;
                          }
                          // Without a name the city becomes the title, and it then also begins the
                          // subtitle. With neither, the title is empty.
                          const std::string title = n.name ? *n.name : n.city.value_or("");
                          return Button(HStack({.alignment = VerticalAlignment::center},
                                               {VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                                       {Text(title).font(Font::subheadline).foregroundColor(tundoInk()),
                                                        when(!subtitle.empty(), [&] {
                                                            return Text(subtitle).font(Font::caption).foregroundColor(tundoInkSoft());
                                                        })}),
                                                Spacer(), SystemImage("chevron.right").font(Font::caption).foregroundColor(tundoInkMuted())})
                                            .padding(Edges::vertical, 8),
                                        [m, n] { m->selectListingNeighborhood(n, true); })
                              .buttonStyle(ButtonStyle::plain);
                      })});
    });

    // The error text and the suggestions take up room only when there is something to show. Both
    // long actions go through runTask because a tap handler is a plain function and can't await;
    // the inner lambda holds its own copy of `m`, so the task doesn't rely on the button's.
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {Text(L("availability.listing_area_title", "Where you're listed as a helper")).font(Font::headline).foregroundColor(tundoInk()),
                   Text(L("availability.listing_area_hint",
                          "Pick the city or neighborhood where neighbors should find you. This is independent of where you browse \u2014 "
                          "change locations anytime without losing your listing."))
                       .font(Font::caption)
                       .foregroundColor(tundoInkSoft()),
                   Button(HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                                 {SystemImage("location.fill"),
                                  Text(locating ? L("neighborhood.locate.locating", "Finding your neighborhood\u2026")
                                                : L("neighborhood.locate.button", "Use my location"))
                                      .fontWeight(FontWeight::semibold)})
                              .frame({.maxWidth = infinity}),
                          [this, m] { runTask([m] { return m->locateListingArea(); }); })
                       .buttonStyle(ButtonStyle::bordered)
                       .disabled(locating || saving),
                   TextField(L("availability.listing_city_placeholder", "e.g., Victoria, Fairfield, or your area"), city)
                       .textFieldStyle(TextFieldStyle::roundedBorder)
                       .textInputAutocapitalization(TextInputAutocapitalization::words),
                   when(m->errorMessage->has_value(),
                        [&] { return Text(m->errorMessage->value_or("")).font(Font::caption).foregroundColor(tundoError()); }),
                   suggestions,
                   Button(Text(L("availability.save_listing", "Save listing area")).frame({.maxWidth = infinity}),
                          [this, m] { runTask([m] { return m->saveListingLocation(); }); })
                       .buttonStyle(ButtonStyle::bordered)
                       .disabled(saving)})
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});
}

} // namespace tundo
