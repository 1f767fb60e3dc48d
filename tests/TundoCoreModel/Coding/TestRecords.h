/*
 * Declares plain data records shared by the coding tests. Each TUNDO_RECORD list fixes the fields
 * and the order in which they are written, and TestRecords.cpp names the same records again, so
 * the two have to be kept in step.
 */
#pragma once
// Small records that exercise the coding rules one at a time.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo::testing_records {

struct Scalars {
    std::optional<std::string> text;
    std::optional<std::int64_t> count;
    std::optional<double> amount;
    std::optional<bool> flag;

    TUNDO_RECORD(Scalars, text, count, amount, flag)
};

// The fields of Scalars without the optionals, so all four are written even at their defaults.
struct Required {
    std::string text;
    std::int64_t count = 0;
    double amount = 0;
    bool flag = false;

    TUNDO_RECORD(Required, text, count, amount, flag)
};

struct Item {
    std::optional<std::string> id;
    std::optional<bool> urgent;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(Item, id, urgent, createdAt)
};

struct Containers {
    std::optional<std::vector<Item>> items;
    std::optional<std::vector<std::int64_t>> hours;
    std::optional<std::map<std::string, std::vector<std::int64_t>>> weeklyHours;
    // The values are optional too, which keeps a key holding null apart from a key that is not
    // there.
    std::optional<std::map<std::string, std::optional<std::string>>> notes;
    std::optional<Item> item;

    TUNDO_RECORD(Containers, items, hours, weeklyHours, notes, item)
};

struct Wrapper {
    Item item;

    TUNDO_RECORD(Wrapper, item)
};

// Lists of text, and keys of every length class that the decoder's key
// matching treats apart (1-3, 4-7, 8-16, 17-24 bytes, and longer).
struct TextsAndKeys {
    std::optional<std::vector<std::string>> tags;
    std::optional<std::vector<std::optional<std::string>>> notes;
    std::optional<std::int64_t> a;
    std::optional<std::int64_t> abcde;
    // Written as created_at_time it has 15 bytes, against 13 here, so both spellings fall in the
    // 8-16 class. The next field has 21 and 24, both within 17-24.
    std::optional<std::int64_t> createdAtTime;
    std::optional<std::int64_t> lastReviewRequestedAt;
    std::optional<std::int64_t> averageResponseMinutesOverall;

    TUNDO_RECORD(TextsAndKeys, tags, notes, a, abcde, createdAtTime, lastReviewRequestedAt,
                 averageResponseMinutesOverall)
};

}  // namespace tundo::testing_records
