#pragma once

// A paid invoice for work done outside the marketplace, as the two history
// screens list it: a link to the invoice, its description, "Paid" and the
// helper's payout.

#include "Platform/UI/View.h"
#include "TundoCoreModel/InvoiceRecords.h"

#include <vector>

namespace tundo {

platform::ui::View outsideInvoiceCard(const DirectInvoice& invoice, const platform::ui::LocalizedString& paidLabel);

// Newest first by payment date, else creation date, compared as text; equal
// keys keep their order.
std::vector<DirectInvoice> newestPaidFirst(std::vector<DirectInvoice> invoices);

} // namespace tundo
