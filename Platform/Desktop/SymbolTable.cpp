#include "Platform/Desktop/SymbolTable.h"

#include <algorithm>
#include <array>
#include <string>

namespace tundo::platform::desktop {

namespace {

// Each symbol the app names, with the Material icon that looks most like it
// (the icon's own name after the code point).
constexpr SymbolEntry entries[] = {
    {"archivebox", 0xE149},  // archive
    {"arrow.clockwise", 0xE5D5},  // refresh
    {"arrow.counterclockwise", 0xE042},  // replay
    {"arrow.right.square", 0xE9BA},  // logout
    {"arrow.triangle.2.circlepath", 0xE627},  // sync
    {"arrow.up.right.square", 0xE89E},  // open_in_new
    {"arrow.uturn.backward", 0xE166},  // undo
    {"arrow.uturn.up", 0xEBA1},  // u_turn_left
    {"arrowshape.turn.up.left", 0xE15E},  // reply
    {"banknote", 0xEF63},  // payments
    {"bell", 0xE7F5},  // notifications_none
    {"bell.fill", 0xE7F4},  // notifications
    {"bell.slash", 0xE7F6},  // notifications_off
    {"bookmark", 0xE867},  // bookmark_border
    {"bookmark.fill", 0xE866},  // bookmark
    {"briefcase", 0xE943},  // work_outline
    {"briefcase.fill", 0xE8F9},  // work
    {"bubble.left", 0xE0CB},  // chat_bubble_outline
    {"bubble.left.and.bubble.right", 0xE0BF},  // forum
    {"bubble.left.fill", 0xE0CA},  // chat_bubble
    {"building.columns", 0xE84F},  // account_balance
    {"calendar", 0xE935},  // calendar_today
    {"camera", 0xE412},  // photo_camera
    {"checklist", 0xE6B1},  // checklist
    {"checkmark", 0xE5CA},  // check
    {"checkmark.circle", 0xE92D},  // check_circle_outline
    {"checkmark.circle.fill", 0xE86C},  // check_circle
    {"checkmark.seal", 0xEF76},  // verified
    {"checkmark.shield", 0xE8E8},  // verified_user
    {"chevron.backward", 0xE5CB},  // chevron_left
    {"chevron.down", 0xE5CF},  // expand_more
    {"chevron.forward", 0xE5CC},  // chevron_right
    {"chevron.left", 0xE5CB},  // chevron_left
    {"chevron.left.2", 0xEAC3},  // keyboard_double_arrow_left
    {"chevron.right", 0xE5CC},  // chevron_right
    {"chevron.right.2", 0xEAC9},  // keyboard_double_arrow_right
    {"chevron.up", 0xE5CE},  // expand_less
    {"circle", 0xE836},  // radio_button_unchecked
    {"circle.fill", 0xEF4A},  // circle
    {"clock", 0xE8B5},  // schedule
    {"clock.arrow.circlepath", 0xE889},  // history
    {"creditcard", 0xE870},  // credit_card
    {"doc", 0xE24D},  // insert_drive_file
    {"doc.badge.plus", 0xE89C},  // note_add
    {"doc.on.doc", 0xE14D},  // content_copy
    {"doc.text", 0xE873},  // description
    {"doc.text.below.ecg", 0xF071},  // summarize
    {"doc.zipper", 0xEB2C},  // folder_zip
    {"dollarsign.circle", 0xF041},  // paid
    {"ellipsis", 0xE5D3},  // more_horiz
    {"ellipsis.bubble", 0xE625},  // sms
    {"envelope", 0xE0E1},  // mail_outline
    {"envelope.badge", 0xF18A},  // mark_email_unread
    {"envelope.fill", 0xE158},  // mail
    {"exclamationmark.bubble", 0xE87F},  // feedback
    {"exclamationmark.shield", 0xF014},  // gpp_maybe
    {"exclamationmark.triangle", 0xF083},  // warning_amber
    {"exclamationmark.triangle.fill", 0xE002},  // warning
    {"eye", 0xE8F4},  // visibility
    {"eye.slash", 0xE8F5},  // visibility_off
    {"figure.walk", 0xE536},  // directions_walk
    {"flag", 0xE16E},  // outlined_flag
    {"flag.fill", 0xE153},  // flag
    {"folder", 0xE2C7},  // folder
    {"gearshape", 0xE8B8},  // settings
    {"gift", 0xE8F6},  // card_giftcard
    {"hammer", 0xF10B},  // handyman
    {"hand.thumbsup", 0xE9F3},  // thumb_up_off_alt
    {"hand.thumbsup.fill", 0xE8DC},  // thumb_up
    {"heart", 0xE87E},  // favorite_border
    {"heart.fill", 0xE87D},  // favorite
    {"house", 0xE88A},  // home
    {"house.lodge", 0xE589},  // cabin
    {"largecircle.fill.circle", 0xE837},  // radio_button_checked
    {"lifepreserver", 0xEF73},  // support
    {"line.3.horizontal", 0xE5D2},  // menu
    {"line.3.horizontal.decrease", 0xE152},  // filter_list
    {"link", 0xE157},  // link
    {"location", 0xE569},  // near_me
    {"location.viewfinder", 0xE55C},  // my_location
    {"lock", 0xE897},  // lock
    {"lock.shield", 0xEF3D},  // admin_panel_settings
    {"magnifyingglass", 0xE8B6},  // search
    {"mappin", 0xE55F},  // place
    {"megaphone", 0xEF49},  // campaign
    {"minus", 0xE15B},  // remove
    {"minus.circle", 0xE15D},  // remove_circle_outline
    {"minus.circle.fill", 0xE15C},  // remove_circle
    {"number", 0xE9EF},  // tag
    {"p", 0xE54F},  // local_parking
    {"paperplane", 0xE163},  // send
    {"pause", 0xE034},  // pause
    {"pause.circle", 0xE036},  // pause_circle_outline
    {"pause.circle.fill", 0xE1A2},  // pause_circle
    {"pencil", 0xE3C9},  // edit
    {"person", 0xE7FF},  // person_outline
    {"person.2", 0xE7FC},  // people_outline
    {"person.2.badge.plus", 0xE7F0},  // group_add
    {"person.2.fill", 0xE7FB},  // people
    {"person.3", 0xF233},  // groups
    {"person.badge.plus", 0xEA4D},  // person_add_alt
    {"person.crop.circle", 0xE853},  // account_circle
    {"person.fill", 0xE7FD},  // person
    {"person.fill.badge.plus", 0xE7FE},  // person_add
    {"person.fill.questionmark", 0xF106},  // person_search
    {"person.slash", 0xE510},  // person_off
    {"photo", 0xE3F4},  // image
    {"photo.badge.exclamationmark", 0xE3AD},  // broken_image
    {"photo.badge.plus", 0xE43E},  // add_photo_alternate
    {"photo.on.rectangle", 0xE413},  // photo_library
    {"photo.on.rectangle.angled", 0xE413},  // photo_library
    {"play", 0xE037},  // play_arrow
    {"plus", 0xE145},  // add
    {"plus.circle", 0xE148},  // add_circle_outline
    {"plus.circle.fill", 0xE147},  // add_circle
    {"qrcode", 0xEF6B},  // qr_code
    {"questionmark.circle", 0xE8FD},  // help_outline
    {"questionmark.circle.fill", 0xE887},  // help
    {"rectangle.portrait.and.arrow.right", 0xE9BA},  // logout
    {"rosette", 0xEA3F},  // military_tech
    {"seal", 0xE031},  // new_releases
    {"shield.checkered", 0xE9E0},  // shield
    {"shippingbox", 0xE1A1},  // inventory_2
    {"sparkles", 0xE65F},  // auto_awesome
    {"square.and.arrow.down", 0xF090},  // download
    {"square.and.arrow.up", 0xE6B8},  // ios_share
    {"square.and.pencil", 0xE745},  // edit_note
    {"square.grid.2x2", 0xE9B0},  // grid_view
    {"star", 0xE83A},  // star_border
    {"star.fill", 0xE838},  // star
    {"star.slash", 0xF06F},  // star_outline
    {"trash", 0xE92E},  // delete_outline
    {"trash.fill", 0xE872},  // delete
    {"tray", 0xE156},  // inbox
    {"tray.and.arrow.down", 0xE168},  // move_to_inbox
    {"trophy", 0xEA23},  // emoji_events
    {"wifi.exclamationmark", 0xF063},  // signal_wifi_bad
    {"wifi.slash", 0xE648},  // wifi_off
    {"wrench.and.screwdriver", 0xF10B},  // handyman
    {"xmark", 0xE5CD},  // close
    {"xmark.circle", 0xE888},  // highlight_off
    {"xmark.circle.fill", 0xE5C9},  // cancel
    {"xmark.octagon", 0xE99A},  // dangerous
};

std::optional<char32_t> exact(std::string_view name) {
    auto it = std::lower_bound(std::begin(entries), std::end(entries), name,
                               [](const SymbolEntry& e, std::string_view n) { return e.name < n; });
    if (it == std::end(entries) || it->name != name) return std::nullopt;
    return it->codePoint;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

} // namespace

std::span<const SymbolEntry> symbolTable() { return entries; }

std::optional<SymbolGlyph> symbolGlyph(std::string_view name, bool layered) {
    const bool composed = layered && endsWith(name, ".circle.fill");
    if (!composed)
        if (auto c = exact(name)) return SymbolGlyph{*c, SymbolGlyph::Frame::none};
    auto base = [](std::string_view n) -> std::optional<char32_t> {
        if (auto c = exact(n)) return c;
        if (endsWith(n, ".fill")) return exact(n.substr(0, n.size() - 5));
        return std::nullopt;
    };
    if (endsWith(name, ".circle.fill")) {
        // Cut out of a disc, the filled icon reads best.
        std::string_view stem = name.substr(0, name.size() - 12);
        std::optional<char32_t> c = exact(std::string(stem) + ".fill");
        if (!c) c = base(stem);
        if (c) return SymbolGlyph{*c, SymbolGlyph::Frame::disc};
    } else if (endsWith(name, ".circle")) {
        if (auto c = base(name.substr(0, name.size() - 7))) return SymbolGlyph{*c, SymbolGlyph::Frame::ring};
    }
    if (auto c = exact(name)) return SymbolGlyph{*c, SymbolGlyph::Frame::none};
    if (auto c = base(name)) return SymbolGlyph{*c, SymbolGlyph::Frame::none};
    return std::nullopt;
}

} // namespace tundo::platform::desktop
