#include "Tundo/Home/HomeText.h"

#include "Platform/Runtime/Task.h"
#include "Tundo/Components/TextRules.h"
#include "TundoCoreNetwork/ApiException.h"

namespace tundo::hometext {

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

std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string t(trimmingWhitespaceAndNewlines(*text));
    if (t.empty()) return std::nullopt;
    return t;
}

} // namespace tundo::hometext
