// The operations of TundoExpensesApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// Absent filters are left out of the request.
TUNDO_OPERATION(Expenses, listExpenses,
                (std::int64_t limit, std::int64_t offset, std::optional<std::string> category,
                 std::optional<std::string> agreementId, std::optional<std::string> approvalStatus,
                 std::optional<bool> billToClient, std::optional<std::string> startDate,
                 std::optional<std::string> endDate),
                ENVELOPE(ExpensesListEnvelope), GET("/api/expenses"), QUERY("limit", limit), QUERY("offset", offset),
                QUERY("category", category), QUERY("agreement_id", agreementId),
                QUERY("approval_status", approvalStatus), QUERY("bill_to_client", billToClient),
                QUERY("start_date", startDate), QUERY("end_date", endDate))
TUNDO_OPERATION(Expenses, listCategories, (), ENVELOPE(ExpensesCategoriesEnvelope), GET("/api/expenses/categories"))
TUNDO_OPERATION(Expenses, summary, (std::optional<std::string> startDate, std::optional<std::string> endDate),
                ENVELOPE(ExpensesSummary), GET("/api/expenses/summary"), QUERY("start_date", startDate),
                QUERY("end_date", endDate))
TUNDO_OPERATION(Expenses, createExpense, (ExpenseCreateRequest body), ENVELOPE(ExpenseEnvelope), POST("/api/expenses"),
                BODY(ExpenseCreateRequest, std::move(body)))
// Every field of the expense.
TUNDO_OPERATION(Expenses, updateExpense, (std::string expenseId, ExpenseCreateRequest body), ENVELOPE(ExpenseEnvelope),
                PATCH("/api/expenses/{}", expenseId), BODY(ExpenseCreateRequest, std::move(body)))
// Only the fields set.
TUNDO_OPERATION(Expenses, updateExpense, (std::string expenseId, ExpenseUpdateRequest body), ENVELOPE(ExpenseEnvelope),
                PATCH("/api/expenses/{}", expenseId), BODY(ExpenseUpdateRequest, std::move(body)))
TUNDO_OPERATION(Expenses, deleteExpense, (std::string expenseId), ENVELOPE(MutationStatus),
                DELETE("/api/expenses/{}", expenseId))
TUNDO_OPERATION(Expenses, getExpense, (std::string expenseId), ENVELOPE(ExpenseEnvelope),
                GET("/api/expenses/{}", expenseId))
TUNDO_OPERATION(Expenses, approveExpense, (std::string expenseId), ENVELOPE(ExpenseEnvelope),
                POST("/api/expenses/{}/approve", expenseId))
TUNDO_OPERATION(Expenses, rejectExpense, (std::string expenseId), ENVELOPE(ExpenseEnvelope),
                POST("/api/expenses/{}/reject", expenseId))
