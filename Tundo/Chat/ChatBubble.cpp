/*
 * Draws one chat message as a row and works out which pictures belong to it. Both bubble types
 * hand their values to messageRow, which picks the removed line, the notice or the ordinary
 * message; they differ in the width limit they pass. Before that, each attachment string is
 * trimmed and resolved against the API base by splitting both URLs, merging their parts and
 * joining the result. The same message also yields the label a screen reader hears, whose day and
 * time come from a per-thread cache, the one thing kept between calls.
 */
#include "Tundo/Chat/ChatBubble.h"

#include "Platform/Http/Url.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/ApiConfig.h"

#include <cctype>
#include <unordered_map>

namespace tundo {

using namespace platform;
using namespace platform::ui;

// ---- URL references ----------------------------------------------------------------

namespace {

// An optional part tells absent from empty: "a?" has an empty query and gets its "?" back when
// joined, while "a" has none. The path is a plain string because an empty path and a missing one
// are the same.
struct UriParts {
    std::optional<std::string> scheme;
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

UriParts splitUri(std::string_view text) {
    UriParts parts;
    std::size_t colon = text.find(':');
    std::size_t firstDelimiter = text.find_first_of("/?#");
    // A colon ends a scheme only when it comes before the first delimiter: in "a/b:c" the slash is
    // at 1 and the colon at 3, so the whole text is a path. Requiring colon > 0 also makes text[0]
    // valid to read.
    if (colon != std::string_view::npos && colon > 0 && (firstDelimiter == std::string_view::npos || colon < firstDelimiter) &&
        std::isalpha(static_cast<unsigned char>(text[0]))) {
        bool valid = true;
        for (std::size_t i = 1; i < colon; ++i) {
            // The character functions are undefined for negative values, which a plain char can
            // hold for non-ASCII bytes.
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') valid = false;
        }
        if (valid) {
            parts.scheme = std::string(text.substr(0, colon));
            text.remove_prefix(colon + 1);
        }
    }
    if (text.starts_with("//")) {
        text.remove_prefix(2);
        std::size_t end = text.find_first_of("/?#");
        parts.authority = std::string(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end);
    }
    // The fragment goes first because it may itself contain a question mark: "a#b?c" has the
    // fragment "b?c" and no query.
    if (std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        parts.fragment = std::string(text.substr(hash + 1));
        text = text.substr(0, hash);
    }
    if (std::size_t question = text.find('?'); question != std::string_view::npos) {
        parts.query = std::string(text.substr(question + 1));
        text = text.substr(0, question);
    }
    parts.path = std::string(text);
    return parts;
}

// Moves the path to the output one segment at a time, and a ".." takes the last segment back off.
// For "/a/b/../c" the output grows to "/a/b", drops to "/a" and ends as "/a/c". Each pass shortens
// the input, so the loop ends.
std::string removeDotSegments(std::string input) {
    std::string output;
    while (!input.empty()) {
        if (input.starts_with("../")) input.erase(0, 3);
        else if (input.starts_with("./")) input.erase(0, 2);
        else if (input.starts_with("/./")) input.erase(0, 2);
        else if (input == "/.") input = "/";
        else if (input.starts_with("/../") || input == "/..") {
            // The slash after the dots stays as the start of the next segment. A closing "/.."
            // leaves "/", so "/a/b/.." ends as "/a/". With nothing left to take off, the ".." is
            // simply dropped: "/../x" becomes "/x".
            input = input == "/.." ? "/" : input.substr(3);
            std::size_t last = output.rfind('/');
            output.erase(last == std::string::npos ? 0 : last);
        } else if (input == "." || input == "..") {
            input.clear();
        } else {
            // The search skips a leading slash so that a segment carries its own slash and stops
            // before the next one: "/a/b" moves "/a" and leaves "/b".
            std::size_t next = input.find('/', input[0] == '/' ? 1 : 0);
            output += input.substr(0, next);
            input = next == std::string::npos ? std::string() : input.substr(next);
        }
    }
    return output;
}

} // namespace

std::optional<std::string> resolveURLReference(std::string_view reference, std::string_view baseURL) {
    const UriParts r = splitUri(reference);
    const UriParts b = splitUri(baseURL);
    UriParts t;
    if (r.scheme) {
        t = r;
        t.path = removeDotSegments(r.path);
    } else {
        if (r.authority) {
            t.authority = r.authority;
            t.path = removeDotSegments(r.path);
            t.query = r.query;
        } else {
            if (r.path.empty()) {
                t.path = b.path;
                // The base's query is inherited only here, when the reference has neither a path
                // nor a query; "?x" keeps the base path but brings its own query.
                t.query = r.query ? r.query : b.query;
            } else {
                if (r.path.starts_with('/')) {
                    t.path = removeDotSegments(r.path);
                } else if (b.authority && b.path.empty()) {
                    // Without the added slash, host "h" and path "c" would be joined as "hc".
                    t.path = removeDotSegments("/" + r.path);
                } else {
                    // Whatever follows the base's last slash is replaced, so a closing slash
                    // matters: "x.png" against "/api/v1" gives "/api/x.png", against "/api/v1/" it
                    // gives "/api/v1/x.png".
                    std::size_t slash = b.path.rfind('/');
                    t.path = removeDotSegments((slash == std::string::npos ? std::string() : b.path.substr(0, slash + 1)) + r.path);
                }
                t.query = r.query;
            }
            t.authority = b.authority;
        }
        t.scheme = b.scheme;
    }
    // The base's fragment is never carried over.
    t.fragment = r.fragment;
    if (!t.scheme) return std::nullopt;
    std::string out = *t.scheme + ":";
    if (t.authority) out += "//" + *t.authority;
    out += t.path;
    if (t.query) out += "?" + *t.query;
    if (t.fragment) out += "#" + *t.fragment;
    if (!parseAbsoluteUrl(out)) return std::nullopt;
    return out;
}

// ---- the row ---------------------------------------------------------------------------

std::vector<std::string> ChatBubble::attachmentURLs(const MessageDocument& message, std::string_view baseURL) {
    std::vector<std::string> urls;
    for (const auto& entry : message.attachments.value_or(std::vector<std::string>{})) {
        std::string_view trimmed = trimmingWhitespaceAndNewlines(entry);
        if (trimmed.empty()) continue;
        if (auto resolved = resolveURLReference(trimmed, baseURL)) urls.push_back(std::move(*resolved));
    }
    return urls;
}

std::vector<std::string> ChatBubble::attachmentURLs() const { return attachmentURLs(message, ApiConfig::baseURL()); }

std::optional<std::string> ChatBubble::formatTime(const std::optional<std::string>& createdAt) {
    auto date = parseISO8601Date(createdAt);
    if (!date) return std::nullopt;
    return formatDate(*date, DateStyle::none, DateStyle::shortStyle);
}

std::string ChatBubble::spokenName(const MessageDocument& message, const std::string& sender) {
    std::string out = sender;
    // Skips empty parts, so an unknown sender or a time that does not parse leaves no stray comma.
    auto add = [&out](const std::string& part) {
        if (part.empty()) return;
        if (!out.empty()) out += ", ";
        out += part;
    };
    if (message.text) add(*message.text);
    // One phrase stands for however many pictures there are.
    const auto pictures = message.attachments ? message.attachments->size() : 0;
    if (pictures) add(L("chat.image_attachment", "Image attachment").resolve());
    if (message.createdAt) add(spokenDay(*message.createdAt));
    return out;
}

// The day and time of an ISO-8601 time, kept per text, language and zone:
// every keystroke in the composer rebuilds the bubbles in view.
std::string ChatBubble::spokenDay(const std::string& createdAt) {
    // One map per thread, so no lock is needed.
    thread_local std::unordered_map<std::string, std::string> kept;
    // Locale and zone are part of the key, so changing either makes a new entry instead of
    // returning text in the old form. The separator keeps the three parts from running together.
    std::string key = createdAt + '\x1f' + currentLocale() + '\x1f' + currentTimeZone();
    if (auto at = kept.find(key); at != kept.end()) return at->second;
    // Bounds the memory: past 4096 entries the map starts over, and texts still in use are
    // formatted again when next asked for.
    if (kept.size() > 4096) kept.clear();
    auto date = parseISO8601Date(createdAt);
    // The empty text of an unreadable time is kept too, so it is not parsed again.
    return kept[std::move(key)] = date ? formatDate(*date, DateStyle::medium, DateStyle::shortStyle) : std::string();
}

namespace {

View timeLine(const MessageDocument& message) {
    auto time = ChatBubble::formatTime(message.createdAt);
    // The closure dereferences the optional and captures locals by reference, so it must run only
    // for a true condition and before this function returns. The text bubble below relies on the
    // same.
    return when(time.has_value(), [&] { return Text(*time).font(Font::caption2).foregroundStyle(tundoInkMuted()); });
}

// Takes no message, so neither the text, the author nor the time of a removed one can reach the
// screen.
View tombstone() {
    return Text(L("chat.message_removed", "This message was removed by a moderator."))
        .font(Font::caption.italicized())
        .foregroundStyle(tundoInkMuted())
        .multilineTextAlignment(TextAlignment::center)
        .frame({.maxWidth = infinity})
        .padding(Edges::vertical, 4);
}

// A notice has no side: it is centred whoever wrote it, and draws the text and time but no
// attachments.
View systemNotice(const MessageDocument& message) {
    const ShapeValue pill = RoundedRectangle(12, RoundedCornerStyle::continuous);
    return VStack({.spacing = 4},
                  {Text(message.text.value_or(""))
                       .font(Font::caption)
                       .foregroundStyle(tundoInkMuted())
                       .multilineTextAlignment(TextAlignment::center)
                       .padding(Edges::horizontal, 14)
                       .padding(Edges::vertical, 8)
                       .background(ShapeStyle(tundoSurfaceVariant()), pill)
                       .overlay(pill.stroke(tundoBorder(), 1)),
                   timeLine(message)})
        .frame({.maxWidth = infinity});
}

View ordinaryMessage(const MessageDocument& message, bool isMine, const std::string& sender, std::optional<double> maxWidth,
                     const std::vector<std::string>& urls) {
    const ShapeValue shape = RoundedRectangle(14, RoundedCornerStyle::continuous);
    // A message with pictures alone gets no empty bubble above them.
    const bool hasText = message.text && !message.text->empty();
    View textBubble = when(hasText, [&] {
        return Text(*message.text)
            .font(Font::body)
            .foregroundStyle(isMine ? tundoOnPrimary() : tundoInk())
            .padding(Edges::horizontal, 12)
            .padding(Edges::vertical, 8)
            .background(ShapeStyle(isMine ? tundoPrimary() : tundoSurface()), shape)
            .overlay(shape.stroke(isMine ? Color::clear : tundoBorder(), 1));
    });
    const HorizontalAlignment side = isMine ? HorizontalAlignment::trailing : HorizontalAlignment::leading;
    // The children are combined into one element with one label, so a screen reader hears the
    // message once instead of stopping at each part.
    View column = VStack({.alignment = side, .spacing = 4},
                         {textBubble,
                          ForEachIndexed(urls, [](int, const std::string& url) { return ChatAttachmentImage{url}; }),
                          timeLine(message)})
                      .accessibilityElement(AccessibilityChildBehavior::combine)
                      .accessibilityLabel(ChatBubble::spokenName(message, sender));
    if (maxWidth)
        column = column.frame({.maxWidth = *maxWidth, .alignment = isMine ? Alignment::trailing : Alignment::leading});
    // The message takes what it needs before the gap does.
    column = column.layoutPriority(1);
    // The spacer sits opposite the author's side; it pushes the column over and keeps a gap there.
    if (isMine) return HStack({Spacer(40), column});
    return HStack({column, Spacer(40)});
}

View messageRow(const MessageDocument& message, bool isMine, const std::string& sender, std::optional<double> maxWidth,
                const std::vector<std::string>& urls) {
    // Removal is tested first, so a removed notice or offer also shows the removed line. A missing
    // type, or another one such as "image", falls through to the ordinary message.
    if (message.isRemoved.value_or(false)) return tombstone();
    if (message.type && (*message.type == "system" || *message.type == "offer")) return systemNotice(message);
    return ordinaryMessage(message, isMine, sender, maxWidth, urls);
}

} // namespace

// The limit of 480 affects ordinary messages only; the other two kinds take the full width.
View ChatBubble::body() const { return messageRow(message, isMine, sender, 480, attachmentURLs()); }

View Bubble::body() const {
    return messageRow(message, isMine, sender, std::nullopt, ChatBubble::attachmentURLs(message, ApiConfig::baseURL()));
}

// ---- pictures and the banner ------------------------------------------------------------

View ChatAttachmentImage::body() const {
    const ShapeValue shape = RoundedRectangle(14, RoundedCornerStyle::continuous);
    // The frame and clip go around all phases, so the row keeps its height when the picture
    // arrives, and whatever scaledToFill pushes past the square is cut off.
    return View(DownsampledAsyncImage(url, {1024, 1024},
                           [](const ImagePhase& phase) -> View {
                               switch (phase.kind) {
                                   case ImagePhase::Kind::success:
                                       return BitmapImage(phase.image)
                                           .resizable()
                                           .scaledToFill()
                                           .accessibilityLabel(L("chat.image_attachment", "Image attachment"));
                                   case ImagePhase::Kind::failure:
                                       return ZStack({View(tundoSurfaceVariant()),
                                                      VStack({.spacing = 4},
                                                             {SystemImage("photo.badge.exclamationmark").font(Font::title2),
                                                              Text(L("chat.image_failed", "Image unavailable")).font(Font::caption2)})
                                                          .foregroundStyle(tundoInkMuted())})
                                           .accessibilityElement(AccessibilityChildBehavior::ignore)
                                           .accessibilityLabel(L("chat.image_failed", "Image unavailable"));
                                   case ImagePhase::Kind::empty: break;
                               }
                               // The empty phase leaves the switch by its break and lands here.
                               return ZStack({View(tundoSurfaceVariant()), ProgressView()})
                                   .accessibilityLabel(L("common.loading", "Loading"));
                           }))
        .frame({.width = 200, .height = 200})
        .clipShape(shape)
        .overlay(shape.stroke(tundoBorder(), 1));
}

View StaleThreadBanner::body() const {
    return HStack({.spacing = 8},
                  {SystemImage("wifi.slash").accessibilityHidden(), Text(text).font(Font::caption), Spacer(),
                   Button(Text(L("common.retry", "Retry")).font(Font::caption.bold()), onRetry)})
        .padding(Edges::horizontal, 12)
        .padding(Edges::vertical, 8)
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(tundoError().opacity(0.12))
        .foregroundStyle(tundoError());
}

} // namespace tundo
