#pragma once

// The callbacks the task detail screen hands its agreement state card.

#include "Tundo/Agreements/AgreementStateCard.h"

#include <memory>

namespace tundo {

class TaskDetailViewModel;

AgreementStateCard::Actions taskDetailAgreementActions(const std::shared_ptr<TaskDetailViewModel>& model);

} // namespace tundo
