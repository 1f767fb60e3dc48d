// The record schemas: the field list checked and turned into the tables and
// plans the decoder and the encoder read.

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/Coding/detail/CoderInternals.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace tundo::coding {

namespace {

// Checks a record's field list and compiles it into a RecordIndex: key slots, one plan per field,
// the lookup tables and, where the record qualifies, the typed walk. appendField collects the
// fields; finalizeSchema must run after the last one, since the index is built from the list as it
// stands then. Slots number the distinct coding keys in order of first appearance, and the later
// steps rely on that numbering. nextIndexId gives each index a small consecutive id, which the
// per-thread caches use as a vector position.
std::atomic<std::uint32_t> nextIndexId{0};

}  // namespace

void appendField(RecordSchema& schema, const FieldSchema& field) { schema.fields.push_back(field); }

void finalizeSchema(RecordSchema& schema) {
    auto* index = new RecordIndex();  // lives as long as the process, like the schema
    // Relaxed order is enough: the id only has to be unique, and it publishes no other data.
    index->id = nextIndexId.fetch_add(1, std::memory_order_relaxed);
    std::vector<std::pair<std::string_view, std::uint32_t>> exactEntries, nameEntries;
    std::vector<std::string_view> slotNames;

    // Fields that read the same coding key share a slot.
    auto slotFor = [&](std::string_view codingKey) -> std::uint32_t {
        for (std::uint32_t s = 0; s < slotNames.size(); ++s)
            if (slotNames[s] == codingKey) return s;
        slotNames.push_back(codingKey);
        return static_cast<std::uint32_t>(slotNames.size() - 1);
    };

    for (std::size_t i = 0; i < schema.fields.size(); ++i) {
        const FieldSchema& field = schema.fields[i];
        // Offsets must rise strictly. The compile-time check in TUNDO_DEFINE_RECORDS compares only
        // the number of fields, so a wrong order shows up here.
        if (i > 0 && field.offset <= schema.fields[i - 1].offset)
            throw std::logic_error(std::string(schema.typeName) + ": the field list must follow the declaration order (" +
                                   std::string(field.name) + ")");
        for (std::size_t j = 0; j < i; ++j)
            if (schema.fields[j].name == field.name)
                throw std::logic_error(std::string(schema.typeName) + ": field listed twice: " + std::string(field.name));
        std::array<std::uint32_t, 4> slots{kNoSlot, kNoSlot, kNoSlot, kNoSlot};
        // slots has room for four keys, which is the limit for keyCount.
        for (std::size_t k = 0; k < field.keyCount; ++k) slots[k] = slotFor(field.keys[k]);
        index->fieldSlots.push_back(slots);
        FieldOp op = FieldOp::required;
        // The order of the tests decides: flatten, firstPresent and decodeCustom win over the
        // codec's type, so a custom optional text is not read as a plain one. Codecs are compared
        // by address, and the general optional comes last because the earlier cases are optionals
        // too.
        if (field.flatten) op = FieldOp::flatten;
        else if (field.firstPresent) op = FieldOp::firstPresent;
        else if (field.decodeCustom) op = FieldOp::custom;
        else if (field.codec == &codecOf<std::optional<std::string>>) op = FieldOp::optionalString;
        else if (field.codec == &codecOf<std::optional<std::int64_t>>) op = FieldOp::optionalInteger;
        else if (field.codec == &codecOf<std::optional<double>>) op = FieldOp::optionalNumber;
        else if (field.codec == &codecOf<std::optional<bool>>) op = FieldOp::optionalBoolean;
        else if (field.codec->kind == Kind::optional && field.codec->element->kind == Kind::record)
            op = FieldOp::optionalRecord;
        else if (field.codec->kind == Kind::optional) op = FieldOp::optionalValue;
        // These fields need a visit even when their key is absent, for instance to report a
        // missing required value. Fields from 64 on get no bit; slotPerField is then false and the
        // mask goes unused.
        if (i < 64 && (op == FieldOp::required || op == FieldOp::custom || op == FieldOp::firstPresent ||
                       op == FieldOp::flatten))
            index->mustVisit |= std::uint64_t{1} << i;
        if (field.offset > std::numeric_limits<std::uint32_t>::max())
            throw std::logic_error(std::string(schema.typeName) + ": record too large");
        // Flattened fields read no key of their own: any slot will do.
        index->plans.push_back(FieldPlan{static_cast<std::uint32_t>(field.offset), slots[0] == kNoSlot ? 0 : slots[0], op});
        // Quoted and converted once here, so that encoding only appends it: "userName" is stored
        // as "user_name" with its quotes and colon.
        index->writtenKeys.push_back(quotedKey(TundoCoders::camelToSnake(field.writeKey)));
        if (field.flatten) index->hasFlattened = true;
    }
    index->slotCount = static_cast<std::uint32_t>(slotNames.size());
    index->slotPerField = schema.fields.size() <= 64 && slotNames.size() == schema.fields.size();
    // Equal counts are not enough: one field could have two keys while two others share one. Each
    // field must have a single key whose slot equals its own position.
    for (std::size_t i = 0; i < schema.fields.size() && index->slotPerField; ++i)
        index->slotPerField = schema.fields[i].keyCount == 1 && index->fieldSlots[i][0] == i;

    for (std::uint32_t s = 0; s < slotNames.size(); ++s) {
        std::string_view name = slotNames[s];
        nameEntries.emplace_back(name, s);
        // The JSON keys that the decoder's rule turns into this coding key
        // without a conversion at run time.
        std::string candidates[] = {std::string(name), TundoCoders::camelToSnake(name), "_id"};
        for (std::string& candidate : candidates) {
            // Keeps only spellings that really convert to this name. For "userId" those are
            // "userId" and "user_id"; "_id" passes only for "id".
            if (TundoCoders::decodingKey(candidate) != name) continue;
            bool seen = false;
            for (const auto& [key, slot] : exactEntries) seen = seen || (key == candidate && slot == s);
            if (seen) continue;
            // The table holds views, so the text must not move. A deque leaves its elements in
            // place as it grows, whereas a vector would relocate short strings along with their
            // characters.
            index->storage.push_back(std::move(candidate));
            exactEntries.emplace_back(index->storage.back(), s);
        }
    }
    index->exact.build(exactEntries);
    index->names.build(nameEntries);

    // One field without decodeFast is enough to send the whole record through the general walk.
    index->typedWalk = index->slotPerField && !index->hasFlattened && !schema.decodeValue &&
                       schema.direction != Direction::encodeOnly && schema.resetRecord;
    for (const FieldSchema& field : schema.fields) index->typedWalk = index->typedWalk && field.decodeFast;
    if (index->typedWalk) {
        for (std::size_t i = 0; i < schema.fields.size(); ++i) {
            const FieldSchema& field = schema.fields[i];
            TypedField typed;
            typed.offset = static_cast<std::uint32_t>(field.offset);
            typed.decode = field.decodeFast;
            if (field.codec == &codecOf<std::optional<std::string>>) typed.op = TypedField::Op::optionalString;
            else if (field.codec == &codecOf<std::optional<std::int64_t>>) typed.op = TypedField::Op::optionalInteger;
            else if (field.codec == &codecOf<std::optional<double>>) typed.op = TypedField::Op::optionalNumber;
            else if (field.codec == &codecOf<std::optional<bool>>) typed.op = TypedField::Op::optionalBoolean;
            else if (field.emplaceRecord && field.codec->element->schema) {
                const RecordSchema& nested = field.codec->element->schema();
                // A nested record is entered directly only if its own index is finished and takes
                // the typed walk; otherwise op stays other and typed.decode reads the field.
                if (nested.index && nested.index->typedWalk) {
                    typed.op = TypedField::Op::optionalRecord;
                    typed.emplaceRecord = field.emplaceRecord;
                    typed.record = nested.index;
                }
            }
            // The shift stays below 64 because typedWalk implies slotPerField. The typed walk
            // gives up when one of these bits was not seen.
            if (field.codec->kind != Kind::optional) index->requiredFields |= std::uint64_t{1} << i;
            // The server's spelling first: snake case, or "_id".
            std::vector<std::string_view> spellings;
            // Slot and field number agree here, again through slotPerField. Longer keys do not fit
            // a KeyPattern and are found through the exact table instead.
            for (const auto& [key, slot] : exactEntries)
                if (slot == i && key.size() <= kLongestWordKey) spellings.push_back(key);
            std::stable_sort(spellings.begin(), spellings.end(), [](std::string_view a, std::string_view b) {
                auto rank = [](std::string_view k) { return k == "_id" || k.find('_') != std::string_view::npos ? 0 : 1; };
                return rank(a) < rank(b);
            });
            // Unfilled patterns keep their default length, which matches no key.
            for (std::size_t k = 0; k < spellings.size() && k < typed.spellings.size(); ++k)
                typed.spellings[k] = KeyPattern::of(spellings[k]);
            index->typedFields.push_back(typed);
        }
    }
    // Set last, so a schema that failed a check above never points to a half-built index.
    schema.index = index;
}

}  // namespace tundo::coding
