// Every operation of the packages, categories, recurring tasks, saved
// searches, search recommendations, task templates and helper profiles
// clients against a transport that answers each request with the same
// refusal: what goes out (method, path as sent, query, body, extra headers)
// and that the refusal comes back as the ApiException of the wrapper.

// Bodies name only the fields a row is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "TundoCoreNetwork/TundoCategoriesApi.h"
#include "TundoCoreNetwork/TundoHelperProfilesApi.h"
#include "TundoCoreNetwork/TundoPackagesApi.h"
#include "TundoCoreNetwork/TundoRecurringTasksApi.h"
#include "TundoCoreNetwork/TundoSavedSearchesApi.h"
#include "TundoCoreNetwork/TundoSearchApi.h"
#include "TundoCoreNetwork/TundoTaskTemplatesApi.h"
#include "tests/TundoCoreNetwork/Support/ApiTestClient.h"
#include "tests/TundoCoreNetwork/Support/OperationTableSuite.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;

namespace {

using tundo::testing::Json;

struct Apis {
    explicit Apis(const std::shared_ptr<NetworkClient>& client)
        : packages(client), categories(client), recurring(client), savedSearches(client), search(client),
          templates(client), helperProfiles(client) {}
    TundoPackagesApi packages;
    TundoCategoriesApi categories;
    TundoRecurringTasksApi recurring;
    TundoSavedSearchesApi savedSearches;
    TundoSearchApi search;
    TundoTaskTemplatesApi templates;
    TundoHelperProfilesApi helperProfiles;
};

#define CALL TUNDO_API_CALL
using OperationRow = tundo::testing::OperationRow<Apis>;

// The rows of each interface in the order of its operations.
constexpr OperationRow operationRows[] = {
        // Packages.
        {"TundoPackagesApi", "listPackages", CALL(packages.listPackages()), "GET", "/api/packages"},
        {"TundoPackagesApi", "createPackage",
         CALL(packages.createPackage({"Yard care", std::nullopt, {{std::nullopt, "Mow"}}, 120.0, "CAD"})), "POST",
         "/api/packages", {},
         Json(R"({"name":"Yard care","tasks":[{"title":"Mow"}],"total_price":120,"currency":"CAD",
                  "is_public":false})")},
        {"TundoPackagesApi", "createPackage",
         CALL(packages.createPackage({"Yard care",
                                      "Spring clean-up",
                                      {{"garden", "Mow", "Front and back", 45}, {std::nullopt, "Rake"}},
                                      99.5,
                                      "CAD",
                                      10.0,
                                      std::vector<std::string>{"n1", "n2"},
                                      true})),
         "POST", "/api/packages", {},
         Json(R"({"name":"Yard care","description":"Spring clean-up",
                  "tasks":[{"category_id":"garden","title":"Mow","description":"Front and back","estimated_minutes":45},
                           {"title":"Rake"}],
                  "total_price":99.5,"currency":"CAD","discount_percent":10,"neighborhood_ids":["n1","n2"],
                  "is_public":true})")},
        {"TundoPackagesApi", "createPackage", CALL(packages.createPackage({"", std::nullopt, {}, 0.0, ""})), "POST",
         "/api/packages", {}, Json(R"({"name":"","tasks":[],"total_price":0,"currency":"","is_public":false})")},
        {"TundoPackagesApi", "getPackage", CALL(packages.getPackage("p1")), "GET", "/api/packages/p1"},
        {"TundoPackagesApi", "getPackage", CALL(packages.getPackage("p/1 x")), "GET", "/api/packages/p%2F1%20x"},
        {"TundoPackagesApi", "updatePackage", CALL(packages.updatePackage("p1", {{"total_price", "89.00"}})),
         "PATCH", "/api/packages/p1", {}, Json(R"({"total_price":"89.00"})")},
        {"TundoPackagesApi", "updatePackage", CALL(packages.updatePackage("", {})), "PATCH", "/api/packages/", {},
         Json("{}")},
        {"TundoPackagesApi", "deletePackage", CALL(packages.deletePackage("p1")), "DELETE", "/api/packages/p1"},
        {"TundoPackagesApi", "bookPackage", CALL(packages.bookPackage("p1", {})), "POST", "/api/packages/p1/book",
         {}, Json("{}")},
        {"TundoPackagesApi", "bookPackage",
         CALL(packages.bookPackage("..", {{"start_date", "2025-06-02"}, {"notes", "Gate code 12"}})), "POST",
         "/api/packages/%2E%2E/book", {}, Json(R"({"start_date":"2025-06-02","notes":"Gate code 12"})")},

        // Categories.
        {"TundoCategoriesApi", "listCategories", CALL(categories.listCategories()), "GET", "/api/categories"},
        {"TundoCategoriesApi", "popular", CALL(categories.popular()), "GET", "/api/categories/popular"},
        {"TundoCategoriesApi", "search", CALL(categories.search("lawn care")), "GET", "/api/categories/search",
         {"q=lawn%20care"}},
        {"TundoCategoriesApi", "search", CALL(categories.search("")), "GET", "/api/categories/search", {"q="}},
        {"TundoCategoriesApi", "tree", CALL(categories.tree()), "GET", "/api/categories/tree"},
        {"TundoCategoriesApi", "getBySlug", CALL(categories.getBySlug("yard-work")), "GET",
         "/api/categories/slug/yard-work"},
        {"TundoCategoriesApi", "getBySlug", CALL(categories.getBySlug("yard/work")), "GET",
         "/api/categories/slug/yard%2Fwork"},
        {"TundoCategoriesApi", "getById", CALL(categories.getById("c1")), "GET", "/api/categories/c1"},
        {"TundoCategoriesApi", "getById", CALL(categories.getById("")), "GET", "/api/categories/"},
        {"TundoCategoriesApi", "getHelpers", CALL(categories.getHelpers("c1")), "GET", "/api/categories/c1/helpers"},
        {"TundoCategoriesApi", "getPath", CALL(categories.getPath("c?1")), "GET", "/api/categories/c%3F1/path"},
        {"TundoCategoriesApi", "suggest", CALL(categories.suggest("Fix sink", "", 5)), "POST",
         "/api/categories/suggest", {"title=Fix%20sink", "description=", "limit=5"}},
        {"TundoCategoriesApi", "suggest", CALL(categories.suggest("a+b", "Leaky & loud", -1)), "POST",
         "/api/categories/suggest", {"title=a%2Bb", "description=Leaky%20%26%20loud", "limit=-1"}},
        {"TundoCategoriesApi", "suggest", CALL(categories.suggest("", "", 0)), "POST", "/api/categories/suggest",
         {"title=", "description=", "limit=0"}},

        // Recurring tasks.
        {"TundoRecurringTasksApi", "listRecurringTasks", CALL(recurring.listRecurringTasks(false)), "GET",
         "/api/recurring-tasks", {"active_only=false"}},
        {"TundoRecurringTasksApi", "listRecurringTasks", CALL(recurring.listRecurringTasks(true)), "GET",
         "/api/recurring-tasks", {"active_only=true"}},
        {"TundoRecurringTasksApi", "createRecurringTask", CALL(recurring.createRecurringTask({})), "POST",
         "/api/recurring-tasks", {}, Json("{}")},
        {"TundoRecurringTasksApi", "createRecurringTask",
         CALL(recurring.createRecurringTask({{"task_id", "t1"},
                                             {"frequency", "weekly"},
                                             {"preferred_time", "09:30"},
                                             {"preferred_day", "monday"},
                                             {"end_date", "2025-12-31"}})),
         "POST", "/api/recurring-tasks", {},
         Json(R"({"task_id":"t1","frequency":"weekly","preferred_time":"09:30","preferred_day":"monday",
                  "end_date":"2025-12-31"})")},
        {"TundoRecurringTasksApi", "getRecurringTask", CALL(recurring.getRecurringTask("r1")), "GET",
         "/api/recurring-tasks/r1"},
        {"TundoRecurringTasksApi", "getRecurringTask", CALL(recurring.getRecurringTask("")), "GET",
         "/api/recurring-tasks/"},
        {"TundoRecurringTasksApi", "updateRecurringTask",
         CALL(recurring.updateRecurringTask("r1", {{"frequency", "monthly"}})), "PATCH", "/api/recurring-tasks/r1",
         {}, Json(R"({"frequency":"monthly"})")},
        {"TundoRecurringTasksApi", "deleteRecurringTask", CALL(recurring.deleteRecurringTask("r/1")), "DELETE",
         "/api/recurring-tasks/r%2F1"},
        {"TundoRecurringTasksApi", "pauseRecurringTask", CALL(recurring.pauseRecurringTask("r1")), "POST",
         "/api/recurring-tasks/r1/pause"},
        {"TundoRecurringTasksApi", "resumeRecurringTask", CALL(recurring.resumeRecurringTask("r1")), "POST",
         "/api/recurring-tasks/r1/resume"},
        {"TundoRecurringTasksApi", "recurringTaskHistory", CALL(recurring.recurringTaskHistory("r1")), "GET",
         "/api/recurring-tasks/r1/history"},
        {"TundoRecurringTasksApi", "recurringTaskHistory", CALL(recurring.recurringTaskHistory("")), "GET",
         "/api/recurring-tasks//history"},

        // Saved searches.
        {"TundoSavedSearchesApi", "listSaved", CALL(savedSearches.listSaved()), "GET", "/api/search/saved"},
        {"TundoSavedSearchesApi", "saveSearch", CALL(savedSearches.saveSearch({"Lawn jobs", "tasks", {"lawn"}})),
         "POST", "/api/search/save", {}, Json(R"({"name":"Lawn jobs","search_type":"tasks","query":"lawn"})")},
        {"TundoSavedSearchesApi", "saveSearch",
         CALL(savedSearches.saveSearch(
             {"Urgent near me", "tasks", {"", "n1", "garden", 20.0, 150.5, false}, true, "daily"})),
         "POST", "/api/search/save", {},
         Json(R"({"name":"Urgent near me","search_type":"tasks","query":"","neighborhood_id":"n1",
                  "category_id":"garden","min_budget":20,"max_budget":150.5,"urgent_only":false,
                  "alert_enabled":true,"alert_frequency":"daily"})")},
        {"TundoSavedSearchesApi", "getSaved", CALL(savedSearches.getSaved("s1")), "GET", "/api/search/saved/s1"},
        {"TundoSavedSearchesApi", "getSaved", CALL(savedSearches.getSaved("")), "GET", "/api/search/saved/"},
        {"TundoSavedSearchesApi", "updateSaved", CALL(savedSearches.updateSaved("s1", {})), "PATCH",
         "/api/search/saved/s1", {}, Json("{}")},
        {"TundoSavedSearchesApi", "updateSaved", CALL(savedSearches.updateSaved("", {"Renamed", false, "weekly"})),
         "PATCH", "/api/search/saved/", {},
         Json(R"({"name":"Renamed","alert_enabled":false,"alert_frequency":"weekly"})")},
        {"TundoSavedSearchesApi", "deleteSaved", CALL(savedSearches.deleteSaved("s1")), "DELETE",
         "/api/search/saved/s1"},
        {"TundoSavedSearchesApi", "deleteSaved", CALL(savedSearches.deleteSaved("")), "DELETE",
         "/api/search/saved/"},
        {"TundoSavedSearchesApi", "runSaved", CALL(savedSearches.runSaved("abc")), "POST",
         "/api/search/saved/abc/run"},
        {"TundoSavedSearchesApi", "runSaved", CALL(savedSearches.runSaved("")), "POST", "/api/search/saved//run"},

        // Search recommendations.
        {"TundoSearchApi", "recommendedHelpers", CALL(search.recommendedHelpers("t1", 10)), "GET",
         "/api/search/recommended-helpers/t1", {"limit=10"}},
        {"TundoSearchApi", "recommendedHelpers", CALL(search.recommendedHelpers("", 0)), "GET",
         "/api/search/recommended-helpers/", {"limit=0"}},
        {"TundoSearchApi", "recommendedTasks", CALL(search.recommendedTasks(5)), "GET",
         "/api/search/recommended-tasks", {"limit=5"}},
        {"TundoSearchApi", "recommendedTasks", CALL(search.recommendedTasks(-2)), "GET",
         "/api/search/recommended-tasks", {"limit=-2"}},

        // Task templates.
        {"TundoTaskTemplatesApi", "listTemplates", CALL(templates.listTemplates()), "GET", "/api/task-templates"},
        {"TundoTaskTemplatesApi", "createTemplate", CALL(templates.createTemplate({})), "POST", "/api/task-templates",
         {}, Json("{}")},
        {"TundoTaskTemplatesApi", "createTemplate",
         CALL(templates.createTemplate({{"name", "Weekly lawn"}, {"category_id", "garden"}})), "POST",
         "/api/task-templates", {}, Json(R"({"name":"Weekly lawn","category_id":"garden"})")},
        {"TundoTaskTemplatesApi", "listSystemTemplates", CALL(templates.listSystemTemplates()), "GET",
         "/api/task-templates/system"},
        {"TundoTaskTemplatesApi", "getTemplate", CALL(templates.getTemplate("tpl1")), "GET",
         "/api/task-templates/tpl1"},
        {"TundoTaskTemplatesApi", "getTemplate", CALL(templates.getTemplate("a/b")), "GET",
         "/api/task-templates/a%2Fb"},
        {"TundoTaskTemplatesApi", "getTemplate", CALL(templates.getTemplate("")), "GET", "/api/task-templates/"},
        {"TundoTaskTemplatesApi", "updateTemplate", CALL(templates.updateTemplate("", {{"name", "Lawn"}})), "PATCH",
         "/api/task-templates/", {}, Json(R"({"name":"Lawn"})")},
        {"TundoTaskTemplatesApi", "deleteTemplate", CALL(templates.deleteTemplate("tpl1")), "DELETE",
         "/api/task-templates/tpl1"},
        {"TundoTaskTemplatesApi", "createTaskFromTemplate", CALL(templates.createTaskFromTemplate("tpl1", {})),
         "POST", "/api/task-templates/tpl1/create-task", {}, Json("{}")},
        {"TundoTaskTemplatesApi", "createTaskFromTemplate",
         CALL(templates.createTaskFromTemplate("", {{"city", "Montréal"}})), "POST",
         "/api/task-templates//create-task", {}, Json(R"({"city":"Montréal"})")},

        // Helper profiles.
        {"TundoHelperProfilesApi", "getPublicProfile", CALL(helperProfiles.getPublicProfile("u1")), "GET",
         "/api/helper-profiles/profile/u1"},
        {"TundoHelperProfilesApi", "getPublicProfile", CALL(helperProfiles.getPublicProfile("")), "GET",
         "/api/helper-profiles/profile/"},
        {"TundoHelperProfilesApi", "getMyProfile", CALL(helperProfiles.getMyProfile()), "GET",
         "/api/helper-profiles/my-profile"},
        {"TundoHelperProfilesApi", "updateMyProfile", CALL(helperProfiles.updateMyProfile({})), "PATCH",
         "/api/helper-profiles/my-profile", {}, Json("{}")},
        {"TundoHelperProfilesApi", "updateMyProfile",
         CALL(helperProfiles.updateMyProfile({.bio = "Gardener",
                                              .languages = std::vector<std::string>{"en", "fr"},
                                              .hourlyRate = 45.0,
                                              .billingMinBillableMinutes = 60})),
         "PATCH", "/api/helper-profiles/my-profile", {},
         Json(R"({"bio":"Gardener","languages":["en","fr"],"hourly_rate":45,"billing_min_billable_minutes":60})")},
        {"TundoHelperProfilesApi", "getTopHelpers", CALL(helperProfiles.getTopHelpers(10, std::nullopt)), "GET",
         "/api/helper-profiles/top-helpers", {"limit=10"}},
        {"TundoHelperProfilesApi", "getTopHelpers", CALL(helperProfiles.getTopHelpers(0, "")), "GET",
         "/api/helper-profiles/top-helpers", {"limit=0", "category="}},
        {"TundoHelperProfilesApi", "getTopHelpers", CALL(helperProfiles.getTopHelpers(-1, "yard work")), "GET",
         "/api/helper-profiles/top-helpers", {"limit=-1", "category=yard%20work"}},
        {"TundoHelperProfilesApi", "verifyField", CALL(helperProfiles.verifyField({})), "POST",
         "/api/helper-profiles/verify-field", {}, Json("{}")},
        {"TundoHelperProfilesApi", "verifyField",
         CALL(helperProfiles.verifyField({{"field", "insurance"}, {"value", "POL-1"}})), "POST",
         "/api/helper-profiles/verify-field", {}, Json(R"({"field":"insurance","value":"POL-1"})")},
};

} // namespace

TUNDO_OPERATION_TABLE_TESTS(MarketplaceExtrasApiOperations, Apis, operationRows);

TEST(MarketplaceExtrasApiOperationRows, EveryOperationOfTheTableHasRowsInItsOrder) {
    const std::string_view apis[] = {
        "TundoPackagesApi", "TundoCategoriesApi", "TundoRecurringTasksApi", "TundoSavedSearchesApi",
        "TundoSearchApi", "TundoTaskTemplatesApi", "TundoHelperProfilesApi",
    };
    tundo::testing::expectRowsCoverOperations(operationRows, apis);
}
