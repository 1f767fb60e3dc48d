/*
 * Turns optional parts of an agreement record into plain text, so callers can show or compare it
 * without checking each level themselves.
 */
#include "Tundo/Agreements/AgreementValues.h"

#include "TundoCoreModel/AgreementRecords.h"

#include <charconv>

namespace tundo {

std::string agreementCurrency(const AgreementDocument& agreement) {
    if (agreement.terms && agreement.terms->comp) {
        const TaskComp& comp = *agreement.terms->comp;
        if (comp.currency) return *comp.currency;
        if (comp.budget && comp.budget->currency) return *comp.budget->currency;
    }
    return "CAD";
}

// Callers compare this with status names, and an absent status matches none.
std::string agreementStatus(const AgreementDocument& agreement) { return agreement.status.value_or(""); }

} // namespace tundo
