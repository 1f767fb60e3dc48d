# Unity builds (CMAKE_UNITY_BUILD; scripts/test-sanitizers turns it on, and
# scripts/build with TUNDO_UNITY_BUILD=ON): batches of 8 of a target's files
# compile as one, so the headers they share are parsed once per batch; from
# clean that takes well under half the compile time. A file-local name
# (anonymous namespace, static function, file-scope constant or alias) that
# another file of the same target also defines clashes when the two meet in a
# batch; which files meet changes whenever a file is added, so each file below
# shares such a name with a file of its target and compiles on its own,
# whichever batch it would fall in. Paths are relative to the repository root.
# A header in namespace tundo names its own detail namespace in full: files
# with `using namespace platform::ui;` bring ui::detail in beside it. Likewise
# a test naming the driver's Query unqualified beside `using namespace tundo;`
# meets tundo::Query once a batch-mate includes the network client.
set(TUNDO_UNITY_SKIPPED
  # Xlib's macros (None, Bool, Status, True, ...) would meet its batch-mates.
  Platform/Desktop/detail/X11Settings.cpp
  Platform/Location/LocationUpdates.cpp
  Tundo/Agreements/AgreementStateCardTerms.cpp
  Tundo/Chat/ChatThreadModel.cpp
  Tundo/Chat/ChatsThreadPane.cpp
  Tundo/Chat/ConversationRow.cpp
  Tundo/Community/CommunityFeedView.cpp
  Tundo/Community/CommunityMediaURL.cpp
  Tundo/Earnings/CreateExpenseSheet.cpp
  Tundo/Earnings/DirectInvoiceQrView.cpp
  Tundo/Email/EmailView.cpp
  Tundo/Help/AddEmergencyContactSheet.cpp
  Tundo/Help/HelpView.cpp
  Tundo/Help/PrivacyPolicyView.cpp
  Tundo/Help/SupportTicketDetailView.cpp
  Tundo/Help/TermsView.cpp
  Tundo/Helpers/HelperListViewModel.cpp
  Tundo/Home/HomeCommunity.cpp
  Tundo/Home/HomeHero.cpp
  Tundo/Home/HomeSections.cpp
  Tundo/Home/HomeTaskCards.cpp
  Tundo/Notifications/NotificationSettingsView.cpp
  Tundo/Offers/OfferCard.cpp
  Tundo/Payments/BillingAddressView.cpp
  Tundo/Payments/FeeBreakdownView.cpp
  Tundo/Payments/PaymentBreakdownSheet.cpp
  Tundo/Payments/PaymentMethodsView.cpp
  Tundo/Payouts/AddPayoutMethodSheet.cpp
  Tundo/Payouts/PayoutMethodsView.cpp
  Tundo/Payouts/PayoutRequestForm.cpp
  Tundo/Payouts/PayoutsListView.cpp
  Tundo/Payouts/ReceiptDetailView.cpp
  Tundo/Payouts/TransactionFormatting.cpp
  Tundo/Referrals/ReferralCampaignsView.cpp
  Tundo/Referrals/ReferralsSections.cpp
  Tundo/Reviews/VouchesView.cpp
  Tundo/Settings/EditProfileView.cpp
  Tundo/Settings/ProfileView.cpp
  Tundo/Settings/SettingsView.cpp
  Tundo/TaskDetail/HelperRequestCard.cpp
  Tundo/TaskDetail/TaskDetailFormatting.cpp
  Tundo/TaskDetail/TaskDetailView.cpp
  Tundo/TaskDetail/TaskDetailViewContent.cpp
  Tundo/TaskDetail/TaskHeroCard.cpp
  Tundo/TaskEditing/EditTaskSave.cpp
  Tundo/TaskEditing/EditTaskView.cpp
  Tundo/TaskPosting/CreateTaskCategories.cpp
  Tundo/TaskPosting/CreateTaskSections.cpp
  Tundo/TaskPosting/CreateTaskSubmission.cpp
  Tundo/Tasks/JobHistoryItems.cpp
  Tundo/Tasks/TaskHistoryView.cpp
  Tundo/Tasks/TaskListChip.cpp
  Tundo/Tasks/TaskListHistory.cpp
  Tundo/Theme/ThemeSettingsView.cpp
  # Calls TrustText's privacyName with a text, which the task lists' own
  # privacyName (TaskListText.h) would also take.
  Tundo/Trust/LeaderboardView.cpp
  Tundo/Trust/VerificationActions.cpp
  tests/Platform/Desktop/RendererTests.cpp
  tests/Platform/Desktop/SymbolsAndPicturesTests.cpp
  tests/Platform/Location/GeoClueLocationTests.cpp
  tests/Platform/Payments/PaymentSheetTests.cpp
  tests/Platform/Runtime/TaskTests.cpp
  tests/Platform/Security/CertificatePinningTests.cpp
  tests/Platform/UI/HitAreaTests.cpp
  tests/Platform/UI/KeyboardFocusTests.cpp
  tests/Platform/UI/LifecycleTests.cpp
  tests/Tundo/Agreements/AgreementStateCardSectionsTests.cpp
  tests/Tundo/Agreements/AgreementsViewTests.cpp
  tests/Tundo/Agreements/HourlyCheckInOutSectionTests.cpp
  tests/Tundo/Agreements/LiveLocationControllerTests.cpp
  tests/Tundo/Assistant/AssistantHubTests.cpp
  tests/Tundo/Chat/ConversationsViewTests.cpp
  tests/Tundo/Community/CommunityComposerViewTests.cpp
  tests/Tundo/Community/CommunityFeedViewTests.cpp
  tests/Tundo/Community/CommunityPostDetailViewTests.cpp
  tests/Tundo/Community/CommunityTagFeedViewTests.cpp
  tests/Tundo/Components/StatusFormattingTests.cpp
  tests/Tundo/Earnings/DirectInvoiceRecordTests.cpp
  tests/Tundo/Earnings/ExpensesViewTests.cpp
  tests/Tundo/Email/EmailSummaryCardTests.cpp
  tests/Tundo/Email/EmailTextTests.cpp
  tests/Tundo/Email/EmailViewTests.cpp
  tests/Tundo/HelperProfile/HelperProfileBuilderViewTests.cpp
  tests/Tundo/HelperProfile/MySkillsViewTests.cpp
  tests/Tundo/HelperProfile/PackagesViewTests.cpp
  tests/Tundo/Helpers/HelperListViewTests.cpp
  tests/Tundo/Helpers/HelperRowViewTests.cpp
  tests/Tundo/Notifications/NotificationCenterViewTests.cpp
  tests/Tundo/Notifications/NotificationSettingsViewTests.cpp
  tests/Tundo/Offers/HelperScheduleViewTests.cpp
  tests/Tundo/Offers/OfferCardTests.cpp
  tests/Tundo/Offers/QuickOffersViewTests.cpp
  tests/Tundo/Payments/PaymentBreakdownSheetTests.cpp
  tests/Tundo/Payments/PaymentMethodsViewTests.cpp
  tests/Tundo/Payouts/PayoutMethodsViewTests.cpp
  tests/Tundo/Payouts/PayoutsListViewTests.cpp
  tests/Tundo/People/BlockedUsersViewTests.cpp
  tests/Tundo/People/FindPeopleTests.cpp
  tests/Tundo/People/MyNeighborhoodViewTests.cpp
  tests/Tundo/People/NeighborhoodSelectorViewTests.cpp
  tests/Tundo/People/NeighborhoodViewTests.cpp
  tests/Tundo/People/NeighborsViewTests.cpp
  tests/Tundo/Referrals/ReferralsViewTests.cpp
  tests/Tundo/Reviews/CreateReviewSheetTests.cpp
  tests/Tundo/Reviews/VouchesViewTests.cpp
  tests/Tundo/Schedule/AvailabilityListingAreaTests.cpp
  tests/Tundo/Schedule/AvailabilityOverridesTests.cpp
  tests/Tundo/Schedule/AvailabilityViewTests.cpp
  tests/Tundo/Schedule/DoerScheduleSectionTests.cpp
  tests/Tundo/Schedule/ScheduleViewTests.cpp
  tests/Tundo/Settings/EditProfileViewTests.cpp
  tests/Tundo/Settings/PrivacySettingsViewTests.cpp
  tests/Tundo/Settings/ProfileViewTests.cpp
  tests/Tundo/Shell/DrawerControllerTests.cpp
  tests/Tundo/Shell/NavigationPathHolderTests.cpp
  tests/Tundo/Shell/RouteTests.cpp
  tests/Tundo/Shell/TundoKeyboardDismissTests.cpp
  tests/Tundo/Subscription/SubscriptionViewTests.cpp
  tests/Tundo/TaskDetail/InterestedHelpersCardTests.cpp
  tests/Tundo/TaskDetail/OwnerControlsCardTests.cpp
  tests/Tundo/TaskDetail/TaskDetailContentTests.cpp
  tests/Tundo/TaskDetail/TaskDetailFormattingTests.cpp
  tests/Tundo/TaskDetail/TaskDetailReviewsTests.cpp
  tests/Tundo/TaskDetail/TaskDetailViewTests.cpp
  tests/Tundo/TaskDetail/TaskScheduleSlotsCardTests.cpp
  tests/Tundo/TaskEditing/EditTaskViewTests.cpp
  tests/Tundo/Tasks/ActiveJobsViewTests.cpp
  tests/Tundo/Tasks/ActiveRequestsViewTests.cpp
  tests/Tundo/Tasks/BuyerInProgressViewTests.cpp
  tests/Tundo/Tasks/JobHistoryViewTests.cpp
  tests/Tundo/Tasks/MatchingTasksViewTests.cpp
  tests/Tundo/Tasks/SavedSearchesViewTests.cpp
  tests/Tundo/Tasks/TaskHistoryViewTests.cpp
  tests/Tundo/Tasks/TaskListPiecesTests.cpp
  tests/Tundo/Tasks/TaskListViewTests.cpp
  tests/Tundo/Trust/VerificationViewTests.cpp
  tests/TundoCoreNetwork/EarningsApiOperationsTests.cpp
  tests/TundoCoreNetwork/MarketplaceApiOperationsTests.cpp
  tests/TundoCoreNetwork/MarketplaceExtrasApiOperationsTests.cpp
  tests/TundoCoreNetwork/MessagingApiOperationsTests.cpp
  tests/TundoCoreNetwork/MessagingApiRecordsTests.cpp
  tests/TundoCoreNetwork/MoneyApiOperationsTests.cpp
  tests/TundoCoreNetwork/SocialApiAnswersTests.cpp
  tests/TundoCoreNetwork/SocialApiOperationsTests.cpp
  tests/TundoCoreNetwork/Support/OperationTable.cpp
)
foreach(file IN LISTS TUNDO_UNITY_SKIPPED)
  # Source properties belong to the folder whose CMakeLists.txt made the
  # target: the top folder, or tests/<module>.
  string(REGEX MATCH "^(tests/[^/]+|[^/]+)" dir ${file})
  set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
# Every API file of the network layer names its implementation with the same
# file-scope alias.
set_target_properties(TundoCoreNetwork PROPERTIES UNITY_BUILD OFF)
# Targets built file by file after all (scripts/test-sanitizers sets it when a
# batch of theirs fails to compile, so a clash not yet listed above costs time,
# not the run).
set(TUNDO_UNITY_OFF_TARGETS "" CACHE STRING "Targets compiled file by file in a unity build")
foreach(target IN LISTS TUNDO_UNITY_OFF_TARGETS)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  endif()
endforeach()
