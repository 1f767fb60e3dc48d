/*
 * Rethrows the held error to sort it by type, ApiException first; what matches neither typed
 * clause is converted by ApiException::from.
 */
#include "Tundo/People/PeopleErrors.h"

#include "TundoCoreNetwork/ApiException.h"

namespace tundo {

std::string peopleErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        return e.message;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return ApiException::from(error).message;
    }
}

} // namespace tundo
