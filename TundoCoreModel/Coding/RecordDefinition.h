#pragma once
// For the domain .cpp files that define records: TUNDO_DEFINE_RECORDS(A, B, ...)
// builds each record's schema on first use and checks at compile time that
// its field list names every member.

#include <boost/pfr/tuple_size.hpp>

#include "TundoCoreModel/Coding/detail/SchemaBuilder.h"

#define TUNDO_DETAIL_DEFINE_RECORD(Type)                                                        \
    const ::tundo::coding::RecordSchema& Type::codingSchema() {                                 \
        static_assert(::boost::pfr::tuple_size_v<Type> == Type::codingFieldCount,               \
                      "the field list of " #Type " must name every member");                    \
        return ::tundo::coding::recordSchema<Type>(#Type);                                      \
    }

#define TUNDO_DEFINE_RECORDS(...) TUNDO_PP_FOR_EACH(TUNDO_DETAIL_DEFINE_RECORD, __VA_ARGS__)
