#include "Tundo/Components/FailureMessage.h"

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiException.h"

namespace tundo {

std::string failureMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const ApiException& e) {
        return e.message;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return ApiException::from(std::current_exception()).message;
    }
}

} // namespace tundo
